// The settings file when it is odd: written by hand with keys missing or with every key,
// sizes out of range, a file at and past the size read, folders where the file cannot be
// written, and a link or FIFO that someone else put under its name.
#include "history/historymodel.h"
#include "selfupdate/selfupdater.h"
#include "settings/inifile.h"
#include "testkit/core/httpserver.h"
#include "testkit/window/settingsfilefixture.h"
#include "testkit/window/testmain.h"
#include "ui/statusbar.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using testkit::readAll;
using testkit::writeFile;

namespace {

QString unableToWrite(const QString &path)
{
    return QStringLiteral("Orvanta | Unable to write to %1 | error").arg(QDir::toNativeSeparators(path));
}

const auto kReadable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const auto kEnterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
const auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

class SettingsFileOddTest : public QObject, private SettingsFileFixture
{
    Q_OBJECT
private slots:
    void init() { enterFolders(); }
    void cleanup() { leaveFolders(); }

    void missingKeysLeaveTheirTargets_data()
    {
        QTest::addColumn<bool>("inAboutBox");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("width stored") << false << "Width" << "700";
        QTest::newRow("language code absent: 0") << false << "ActiveLanguage" << "0";
        QTest::newRow("message stored") << false << "JvStrHolder1Strings0" << "Amount";
        QTest::newRow("message absent: designed") << false << "JvStrHolder1Strings1" << "Acção";
        QTest::newRow("command caption stored") << false << "ActCloseCaption" << "Leave";
        QTest::newRow("command hint absent: designed") << false << "ActCloseHint" << "|sair do programa";
        QTest::newRow("menu item caption absent: its command's") << false << "ActClose1Caption" << "Leave";
        QTest::newRow("menu item hint stored") << false << "ActClose1Hint" << "|leave now";
        QTest::newRow("button caption stored") << false << "btbCloseCaption" << "Quit";
        QTest::newRow("other command untouched") << false << "btbBreakCaption" << "Parar a execução";
        QTest::newRow("label stored empty") << false << "lblValorCaption" << "";
        QTest::newRow("label absent: designed") << false << "lblHistoricCaption" << "Histórico:";
        QTest::newRow("menu stored") << false << "Tarefas1Caption" << "Jobs";
        QTest::newRow("About title stored") << true << "Caption" << "About";
        QTest::newRow("About comment stored") << true << "Comments2Caption" << "Tells whether a value is prime.";
        QTest::newRow("About first comment absent: all three sentences")
            << true << "Comments1Caption" << kComment1 + "\r\n" + kComment2 + "\r\n" + kComment3;
        QTest::newRow("About version absent: empty") << true << "VersionCaption" << "";
    }
    void missingKeysLeaveTheirTargets()
    {
        QFETCH(bool, inAboutBox);
        QFETCH(QString, key);
        QFETCH(QString, text);
        placeSettings("some-keys.ini");
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        QWidget *window = inAboutBox ? static_cast<QWidget *>(&aboutBox(*form)) : form.get();
        const QMap<QString, QString> shown = shownValues(window);
        QVERIFY2(shown.contains(key), qPrintable(key));
        QCOMPARE(shown.value(key), text);
    }

    void missingKeysKeepDesignedHeightAndFeedHistoryTitles()
    {
        placeSettings("some-keys.ini");
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        // Height is not a number there: the designed inside, 571 pixels below the menu bar.
        QCOMPARE(form->height() - form->menuBar()->sizeHint().height(), 571);
        QCOMPARE(form->ui().history->rows().value(0),
                 (QStringList{"Amount", "Acção", "Time taken", "Factorização"}));
    }

    void everyKeyLoadsIntoItsOwnTargetAndSavesBack()
    {
        placeSettings("own-keys.ini");
        const QByteArray input = settings();
        QMap<QString, QString> mainShown;
        QMap<QString, QString> aboutShown;
        {
            std::unique_ptr<TfrmPrimeFactors> form = createWindows();
            mainShown = shownValues(form.get());
            aboutShown = shownValues(&aboutBox(*form));
        }
        const QByteArray saved = settings();
        QCOMPARE(saved, readAll(kData + "/own-keys-saved.ini"));

        // Each key of the file reached the component of its name.
        const auto check = [](const QList<std::pair<QString, QString>> &entries, const QMap<QString, QString> &shown) {
            for (const auto &[key, value] : entries) {
                if (key == "Left" || key == "Top")
                    continue; // not shown: the window moves when it is shown
                QVERIFY2(shown.contains(key), qPrintable(key));
                // A command's caption passes on to its menu item; Actualizacoes1 comes before ActUpdates.
                const QString expected = key == "Actualizacoes1Caption" ? QStringLiteral("ActUpdatesCaption") : value;
                QCOMPARE(shown.value(key), expected);
            }
        };
        check(sectionEntries(input, "FRMPRIMES"), mainShown);
        if (QTest::currentTestFailed())
            return;
        check(sectionEntries(input, "ABOUTBOX"), aboutShown);
    }

