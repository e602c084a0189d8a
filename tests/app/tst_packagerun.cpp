// The program as the distribution's package makes it, run whole in the ordinary test build:
// libraries from the package's folder whatever the working directory, language files from
// its data folder, settings in the user's configuration folder, and no self-updater (no
// check, no request, no log, no recovery), its Updates command saying in each language whether
// the maker's apt repository brings its updates; so too the portable program built without the
// maker's update key, which has no self-updater either.
#include "app/startup.h"
#include "selfupdate/selfupdater.h"
#include "settings/inifile.h"
#include "settings/installation.h"
#include "settings/settingsfile.h"
#include "testkit/core/children.h"
#include "testkit/core/files.h"
#include "testkit/core/httpserver.h"
#include "testkit/window/languageswitchfixture.h"
#include "testkit/window/programrunfixture.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/testmain.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "update/installer.h"
#include "updatesboxtexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <pwd.h>
#include <unistd.h>

using testkit::writeFile;

namespace {

// Every file under a folder, as paths relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class PackageRunTest : public ProgramRunFixture
{
    Q_OBJECT
private:
    // The folder that stands for the system's apt sources.
    std::unique_ptr<QTemporaryDir> m_aptSources;

    QString userConfigFolder() const { return m_userHome->filePath(".config/orvanta"); }
    QString aptSourceFile() const { return m_aptSources->filePath("orvanta.sources"); }
    Installation package() const
    {
        return Installation::package(m_libraries->path(), m_data->path(), QStringLiteral("org.orvanta.Orvanta"),
                                     aptSourceFile());
    }
    // Runs the whole program; `whileShown` acts on the shown window, which is closed after it.
    // The start's update check runs the event loop before the window is shown, so the timer
    // waits for the window; it dies with this call when none comes.
    void run(const StartupOptions &options, const std::function<void(TfrmPrimeFactors &)> &whileShown,
             bool *sawWindow = nullptr)
    {
        if (sawWindow)
            *sawWindow = false;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, [&] {
            TfrmPrimeFactors *form = shownMainWindow();
            if (!form)
                return;
            poll.stop();
            if (sawWindow)
                *sawWindow = true;
            if (whileShown)
                whileShown(*form);
            form->close();
        });
        poll.start();
        QCOMPARE(runOrvanta(app(), options), 0);
    }
    // Puts into the apt source's place a file, a link to one, a folder, or a link to nothing;
    // an empty kind leaves the place empty.
    bool plantAptSource(const QString &kind) const
    {
        const QByteArray source = "Types: deb\nURIs: https://orvanta.example.org/apt\nSuites: stable\n"
                                  "Components: main\nSigned-By: /usr/share/keyrings/orvanta-archive-keyring.pgp\n";
        const QString elsewhere = m_aptSources->filePath("elsewhere.sources");
        if (kind == u"file")
            return writeFile(aptSourceFile(), source);
        if (kind == u"link to the file")
            return writeFile(elsewhere, source) && QFile::link(elsewhere, aptSourceFile());
        if (kind == u"folder")
            return QDir().mkdir(aptSourceFile());
        if (kind == u"dangling link")
            return QFile::link(elsewhere, aptSourceFile());
        return kind.isEmpty();
    }
    // What a command may leave besides its box: every entry of the test's folders, the apt
    // sources' among them, and the children this process has had.
    QStringList traces() const
    {
        QStringList traces{testkit::childProcesses()};
        for (const QTemporaryDir *folder :
             {&*m_programFolder, &*m_userHome, &*m_libraries, &*m_data, &*m_work, &*m_aptSources}) {
            const testkit::Snapshot entries = testkit::snapshot(folder->path());
            for (auto it = entries.begin(); it != entries.end(); ++it)
                traces << folder->path() + '/' + it.key() + ": " + it.value();
        }
        return traces;
    }
    StartupOptions packageOptions() const
    {
        StartupOptions options;
        options.installation = package();
        return options;
    }

private slots:
    void init()
    {
        setUpFolders();
        m_aptSources = std::make_unique<QTemporaryDir>();
        // The update log's folder exists, so that a log would be written.
        QVERIFY(QDir(m_userHome->path()).mkdir("Documents"));
        QGuiApplication::setDesktopFileName(QString());
    }
    void cleanup() { restoreFolders(); }

