// Start-up: an interrupted update put right first, the presence check of the two libraries
// in the working directory, their binding from the executable's folder, the exit code, and
// the two ways of closing the main window.
#include "app/application.h"
#include "app/startup.h"
#include "selfupdate/selfupdater.h"
#include "settings/settingsfile.h"
#include "settings/versioninfo.h"
#include "testkit/core/files.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "update/installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

void touch(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A working directory that passes the presence check: files of both names, whatever they hold.
void enterDirectoryWithLibraryNames(const QTemporaryDir &dir)
{
    touch(dir.filePath("Murabeth.dll"));
    touch(dir.filePath("Kestrilon.dll"));
    QVERIFY(QDir::setCurrent(dir.path()));
}

// The portable folder with its libraries loaded from that folder.
StartupOptions librariesFrom(const QString &folder)
{
    StartupOptions options;
    options.installation.libraryFolder = folder;
    return options;
}

QString mainWindowVersionText()
{
    return versionText(ReadFileVersion());
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private:
    QString m_startDir;
    std::unique_ptr<QTemporaryDir> m_programFolder;
    TApplication &app() { return *static_cast<TApplication *>(qApp); }

private slots:
    void init()
    {
        m_startDir = QDir::currentPath();
        // Each start finds no settings file, as on a first start.
        m_programFolder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_programFolder->path());
    }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void missingLibrary_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("text");
        const QStringList none;
        QTest::newRow("both missing") << none << none << "The file Murabeth.dll was not found.";
        QTest::newRow("only Kestrilon present") << QStringList{"Kestrilon.dll"} << none << "The file Murabeth.dll was not found.";
        QTest::newRow("only Murabeth present") << QStringList{"Murabeth.dll"} << none << "The file Kestrilon.dll was not found.";
        QTest::newRow("different case") << QStringList{"murabeth.dll", "kestrilon.dll"} << none << "The file Murabeth.dll was not found.";
        QTest::newRow("folder named Murabeth.dll") << QStringList{"Kestrilon.dll"} << QStringList{"Murabeth.dll"}
                                                   << "The file Murabeth.dll was not found.";
        QTest::newRow("folder named Kestrilon.dll") << QStringList{"Murabeth.dll"} << QStringList{"Kestrilon.dll"}
                                                    << "The file Kestrilon.dll was not found.";
    }
    void missingLibrary()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, folders);
        QFETCH(QString, text);
        // The libraries lie beside the test executable, but the working directory decides.
        QTemporaryDir dir;
        for (const QString &name : present)
            touch(dir.filePath(name));
        for (const QString &name : folders)
            QVERIFY(QDir(dir.path()).mkdir(name));
        QVERIFY(QDir::setCurrent(dir.path()));
        RecordingDialogs dialogs;
        QCOMPARE(runOrvanta(app()), 0);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("ATENÇÃO"));
        QCOMPARE(dialogs.boxes[0].text, text);
        QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!shownMainWindow());
    }

    void unusableLibrary_data()
    {
        // What lies in the program's folder under each name: a real library, one of the
        // other kind (so the entry point is missing), text, an empty file, or nothing.
        QTest::addColumn<QString>("murabeth");
        QTest::addColumn<QString>("kestrilon");
        QTest::addColumn<QString>("text");
        QTest::newRow("Murabeth.dll is text") << "text" << "Kestrilon.dll" << "The file Murabeth.dll is not a shared library.";
        QTest::newRow("Murabeth.dll is empty") << "empty" << "Kestrilon.dll" << "The file Murabeth.dll is not a shared library.";
        QTest::newRow("Kestrilon.dll is text") << "Murabeth.dll" << "text" << "The file Kestrilon.dll is not a shared library.";
        QTest::newRow("Kestrilon.dll is empty") << "Murabeth.dll" << "empty" << "The file Kestrilon.dll is not a shared library.";
        QTest::newRow("FindFactors missing") << "Kestrilon.dll" << "Kestrilon.dll"
                                             << "The file Murabeth.dll does not contain the entry point FindFactors.";
        QTest::newRow("ISPrime missing") << "Murabeth.dll" << "Murabeth.dll"
                                         << "The file Kestrilon.dll does not contain the entry point ISPrime.";
        QTest::newRow("Murabeth.dll not in the program's folder")
            << "none" << "Kestrilon.dll" << "The file Murabeth.dll was not found in the program's folder.";
        QTest::newRow("Kestrilon.dll is a folder in the program's folder")
            << "Murabeth.dll" << "folder" << "The file Kestrilon.dll was not found in the program's folder.";
    }
    void unusableLibrary()
    {
        QFETCH(QString, murabeth);
        QFETCH(QString, kestrilon);
        QFETCH(QString, text);
        QTemporaryDir workDir, libDir;
        enterDirectoryWithLibraryNames(workDir);
        const QString bin = QCoreApplication::applicationDirPath();
        const auto lay = [&](const QString &what, const QString &name) {
            const QString target = libDir.filePath(name);
            if (what == "text")
                touch(target, "not a shared object");
            else if (what == "empty")
                touch(target);
            else if (what == "folder")
                QVERIFY(QDir(libDir.path()).mkdir(name));
            else if (what != "none")
                QVERIFY(QFile::copy(bin + '/' + what, target));
        };
        lay(murabeth, "Murabeth.dll");
        lay(kestrilon, "Kestrilon.dll");
        RecordingDialogs dialogs;
        QCOMPARE(runOrvanta(app(), librariesFrom(libDir.path())), 0);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("ATENÇÃO"));
        QCOMPARE(dialogs.boxes[0].text, text);
        QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!shownMainWindow());
    }

    void aboutCommandShowsTheOneAboutBoxModally()
    {
        QTemporaryDir dir;
        enterDirectoryWithLibraryNames(dir);
        RecordingDialogs dialogs;
        QStringList seen;
        QTimer::singleShot(0, [&] {
            TfrmPrimeFactors *form = shownMainWindow();
            if (!form)
                return;
            auto *box = form->findChild<QDialog *>(QStringLiteral("AboutBox"));
            seen << (box && !box->isVisible() ? QStringLiteral("hidden after start") : QStringLiteral("missing or shown"));
            // Runs inside the modal showing that the command starts.
            QTimer::singleShot(0, [&, form, box] {
                seen << (QApplication::activeModalWidget() == box ? QStringLiteral("modal") : QStringLiteral("not modal"));
                if (auto *version = box->findChild<QLabel *>(QStringLiteral("Version")))
                    seen << version->text();
                box->accept();
                QTimer::singleShot(0, form, [form] { form->close(); });
            });
            form->ui().ActAbout->trigger();
            seen << QStringLiteral("returned");
        });
        QCOMPARE(runOrvanta(app()), 0);
        QCOMPARE(seen, (QStringList{"hidden after start", "modal", "Version " + mainWindowVersionText(), "returned"}));
    }

    // The two ways of closing the main window: only the Close command writes the history.
    void closing_data()
    {
        QTest::addColumn<bool>("closeCommand");
        QTest::newRow("Close command") << true;
        QTest::newRow("window closed otherwise") << false;
    }
    void closing()
    {
        QFETCH(bool, closeCommand);
        QTemporaryDir dir;
        enterDirectoryWithLibraryNames(dir);
        RecordingDialogs dialogs;
        bool sawWindow = false;
        QTimer::singleShot(0, [&] {
            TfrmPrimeFactors *form = shownMainWindow();
            sawWindow = form && form->windowTitle() == QStringLiteral("Orvanta");
            if (form && closeCommand)
                form->ui().ActClose->trigger();
            else if (form)
                form->close();
        });
        QCOMPARE(runOrvanta(app()), 0);
        QVERIFY(sawWindow);
        QVERIFY(dialogs.boxes.isEmpty());
        QFile history(dir.filePath("Historical.txt"));
        QCOMPARE(history.exists(), closeCommand);
        if (closeCommand) {
            QVERIFY(history.open(QIODevice::ReadOnly));
            QVERIFY(history.readAll().endsWith("Factorização\r\n"));
        }

        // Qt appends an application display name, once set, to every window title on X11
        // ("Informação — Orvanta"); one that was never set follows the application name.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        const QString displayName = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(displayName, QStringLiteral("probe"));
    }

    // The history goes to the working folder the program started in, by its absolute path: a
    // folder deleted and made again by that name gets it, and a box about one that is gone
    // names the whole path.
    void historyAfterTheWorkingFolderWasDeleted_data()
    {
        QTest::addColumn<bool>("madeAgain");
        QTest::newRow("made again by the same name") << true;
        QTest::newRow("gone") << false;
    }
    void historyAfterTheWorkingFolderWasDeleted()
    {
        QFETCH(bool, madeAgain);
        QTemporaryDir work;
        enterDirectoryWithLibraryNames(work);
        const QString folder = QDir::currentPath();
        RecordingDialogs dialogs;
        bool closed = false;
        QTimer::singleShot(0, [&] {
            TfrmPrimeFactors *form = shownMainWindow();
            if (!form)
                return;
            QVERIFY(QDir(folder).removeRecursively());
            if (madeAgain)
                QVERIFY(QDir().mkpath(folder));
            form->ui().ActClose->trigger();
            closed = !form->isVisible();
            form->close();
        });
        QCOMPARE(runOrvanta(app()), 0);
        if (madeAgain) {
            QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.lastText()));
            QVERIFY(testkit::readAll(folder + "/Historical.txt").endsWith("Factorização\r\n"));
        } else {
            QCOMPARE(dialogs.boxes.size(), 1);
            const QString named = "Cannot save the history to \"" + folder + "/Historical.txt\": ";
            QVERIFY2(dialogs.boxes[0].text.startsWith(named), qPrintable(dialogs.boxes[0].text));
        }
        QCOMPARE(closed, madeAgain);
    }

    // A crash cut a swap short after the new Kestrilon.dll went in; the old program cannot
    // load it. The start undoes the swap before it checks the libraries, so the window opens.
    void interruptedSwapIsUndoneBeforeTheLibraryCheck()
    {
        QTemporaryDir dir;
        const QString bin = QCoreApplication::applicationDirPath();
        for (const char *name : {"Kestrilon.dll", "Murabeth.dll"})
            QVERIFY(QFile::copy(bin + '/' + name, dir.filePath(name)));
        const QByteArray oldKestrilon = testkit::readAll(dir.filePath("Kestrilon.dll"));
        const QByteArray newKestrilon = "the next version's library";
        const QByteArray newMurabeth = "the next version's other library";
        {
            UpdateInstaller installer(dir.path());
            QString error;
            QVERIFY2(installer.prepareStaging(&error), qPrintable(error));
            QList<UpdateFile> release;
            for (const auto &[name, bytes] : {std::pair{QStringLiteral("Kestrilon.dll"), newKestrilon},
                                              std::pair{QStringLiteral("Murabeth.dll"), newMurabeth}}) {
                touch(installer.stagingPath(name), bytes);
                release << UpdateFile{name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
            }
            // Steps 0 and 1 link the old files into the backup; step 2 renames the new
            // Kestrilon.dll in.
            installer.afterSwapStep = [](int step) { return step != 2; };
            QVERIFY(!installer.install(release, &error));
        }
        QCOMPARE(testkit::readAll(dir.filePath("Kestrilon.dll")), newKestrilon);
        QVERIFY(QFile::exists(dir.filePath(UpdateInstaller::kJournalName)));

        setProgramFolder(dir.path());
        QVERIFY(QDir::setCurrent(dir.path()));
        // The self-updater's start, whose server nothing answers for.
        StartupOptions options = librariesFrom(dir.path());
        options.updates = [] {
            return selfUpdater({QUrl(QStringLiteral("http://127.0.0.1:9/wuOrvanta/Orvanta.INF")), QByteArray(32, 'k'),
                                ReadFileVersion()});
        };
        RecordingDialogs dialogs;
        bool sawWindow = false;
        // The start's check runs the event loop before the window is shown: wait for the window.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (TfrmPrimeFactors *form = shownMainWindow()) {
                poll.stop();
                sawWindow = true;
                form->close();
            }
        });
        poll.start(10);
        QCOMPARE(runOrvanta(app(), options), 0);
        QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.boxes.isEmpty() ? QString() : dialogs.boxes[0].text));
        QVERIFY(sawWindow);
        QCOMPARE(testkit::readAll(dir.filePath("Kestrilon.dll")), oldKestrilon);
        QVERIFY(!QFile::exists(dir.filePath(UpdateInstaller::kJournalName)));
    }
};

ORVANTA_TEST_MAIN(StartupTest)

#include "tst_startup.moc"