    void sizeOutOfRangeComesUpWithinLimits_data()
    {
        // Stored outer height and width; the expected sizes are the least the window allows,
        // the screen's work area, or the stored one.
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("expectedHeight");
        QTest::addColumn<QString>("expectedWidth");
        QTest::newRow("height zero") << "0" << "700" << "least" << "700";
        QTest::newRow("width negative") << "600" << "-5" << "600" << "least";
        QTest::newRow("height beyond the screen") << "100000" << "700" << "screen" << "700";
        QTest::newRow("width beyond the screen") << "600" << "100000" << "600" << "screen";
        QTest::newRow("both negative") << "-630" << "-637" << "least" << "least";
    }
    void sizeOutOfRangeComesUpWithinLimits()
    {
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, expectedHeight);
        QFETCH(QString, expectedWidth);
        QVERIFY(writeFile(settingsFilePath(),
                          QStringLiteral("[FRMPRIMES]\r\nHeight=%1\r\nWidth=%2\r\n").arg(height, width).toUtf8()));
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        const QRect area = form->screen()->availableGeometry();
        const QSize least = form->minimumSize() + QSize(kFrameWidth, kFrameHeight);
        const auto expect = [](const QString &how, int leastSize, int screenSize) {
            return how == "least" ? leastSize : how == "screen" ? screenSize : how.toInt();
        };
        const QSize outer = outerSize(form.get());
        QCOMPARE(outer.height(), expect(expectedHeight, least.height(), area.height()));
        QCOMPARE(outer.width(), expect(expectedWidth, least.width(), area.width()));
        QVERIFY2(area.contains(form->frameGeometry()), "the window lies beyond the work area");
    }