    // A first start writes settings.ini into the user's configuration folder, which it
    // creates for the user alone; nothing lands beside the program or in the working directory.
    void firstStartSettingsFolder_data()
    {
        QTest::addColumn<QString>("configHome"); // "-": unset; "<home>" stands for the user's home
        QTest::addColumn<QString>("expectedFolder");
        QTest::newRow("XDG_CONFIG_HOME unset") << "-" << "<home>/.config/orvanta";
        QTest::newRow("XDG_CONFIG_HOME empty") << "" << "<home>/.config/orvanta";
        QTest::newRow("XDG_CONFIG_HOME relative") << "settings-here" << "<home>/.config/orvanta";
        QTest::newRow("XDG_CONFIG_HOME absolute, missing") << "<home>/xdg/deeper" << "<home>/xdg/deeper/orvanta";
    }
    void firstStartSettingsFolder()
    {
        QFETCH(QString, configHome);
        QFETCH(QString, expectedFolder);
        const QString home = m_userHome->path();
        if (configHome != "-")
            qputenv("XDG_CONFIG_HOME", QString(configHome).replace("<home>", home).toLocal8Bit());
        const QString folder = expectedFolder.replace("<home>", home);
        RecordingDialogs dialogs;
        bool sawWindow = false;
        run(packageOptions(), nullptr, &sawWindow);
        QVERIFY(sawWindow);
        QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.boxes.isEmpty() ? QString() : dialogs.boxes[0].text));
        QCOMPARE(filesUnder(home), QStringList{QDir(home).relativeFilePath(folder + "/settings.ini")});
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                            QFile::ExeOther;
        QCOMPARE(QFileInfo(folder).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const IniFile settings(folder + "/settings.ini");
        QCOMPARE(settings.ReadInteger("FRMPRIMES", "ActiveLanguage", 0), 3);
        QCOMPARE(settings.ReadString("FRMPRIMES", "JvStrHolder1Strings5", QString()), QStringLiteral("Informação"));
        QCOMPARE(settings.ReadInteger("ABOUTBOX", "Height", 0) > 0, true);
        QCOMPARE(filesUnder(m_programFolder->path()), QStringList());
        QCOMPARE(filesUnder(m_work->path()), QStringList());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.orvanta.Orvanta"));
    }

    // Without a usable HOME the home folder is the user's entry in the password database, never
    // the root folder or one relative to wherever the program started.
    void settingsFolderWithoutAUsableHome_data()
    {
        QTest::addColumn<QString>("home");       // "-": unset
        QTest::addColumn<QString>("configHome"); // "-": unset
        QTest::addColumn<QString>("expectedFolder"); // "<user>" stands for the database's home
        QTest::newRow("HOME unset") << "-" << "-" << "<user>/.config/orvanta";
        QTest::newRow("HOME empty") << "" << "-" << "<user>/.config/orvanta";
        QTest::newRow("HOME relative") << "home-here" << "-" << "<user>/.config/orvanta";
        QTest::newRow("HOME unset, XDG_CONFIG_HOME relative") << "-" << "settings-here" << "<user>/.config/orvanta";
        QTest::newRow("HOME unset, XDG_CONFIG_HOME absolute") << "-" << "/xdg/config" << "/xdg/config/orvanta";
        QTest::newRow("HOME absolute") << "/some/home" << "-" << "/some/home/.config/orvanta";
    }
    void settingsFolderWithoutAUsableHome()
    {
        QFETCH(QString, home);
        QFETCH(QString, configHome);
        QFETCH(QString, expectedFolder);
        const passwd *user = getpwuid(getuid());
        QVERIFY(user && QDir::isAbsolutePath(QFile::decodeName(user->pw_dir)));
        home == "-" ? qunsetenv("HOME") : qputenv("HOME", home.toLocal8Bit());
        if (configHome != "-")
            qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
        const QString userHome = QDir::cleanPath(QFile::decodeName(user->pw_dir));
        QCOMPARE(package().settingsFolder, expectedFolder.replace("<user>", userHome == "/" ? QString() : userHome));
    }

    // A later start reads the user's settings, not a file beside the program; the user's own
    // folder keeps the permissions the user gave it.
    void laterStartReadsTheUserSettings()
    {
        QVERIFY(QDir().mkpath(userConfigFolder()));
        const auto kept = QFileInfo(userConfigFolder()).permissions();
        QVERIFY(writeFile(QDir(userConfigFolder()).filePath("settings.ini"),
                          "[FRMPRIMES]\r\nActiveLanguage=4\r\nfrmPrimeFactorsCaption=The user's title\r\n"));
        QVERIFY(writeFile(m_programFolder->filePath("settings.ini"),
                          "[FRMPRIMES]\r\nActiveLanguage=2\r\nfrmPrimeFactorsCaption=Beside the program\r\n"));
        RecordingDialogs dialogs;
        QString title, commands;
        run(packageOptions(), [&](TfrmPrimeFactors &form) {
            QVERIFY(app().idle());
            title = form.windowTitle();
            commands = languageCommands(form);
            form.setWindowTitle(QStringLiteral("Changed before the end"));
        });
        QCOMPARE(title, QStringLiteral("The user's title"));
        QCOMPARE(commands, onlyOff(QStringLiteral("ActSpanish")));
        QCOMPARE(QFileInfo(userConfigFolder()).permissions(), kept);
        const IniFile settings(QDir(userConfigFolder()).filePath("settings.ini"));
        QCOMPARE(settings.ReadString("FRMPRIMES", "frmPrimeFactorsCaption", QString()), QStringLiteral("Changed before the end"));
        QCOMPARE(IniFile(m_programFolder->filePath("settings.ini")).ReadString("FRMPRIMES", "frmPrimeFactorsCaption", QString()),
                 QStringLiteral("Beside the program"));
    }

    // A configuration folder that cannot be made: the first save reports its file, as a
    // settings file that cannot be written always does, and the window still opens.
    void settingsFolderThatCannotBeMade()
    {
        QVERIFY(writeFile(m_userHome->filePath(".config"), "a file where the folder would be"));
        RecordingDialogs dialogs;
        bool sawWindow = false;
        run(packageOptions(), nullptr, &sawWindow);
        QVERIFY(sawWindow);
        QVERIFY(!dialogs.boxes.isEmpty());
        QCOMPARE(dialogs.boxes[0].text, "Unable to write to " + QDir(userConfigFolder()).filePath("settings.ini"));
        QCOMPARE(filesUnder(m_programFolder->path()), QStringList());
    }

    // The libraries are looked for in the package's folder, not the working directory.
    void libraries_data()
    {
        QTest::addColumn<QStringList>("inLibraryFolder");
        QTest::addColumn<QStringList>("inWorkingDirectory");
        QTest::addColumn<QString>("box"); // empty: the window opens
        const QStringList both{"Kestrilon.dll", "Murabeth.dll"};
        QTest::newRow("package folder only") << both << QStringList() << QString();
        QTest::newRow("Murabeth.dll only in the working directory")
            << QStringList{"Kestrilon.dll"} << QStringList{"Murabeth.dll"} << "The file Murabeth.dll was not found.";
        QTest::newRow("Kestrilon.dll missing from the package")
            << QStringList{"Murabeth.dll"} << both << "The file Kestrilon.dll was not found.";
    }
    void libraries()
    {
        QFETCH(QStringList, inLibraryFolder);
        QFETCH(QStringList, inWorkingDirectory);
        QFETCH(QString, box);
        for (const char *name : {"Kestrilon.dll", "Murabeth.dll"})
            if (!inLibraryFolder.contains(name))
                QVERIFY(QFile::remove(m_libraries->filePath(name)));
        for (const QString &name : inWorkingDirectory)
            QVERIFY(writeFile(m_work->filePath(name), "not the library"));
        RecordingDialogs dialogs;
        bool sawWindow = false;
        run(packageOptions(), [](TfrmPrimeFactors &form) { form.ui().ActClose->trigger(); }, &sawWindow);
        QCOMPARE(sawWindow, box.isEmpty());
        if (box.isEmpty()) {
            QVERIFY(dialogs.boxes.isEmpty());
            // The Close command's history stays in the working directory.
            QVERIFY(QFile::exists(m_work->filePath("Historical.txt")));
        } else {
            QCOMPARE(dialogs.boxes.size(), 1);
            QCOMPARE(dialogs.boxes[0].title, QStringLiteral("ATENÇÃO"));
            QCOMPARE(dialogs.boxes[0].text, box);
        }
    }

    // The same start and Updates command, with a server on the loopback that has something to
    // say, named by the environment too: the portable folder's self-updater asks it; the package,
    // and the portable program without a self-updater, never do, write no log, take no lock and
    // leave an interrupted install's journal to whoever made it.
    void updates_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("settings"); // the settings file's path below the user's home, or "-": beside the program
        QTest::addColumn<QString>("text");     // the Updates box's; empty: the self-updater's
        QTest::newRow("portable folder") << "self-updating" << "-" << "";
        QTest::newRow("portable folder without a self-updater") << "without" << "-" << kPortugueseUpdatesBox.keyless;
        QTest::newRow("package") << "package" << ".config/orvanta/settings.ini" << kPortugueseUpdatesBox.addRepository;
    }
    void updates()
    {
        QFETCH(QString, program);
        QFETCH(QString, settings);
        QFETCH(QString, text);
        testkit::HttpServer server;
        QVERIFY(server.listen());
        server.setRoute("/wuOrvanta/Orvanta.INF", QByteArray("[update]\r\n"));
        qputenv("ORVANTA_UPDATE_URL", server.url("/wuOrvanta/Orvanta.INF").toEncoded());
        const auto unsetUrl = qScopeGuard([] { qunsetenv("ORVANTA_UPDATE_URL"); });
        StartupOptions options = program == u"package" ? packageOptions() : portableOptions();
        // The package is given the self-updater too, and leaves it alone.
        if (program != u"without") {
            const UpdateConfig config{server.url("/wuOrvanta/Orvanta.INF"), QByteArray(32, '\x5a'), ReadFileVersion()};
            options.updates = [config] { return selfUpdater(config); };
        }
        const QByteArray journal = "an install cut short by another program";
        if (!text.isEmpty())
            QVERIFY(writeFile(m_programFolder->filePath(UpdateInstaller::kJournalName), journal));

        RecordingDialogs dialogs;
        run(options, [](TfrmPrimeFactors &form) { form.ui().ActUpdates->trigger(); });
        QCOMPARE(dialogs.boxes.size(), 1);
        if (text.isEmpty()) {
            // At start and from the command, which says that the information came unsigned.
            QCOMPARE(server.requestCount("/wuOrvanta/Orvanta.INF"), 2);
            QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Atenção"));
            QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Warning);
            QVERIFY2(dialogs.boxes[0].text.contains(QStringLiteral("HTTP 404")), qPrintable(dialogs.boxes[0].text));
            QVERIFY(filesUnder(m_userHome->path()).contains("Documents/WUPDATE.LOG"));
            return;
        }
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Informação"));
        QCOMPARE(dialogs.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(dialogs.boxes[0].text, text);
        QVERIFY(dialogs.boxes[0].modeless);
        QStringList besideProgram{UpdateInstaller::kJournalName};
        if (settings == u"-")
            besideProgram << QStringLiteral("settings.ini");
        QCOMPARE(filesUnder(m_userHome->path()), settings == u"-" ? QStringList() : QStringList{settings});
        QCOMPARE(filesUnder(m_programFolder->path()), besideProgram);
        QCOMPARE(testkit::readAll(m_programFolder->filePath(UpdateInstaller::kJournalName)), journal);
    }

    // The Updates box of a package, and of the portable program without the maker's key,
    // speaks the active language: taken from the settings at start, or from a language command,
    // whose file lies in the package's data folder or beside the portable program. The package's
    // says the updates come from the maker's repository while its apt source is there (a file or
    // a link to one), and else how to add it. The box only looks: it starts no program and
    // writes nothing.
    void updatesBoxLanguage_data()
    {
        QTest::addColumn<bool>("isPackage");
        QTest::addColumn<int>("storedLanguage"); // 0: first start
        QTest::addColumn<QStringList>("picked"); // language commands, in order
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("aptSource"); // what lies at its path, as plantAptSource() takes it
        const auto file = [](const QString &tag) { return fileText(tag, messageKey(5)); };
        QTest::newRow("first start")
            << true << 0 << QStringList() << "Informação" << kPortugueseUpdatesBox.addRepository << "";
        QTest::newRow("English picked")
            << true << 0 << QStringList{"ActEnglish"} << file("en") << kEnglishUpdatesBox.addRepository << "";
        QTest::newRow("French picked")
            << true << 0 << QStringList{"ActFrench"} << file("fr") << kFrenchUpdatesBox.addRepository << "";
        QTest::newRow("Spanish picked")
            << true << 0 << QStringList{"ActSpanish"} << file("es") << kSpanishUpdatesBox.addRepository << "";
        QTest::newRow("Portuguese picked after Spanish")
            << true << 0 << QStringList{"ActSpanish", "ActPortuguese"} << file("pt")
            << kPortugueseUpdatesBox.addRepository << "";
        QTest::newRow("English picked after French")
            << true << 0 << QStringList{"ActFrench", "ActEnglish"} << file("en") << kEnglishUpdatesBox.addRepository
            << "";
        QTest::newRow("French stored")
            << true << 2 << QStringList() << "Stored title" << kFrenchUpdatesBox.addRepository << "";
        QTest::newRow("Spanish stored")
            << true << 4 << QStringList() << "Stored title" << kSpanishUpdatesBox.addRepository << "";
        QTest::newRow("code outside the four stored")
            << true << 9 << QStringList() << "Stored title" << kPortugueseUpdatesBox.addRepository << "";
        QTest::newRow("without a key: first start")
            << false << 0 << QStringList() << "Informação" << kPortugueseUpdatesBox.keyless << "";
        QTest::newRow("without a key: English picked")
            << false << 0 << QStringList{"ActEnglish"} << file("en") << kEnglishUpdatesBox.keyless << "";
        QTest::newRow("without a key: Spanish picked after French")
            << false << 0 << QStringList{"ActFrench", "ActSpanish"} << file("es") << kSpanishUpdatesBox.keyless << "";
        QTest::newRow("without a key: French stored")
            << false << 2 << QStringList() << "Stored title" << kFrenchUpdatesBox.keyless << "";
        // The maker's apt source, or what else lies in its place, in each language; the rows
        // above have nothing there.
        struct Language
        {
            const char *name;
            QStringList picked;
            QString title;
            const UpdatesBoxTexts &texts;
        };
        const Language languages[] = {
            {"Portuguese at first start", {}, "Informação", kPortugueseUpdatesBox},
            {"English picked", {"ActEnglish"}, file("en"), kEnglishUpdatesBox},
            {"French picked", {"ActFrench"}, file("fr"), kFrenchUpdatesBox},
            {"Spanish picked", {"ActSpanish"}, file("es"), kSpanishUpdatesBox},
        };
        for (const Language &language : languages)
            for (const auto &[source, installed] : {std::pair{"file", true}, std::pair{"link to the file", true},
                                                    std::pair{"folder", false}, std::pair{"dangling link", false}})
                QTest::addRow("%s, apt source: %s", language.name, source)
                    << true << 0 << language.picked << language.title
                    << (installed ? language.texts.fromRepository : language.texts.addRepository)
                    << QString::fromLatin1(source);
    }
    void updatesBoxLanguage()
    {
        QFETCH(bool, isPackage);
        QFETCH(int, storedLanguage);
        QFETCH(QStringList, picked);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, aptSource);
        QVERIFY(plantAptSource(aptSource));
        const QDir languages(isPackage ? m_data->path() : m_programFolder->path());
        for (const auto &[name, tag] : {std::pair{"English.lng", "en"}, std::pair{"French.lng", "fr"},
                                        std::pair{"Portuguese.lng", "pt"}, std::pair{"Spanish.lng", "es"}})
            QVERIFY(writeFile(languages.filePath(name), LanguageFile::full(tag).bytes()));
        if (storedLanguage) {
            const QString folder = isPackage ? userConfigFolder() : m_programFolder->path();
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeFile(QDir(folder).filePath("settings.ini"),
                              QStringLiteral("[FRMPRIMES]\r\nActiveLanguage=%1\r\nJvStrHolder1Strings5=Stored title\r\n")
                                  .arg(storedLanguage).toUtf8()));
        }
        RecordingDialogs dialogs;
        QStringList before, after;
        run(isPackage ? packageOptions() : portableOptions(), [&](TfrmPrimeFactors &form) {
            for (const QString &name : picked) {
                QVERIFY(app().idle());
                command(form, name)->trigger();
            }
            QVERIFY(app().idle());
            before = traces();
            form.ui().ActUpdates->trigger();
            QVERIFY(app().idle());
            after = traces();
        });
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].title, title);
        QCOMPARE(dialogs.boxes[0].text, text);
        QVERIFY(!before.isEmpty());
        QCOMPARE(after, before);
    }
};

ORVANTA_TEST_MAIN(PackageRunTest)

#include "tst_packagerun.moc"
