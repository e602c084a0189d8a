// Start-up: the presence check of the two libraries in the working directory,
// their binding from the executable's folder, the exit code, and the two ways
// of closing the main window.
#include "actions.h"
#include "application.h"
#include "mainwindow.h"
#include "recordingdialogs.h"
#include "startup.h"
#include "suites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// QVERIFY returns only from this helper, so a failed open marks the test as failed while the
// caller carries on. The file is flushed and closed when it goes out of scope, so its content is
// on disk when the call returns.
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

// Visibility is part of the match: a form that exists but is hidden gives null, so the same search
// serves to drive the open window and to show that none was left behind.
TfrmPrimeFactors *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TfrmPrimeFactors *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private:
    // The working directory belongs to the whole process, so each test's change is undone in
    // cleanup, which Qt Test also runs after a failed check.
    QString m_startDir;
    // The cast is unchecked: the application object must already exist, and be a TApplication,
    // before this class runs.
    TApplication &app() { return *static_cast<TApplication *>(qApp); }

private slots:
    void init() { m_startDir = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void missingLibrary_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("text");
        // With both files absent only Murabeth.dll is expected in the message, so the order of the
        // check matters as well as its result.
        QTest::newRow("both missing") << QStringList{} << "The file Murabeth.dll was not found.";
        QTest::newRow("only Kestrilon present") << QStringList{"Kestrilon.dll"} << "The file Murabeth.dll was not found.";
        QTest::newRow("only Murabeth present") << QStringList{"Murabeth.dll"} << "The file Kestrilon.dll was not found.";
        QTest::newRow("different case") << QStringList{"murabeth.dll", "kestrilon.dll"} << "The file Murabeth.dll was not found.";
    }
    void missingLibrary()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, text);
        // The libraries lie beside the test executable, but the working directory decides.
        QTemporaryDir dir;
        for (const QString &name : present)
            touch(dir.filePath(name));
        QVERIFY(QDir::setCurrent(dir.path()));
        RecordingDialogs dialogs;
        // A refused start still ends with exit code 0; the box is what tells it from a normal run.
        QCOMPARE(runOrvanta(app()), 0);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("ATENÇÃO"));
        QCOMPARE(dialogs.boxes[0].text, text);
        QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!mainWindow());
    }

    void unloadableLibrary()
    {
        QTemporaryDir workDir, libDir;
        // The right names in the working directory carry the run past the presence check, so that
        // it reaches the binding from libDir.
        enterDirectoryWithLibraryNames(workDir);
        touch(libDir.filePath("Murabeth.dll"), "not a shared object");
        touch(libDir.filePath("Kestrilon.dll"), "not a shared object");
        RecordingDialogs dialogs;
        QCOMPARE(runOrvanta(app(), {libDir.path()}), 0);
        // Both files are unloadable, yet one box is expected: the start stops at the first
        // failure, and its text gives the full path of that file.
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes[0].text.contains(libDir.filePath("Murabeth.dll")));
        QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Critical);
    }

    void libraryWithoutItsSymbol()
    {
        // Each library carries the other one's entry point only.
        QTemporaryDir workDir, libDir;
        enterDirectoryWithLibraryNames(workDir);
        const QString bin = QCoreApplication::applicationDirPath();
        // The copies swap names, so both files load as libraries and the failure can only come
        // from looking up a symbol.
        QVERIFY(QFile::copy(bin + "/Kestrilon.dll", libDir.filePath("Murabeth.dll")));
        QVERIFY(QFile::copy(bin + "/Murabeth.dll", libDir.filePath("Kestrilon.dll")));
        RecordingDialogs dialogs;
        QCOMPARE(runOrvanta(app(), {libDir.path()}), 0);
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes[0].text.contains("FindFactors"));
    }

    void closeCommandWritesHistory()
    {
        QTemporaryDir dir;
        enterDirectoryWithLibraryNames(dir);
        RecordingDialogs dialogs;
        bool sawWindow = false;
        // runOrvanta blocks until the window closes, so the click is queued beforehand and served
        // by its event loop. Capturing locals by reference works because they outlive that call.
        QTimer::singleShot(0, [&] {
            TfrmPrimeFactors *form = mainWindow();
            // Kept in a flag and checked after the run, since a QVERIFY in here would leave only
            // the lambda.
            sawWindow = form && form->windowTitle() == QStringLiteral("Orvanta");
            if (form)
                form->ActClose->trigger();
        });
        QCOMPARE(runOrvanta(app()), 0);
        QVERIFY(sawWindow);
        QVERIFY(dialogs.boxes.isEmpty());
        QFile history(dir.filePath("Historical.txt"));
        QVERIFY(history.open(QIODevice::ReadOnly));
        // The file is read without text mode, so the line ending is compared byte for byte too.
        QVERIFY(history.readAll().endsWith("Factorização\r\n"));
    }

    void otherCloseWritesNoHistory()
    {
        QTemporaryDir dir;
        enterDirectoryWithLibraryNames(dir);
        RecordingDialogs dialogs;
        QTimer::singleShot(0, [] {
            if (TfrmPrimeFactors *form = mainWindow())
                form->close();
        });
        QCOMPARE(runOrvanta(app()), 0);
        // The directory is new for this test, so a history file could only come from this run.
        QVERIFY(!QFile::exists(dir.filePath("Historical.txt")));
    }
};

int runStartupTests(int argc, char **argv)
{
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