    void windowStaysWithinTheWorkArea_data()
    {
        // The stored outer height, width, left and top. CTest runs this test at one, two and
        // three device pixels per logical pixel too, where the window's least size passes
        // the offscreen screen's work area.
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::newRow("designed size") << "630" << "637" << "0" << "0";
        QTest::newRow("taller than the screen") << "100000" << "637" << "0" << "0";
        QTest::newRow("wider than the screen") << "630" << "100000" << "0" << "0";
        QTest::newRow("both, stored far up and left") << "100000" << "100000" << "-5000" << "-5000";
        QTest::newRow("both, stored far down and right") << "100000" << "100000" << "5000" << "5000";
        QTest::newRow("least size") << "0" << "0" << "0" << "0";
    }
    void windowStaysWithinTheWorkArea()
    {
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, left);
        QFETCH(QString, top);
        QVERIFY(writeFile(settingsFilePath(), QStringLiteral("[FRMPRIMES]\r\nHeight=%1\r\nLeft=%2\r\nTop=%3\r\nWidth=%4\r\n")
                                                  .arg(height, left, top, width)
                                                  .toUtf8()));
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect area = form->screen()->availableGeometry();
        const QRect frame = form->frameGeometry();
        const QRect menuBar(form->menuBar()->mapToGlobal(QPoint()), form->menuBar()->size());
        const QString where = QStringLiteral("window %1,%2 %3x%4, menu bar %5,%6 %7x%8 on the work area %9x%10")
                                  .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                  .arg(menuBar.x()).arg(menuBar.y()).arg(menuBar.width()).arg(menuBar.height())
                                  .arg(area.width()).arg(area.height());
        QVERIFY2(area.contains(frame.topLeft()), qPrintable(where));
        QVERIFY2(area.contains(menuBar), qPrintable(where));
        // Outer sizes fit the area: the one the settings keep and the one on the screen.
        QVERIFY2(outerSize(form.get()).height() <= area.height(), qPrintable(where));
        QVERIFY2(outerSize(form.get()).width() <= area.width(), qPrintable(where));
        QVERIFY2(area.contains(frame), qPrintable(where));
    }

    void folderNamedLikeTheSettingsFileIsAFirstStart()
    {
        // Only a file holds settings: a folder of that name leaves nothing to read and takes
        // no writes, so the start is a first one whose saves fail.
        QVERIFY(QDir().mkpath(settingsFilePath()));
        const QString error = unableToWrite(settingsFilePath());
        QMap<QString, QString> main;
        QMap<QString, QString> about;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) {
            main = shownValues(&form);
            about = shownTexts(&aboutBox(form));
        });
        // At the main window's creation and the About box's, then at the end of each.
        QCOMPARE(report, (QStringList{"exit code 0", error, error, error, error}));
        QCOMPARE(main.value("ActiveLanguage"), QStringLiteral("3"));
        QCOMPARE(main.value("Idioma1Caption"), QStringLiteral("Idioma"));
        QCOMPARE(main.value("JvStrHolder1Strings19"), QStringLiteral("A processar, %s%% concluído..."));
        QCOMPARE(main.value("Width"), QStringLiteral("637"));
        QCOMPARE(main.value("Height"), QString::number(qMin(630, qApp->primaryScreen()->availableGeometry().height())));
        QCOMPARE(about.value("Comments1Caption"), kComment1);
        QVERIFY(QFileInfo(settingsFilePath()).isDir());
        QVERIFY(QDir(settingsFilePath()).isEmpty());
    }

    void firstStartInFolderThatIsAFile()
    {
        // The program folder's name is taken by a file: nothing can be written below it.
        const QString file = programPath("plain-file");
        QVERIFY(writeFile(file, "not a folder"));
        setProgramFolder(file);
        const QString error = unableToWrite(settingsFilePath());
        QMap<QString, QString> about;
        QString language;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) {
            about = shownTexts(&aboutBox(form));
            language = QString::number(form.activeLanguage());
        });
        // At the main window's creation and the About box's, then at the end of each.
        QCOMPARE(report, (QStringList{"exit code 0", error, error, error, error}));
        QCOMPARE(language, QStringLiteral("3"));
        // The main window's save failed, so the About box found no file and took its built-in texts.
        QCOMPARE(about.value("Comments1Caption"), kComment1);
        QCOMPARE(about.value("VersionCaption"), "Versão  " + programVersionText());
        QCOMPARE(readAll(file), QByteArray("not a folder"));
        QCOMPARE(QDir(m_programFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"plain-file"});
    }

    // A first start whose save fails keeps its box and still builds the whole window: the
    // history's titles, the clock in the status bar and the start-up update check. Run in a
    // child, as the user nobody where the folder's rights must apply, with an update server
    // of its own; Close writes the history, title row first, into the working folder.
    void firstStartThatCannotSaveBuildsTheWholeWindow_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("folder named like the settings file") << false;
        QTest::newRow("program folder the user may not write") << true;
    }
    void firstStartThatCannotSaveBuildsTheWholeWindow()
    {
        QFETCH(bool, readOnlyFolder);
        const QString infoPath = QStringLiteral("/wuOrvanta/Orvanta.INF");
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(m_programFolder->path(), kReadable | kEnterable));
        else
            QVERIFY(QDir().mkpath(settingsFilePath()));
        QVERIFY(QFile::setPermissions(m_workDir->path(), kReadable | kEnterable | QFile::WriteOwner
                                                             | QFile::WriteGroup | QFile::WriteOther));
        QStringList lines;
        const int result = testkit::linesFromChild(
            [&] {
                testkit::HttpServer server;
                if (!server.listen())
                    return QStringList{"the server cannot listen"};
                StartupOptions options;
                // The self-updater with a key, so that the check asks; nothing is served, so it
                // finds no update.
                const UpdateConfig config{server.url(infoPath), QByteArray(32, 'k'), FileVersion{1, 0, 0, 1}};
                options.updates = [config] { return selfUpdater(config); };
                RecordingDialogs dialogs;
                QStringList seen;
                // The start-up check runs its own event loop before the window is shown.
                std::function<void()> whenShown = [&] {
                    TfrmPrimeFactors *form = shownMainWindow();
                    if (!form) {
                        QTimer::singleShot(10, whenShown);
                        return;
                    }
                    seen << QStringLiteral("%1 boxes before the window").arg(dialogs.boxes.size());
                    seen << form->ui().history->rows().value(0).join(u'|');
                    seen << (form->ui().JvClock1->parentWidget() == form->ui().StatusBar1
                                 ? QStringLiteral("clock in the status bar")
                                 : QStringLiteral("clock elsewhere"));
                    form->ui().ActClose->trigger();
                };
                QTimer::singleShot(0, whenShown);
                seen << QStringLiteral("exit code %1").arg(runOrvanta(app(), options));
                seen << QStringLiteral("update information asked %1 times").arg(server.requestCount(infoPath));
                for (const MessageRequest &box : std::as_const(dialogs.boxes))
                    seen << boxLine(box);
                return seen;
            },
            readOnlyFolder, &lines);
        QFile::setPermissions(m_programFolder->path(), kOwnerOnly);
        QFile::setPermissions(m_workDir->path(), kOwnerOnly);
        if (result == testkit::kCannotDropRights)
            QSKIP("running as root and cannot become the user nobody, so the folder's rights cannot be tested");
        QCOMPARE(result, 0);
        const QString error = unableToWrite(settingsFilePath());
        // The boxes of the two windows' creation, then of their ends.
        QCOMPARE(lines, (QStringList{"2 boxes before the window", "Valor|Acção|Tempo (hh:mm:ss.ms)|Factorização",
                                     "clock in the status bar", "exit code 0", "update information asked 1 times",
                                     error, error, error, error}));
        QVERIFY2(readAll(m_workDir->filePath("Historical.txt")).endsWith(
                     "1 linhas\r\n4 colunas\r\nValor,Acção,\"Tempo (hh:mm:ss.ms)\",Factorização\r\n"),
                 readAll(m_workDir->filePath("Historical.txt")).constData());
        if (readOnlyFolder)
            QVERIFY(QDir(m_programFolder->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // Texts are taken from the file up to a bound, so that no text can keep a window laying
    // it out for seconds; a longer one is cut there, never between the halves of a pair.
    void longTextsCut_data()
    {
        QTest::addColumn<bool>("inAboutBox");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const qsizetype bound = kLongestFileText;
        const QString full(bound, u'n');
        QTest::newRow("caption at the bound: whole") << false << "lblNoteCaption" << full << full;
        QTest::newRow("caption past the bound: cut") << false << "lblNoteCaption" << full + "tail" << full;
        QTest::newRow("caption as long as the file: cut")
            << false << "lblTotalCaption" << QString(IniFile::kLargestFile - 40, u'x') << QString(bound, u'x');
        QTest::newRow("cut inside a surrogate pair: the pair dropped")
            << false << "Ficheiro1Caption" << full.first(bound - 1) + QStringLiteral("\U0001F600")
            << full.first(bound - 1);
        QTest::newRow("hint past the bound: cut") << false << "btbCloseHint" << "|" + full << "|" + full.first(bound - 1);
        QTest::newRow("message past the bound: cut")
            << false << "JvStrHolder1Strings19" << "%s" + full << "%s" + full.first(bound - 2);
        QTest::newRow("About comment past the bound: cut") << true << "Comments2Caption" << full + "x" << full;
    }
    void longTextsCut()
    {
        QFETCH(bool, inAboutBox);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const QString section = inAboutBox ? "ABOUTBOX" : "FRMPRIMES";
        QVERIFY(writeFile(settingsFilePath(), ("[" + section + "]\r\n" + key + "=" + stored + "\r\n").toUtf8()));
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        QWidget *window = inAboutBox ? static_cast<QWidget *>(&aboutBox(*form)) : form.get();
        QCOMPARE(shownValues(window).value(key), shown);
    }

    // A file past the size read is not read: the windows keep their designed texts, one box at
    // start says so, and the saves at exit leave the file as it is without a word.
    void settingsFileAtAndPastTheSizeRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("at the size read: read and saved") << IniFile::kLargestFile;
        QTest::newRow("one byte past it: not read, kept") << IniFile::kLargestFile + 1;
    }
    void settingsFileAtAndPastTheSizeRead()
    {
        QFETCH(qint64, size);
        QByteArray content = readAll(kData + "/english.ini") + "\r\n[Filler]\r\nx=";
        content += QByteArray(size - content.size() - 2, 'x') + "\r\n";
        QCOMPARE(content.size(), size);
        const QString path = settingsFilePath();
        QVERIFY(writeFile(path, content));

        QString title;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) { title = form.windowTitle(); });

        const QString error = unableToWrite(path);
        if (size <= IniFile::kLargestFile) {
            QCOMPARE(title, QStringLiteral("Prime numbers"));
            // The main window's save adds the keys the file lacked, and the About box's save
            // then finds it grown past the size read: it refuses, as for any unreadable file.
            QCOMPARE(report, (QStringList{"exit code 0", error}));
            const QByteArray saved = readAll(path);
            QVERIFY(saved.size() > IniFile::kLargestFile);
            QVERIFY(saved.contains("[Filler]\r\nx=" + QByteArray(64, 'x')));
            QVERIFY(saved.contains("\r\nedtNumberHint="));
            QVERIFY(!saved.contains("[ABOUTBOX]"));
        } else {
            const QString tooLarge = QStringLiteral(
                "Orvanta | O ficheiro de definições %1 é demasiado grande para ser lido (mais de 1 MiB). "
                "Fica tal como está: o programa trabalha com as definições de origem e não as guarda. | warning")
                .arg(QDir::toNativeSeparators(path));
            QCOMPARE(report, (QStringList{"exit code 0", tooLarge}));
            QCOMPARE(title, QStringLiteral("Orvanta"));
            QCOMPARE(readAll(path), content);
        }
    }

    // Someone who may write the program's folder put something under the settings file's
    // name: a link to the user's private file, which must be neither read nor changed, or a
    // FIFO, which must stall neither the start nor the end (the test's watchdog stops a run
    // that waits on it).
    void plantedAtStart_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<int>("refusedSaves");
        QTest::newRow("another user's link: a first start, the link replaced") << false << 0;
        // Nothing at start, the file being there; both saves at the end refuse it.
        QTest::newRow("FIFO: nothing read, both saves refused") << true << 2;
    }
    void plantedAtStart()
    {
        QFETCH(bool, fifo);
        QFETCH(int, refusedSaves);
        const QString path = settingsFilePath();
        const QString victim = m_workDir->filePath("private.ini");
        const QByteArray secret = readAll(kData + "/english.ini");
        if (fifo) {
            QVERIFY(testkit::makeFifo(path));
        } else {
            if (geteuid() != 0)
                QSKIP("giving a link to another user needs root");
            QVERIFY(writeFile(victim, secret));
            QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
            QVERIFY(QFile::link(victim, path));
            QVERIFY(testkit::giveLinkToOtherUser(path));
        }
        QString title;
        QString language;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) {
            title = form.windowTitle();
            language = QString::number(form.activeLanguage());
        });
        QCOMPARE(report, QStringList{"exit code 0"} + QStringList(refusedSaves, unableToWrite(path)));
        // The English texts behind the link never reach the window: the built-in ones do, or
        // the designed ones when nothing could be read.
        QCOMPARE(title, QStringLiteral("Orvanta"));
        QCOMPARE(language, fifo ? QStringLiteral("0") : QStringLiteral("3"));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        if (fifo) {
            QVERIFY(S_ISFIFO(st.st_mode));
        } else {
            QVERIFY(S_ISREG(st.st_mode));
            QVERIFY(settings().contains("[ABOUTBOX]"));
            QCOMPARE(readAll(victim), secret);
            QCOMPARE(testkit::modeOf(victim), 0600);
        }
    }

    void unwritableSettingsAtExit()
    {
        // A folder named like the file is a first start: see folderNamedLikeTheSettingsFileIsAFirstStart.
        const QString path = settingsFilePath();
        const QString error = unableToWrite(path);
        const QByteArray old = readAll(kData + "/english.ini");
        QStringList report;
        QString title;
        QVERIFY(writeFile(path, old));
        // The user nobody must reach the working folder and read the file, but not add to the folder.
        QVERIFY(QFile::setPermissions(path, kReadable | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(m_programFolder->path(), kReadable | kEnterable));
        QVERIFY(QFile::setPermissions(m_workDir->path(), kReadable | kEnterable));
        int pipeEnds[2];
        QCOMPARE(pipe(pipeEnds), 0);
        const int result = testkit::runUnprivileged([&] {
            ::close(pipeEnds[0]);
            QString shownTitle;
            QStringList lines = runReporting([&](TfrmPrimeFactors &form) { shownTitle = form.windowTitle(); });
            lines.prepend(shownTitle);
            const QByteArray bytes = lines.join('\n').toUtf8();
            return ::write(pipeEnds[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
        });
        ::close(pipeEnds[1]);
        QByteArray received;
        char chunk[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
            received.append(chunk, n);
        ::close(pipeEnds[0]);
        QFile::setPermissions(m_programFolder->path(), kOwnerOnly);
        QFile::setPermissions(m_workDir->path(), kOwnerOnly);
        if (result == testkit::kCannotDropRights)
            QSKIP("running as root and cannot become the user nobody, so the folder's rights cannot be tested");
        QCOMPARE(result, 0);
        report = QString::fromUtf8(received).split('\n');
        title = report.takeFirst();
        QCOMPARE(readAll(path), old);
        // The main window's and the About box's saves at the end; nothing at start, the file being there.
        QCOMPARE(report, (QStringList{"exit code 0", error, error}));
        // Nothing could be read: the designed title.
        QCOMPARE(title, QStringLiteral("Prime numbers"));
        QCOMPARE(QDir(m_programFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"settings.ini"});
    }
};

ORVANTA_TEST_MAIN(SettingsFileOddTest)

#include "tst_settingsfileodd.moc"
