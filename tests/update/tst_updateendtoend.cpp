// The whole update path: a release made with the maker's tool from a build with a higher
// version, served from 127.0.0.1, accepted at start-up and installed by the wizard; the
// restarted program shows the new version in its About box.
#include "app/startup.h"
#include "testkit/core/releasefixture.h"
#include "selfupdate/selfupdater.h"
#include "settings/settingsfile.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/testmain.h"
#include "testkit/window/taskwindow.h"
#include "update/installer.h"
#include "wizard/updatewizard.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

using namespace releasefixture;
using Page = UpdateWizardDialog::Page;

namespace {

// Returns the tool's trimmed output, or a text starting with "<failed" that carries its error
// output. Callers test for that prefix, so a failure shows up in the comparison instead of being
// lost.
QString runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVANTA_PUBLISH_TOOL), arguments);
    // The order matters: the exit status and code mean something once the process has finished. A
    // tool that could not be started also ends up here, because the wait returns false.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(tool.readAllStandardError()));
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The program folder as the install lays it, with `program` as its executable.
void layProgramFolder(const QString &folder, const QString &program)
{
    // The libraries and language files come from the directory of the test executable, so two
    // folders laid by this function differ in their program alone.
    const QDir bin(QCoreApplication::applicationDirPath());
    QVERIFY(QDir().mkpath(folder));
    // QFile::copy() does not overwrite, so the folder must not hold a program yet.
    QVERIFY(QFile::copy(program, folder + "/Orvanta"));
    for (const QString &name : bin.entryList({"*.dll", "*.lng"}, QDir::Files))
        QVERIFY(QFile::copy(bin.filePath(name), QDir(folder).filePath(name)));
}

// Starts the program with its self-updater from its folder as a user would (its server has no
// release), closes the main window once it shows and notes what English.lng held then: what the
// start-up recovery left.
void startAndClose(const QString &program, QByteArray *englishAtShow)
{
    const QString startDir = QDir::currentPath();
    setProgramFolder(program);
    QVERIFY(QDir::setCurrent(program));
    const ReleaseServer release;
    StartupOptions options;
    options.installation.libraryFolder = program;
    options.updates = [config = release.config(ReadFileVersion())] { return selfUpdater(config); };
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (TfrmPrimeFactors *window = shownMainWindow()) {
            *englishAtShow = testkit::readAll(program + "/English.lng");
            window->close();
        }
    });
    closer.start(20);
    RecordingDialogs dialogs;
    const int exitCode = runOrvanta(*static_cast<TApplication *>(qApp), options);
    QDir::setCurrent(startDir);
    QCOMPARE(exitCode, 0);
}

// Clicks through the wizard as a user who wants the update, then restarts.
void driveWizard(QString *outcome)
{
    // Called on each timer tick. Without the wizard as the active modal widget there is nothing to
    // click yet, and the next tick tries again.
    auto *wizard = qobject_cast<UpdateWizardDialog *>(QApplication::activeModalWidget());
    if (!wizard)
        return;
    // One click per call: the page is read again on the next tick, so the driver follows the
    // wizard and does not assume how long a page takes.
    switch (wizard->page()) {
    case Page::Welcome: QTest::mouseClick(wizard->startButton(), Qt::LeftButton); break;
    case Page::WhatIsNew: QTest::mouseClick(wizard->nextButton(), Qt::LeftButton); break;
    case Page::Files: QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton); break;
    case Page::Finished:
        *outcome = wizard->statusText();
        // After a failed update the restart button may be hidden. Clicking Exit then still ends
        // the run, and the status text noted above tells the test what went wrong.
        QTest::mouseClick(wizard->restartButton()->isVisible() ? wizard->restartButton() : wizard->exitButton(),
                          Qt::LeftButton);
        break;
    // Pages without a click of their own are waited out.
    default: break;
    }
}

} // namespace

class UpdateEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void wizardInstallsAHigherVersion()
    {
        QTemporaryDir work;
        const QString program = work.filePath("Program");
        const QString next = work.filePath("Next");
        const QString site = work.filePath("Site");
        layProgramFolder(program, QStringLiteral(ORVANTA_PROGRAM));
        layProgramFolder(next, QStringLiteral(ORVANTA_PROBE));

        const QString publicKey = runTool({"keygen", "--secret", work.filePath("secret.key"), "--public",
                                           work.filePath("public.key")});
        QCOMPARE(publicKey.size(), 64);
        QVERIFY(!runTool({"make", "--secret", work.filePath("secret.key"), "--version", ORVANTA_PROBE_VERSION_TEXT,
                          "--from", next, "--to", site, "--notes", "The next build."})
                     .startsWith(u"<failed"));

        testkit::HttpServer server;
        QVERIFY(server.listen());
        server.serveFolder(QStringLiteral("/wuOrvanta/"), site + "/wuOrvanta");

        const QString startDir = QDir::currentPath();
        setProgramFolder(program);
        QVERIFY(QDir::setCurrent(program));
        StartupOptions options;
        options.installation.libraryFolder = program;
        const UpdateConfig config{server.url(kInfoPath), publicKeyFromHex(publicKey), ReadFileVersion()};
        options.updates = [config] { return selfUpdater(config); };
        QString restartedIn;
        options.startProgram = [&](const QString &folder) {
            restartedIn = folder;
            return true;
        };
        RecordingDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        QString outcome;
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] { driveWizard(&outcome); });
        driver.start(20);
        const int exitCode = runOrvanta(*static_cast<TApplication *>(qApp), options);
        driver.stop();
        QDir::setCurrent(startDir);

        QCOMPARE(exitCode, 0);
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY2(outcome.startsWith(u"The update was installed."), qPrintable(outcome));
        QCOMPARE(restartedIn, program);
        // The old version saved its settings on its way out.
        QVERIFY(QFile::exists(program + "/settings.ini"));
        QCOMPARE(testkit::readAll(program + "/Orvanta"), testkit::readAll(QStringLiteral(ORVANTA_PROBE)));
        QVERIFY(!QDir(program).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').contains(u".orvanta"));

        QProcess restarted;
        restarted.setWorkingDirectory(program);
        restarted.start(program + "/Orvanta", {});
        QVERIFY(restarted.waitForFinished(60000));
        QCOMPARE(restarted.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(restarted.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Version ") + versionText(FileVersion{ORVANTA_PROBE_VERSION}));
    }

    // A swap cut short (the new language file in, the old one in the backup) is undone
    // before the program uses its folder.
    void interruptedUpdateIsUndoneAtStart()
    {
        QTemporaryDir work;
        const QString program = work.filePath("Program");
        layProgramFolder(program, QStringLiteral(ORVANTA_PROGRAM));
        const auto before = testkit::snapshot(program);
        const QByteArray oldEnglish = testkit::readAll(program + "/English.lng");

        const QByteArray next = "[Language]\r\n";
        UpdateInstaller installer(program);
        QString error;
        // Must come before the new file is written, since stagingPath() points into the staging
        // area this prepares.
        QVERIFY(installer.prepareStaging(&error));
        QVERIFY(testkit::writeFile(installer.stagingPath("English.lng"), next));
        // Returning false after step 1 breaks the swap off there, so install() fails with the new
        // file already in place, as the next checks confirm.
        installer.afterSwapStep = [](int step) { return step != 1; };
        QVERIFY(!installer.install({describe("English.lng", next)}, &error));
        QCOMPARE(testkit::readAll(program + "/English.lng"), next);

        QByteArray englishAtShow;
        startAndClose(program, &englishAtShow);

        // The old text was back by the time the window showed, so the recovery ran before that and
        // not at exit.
        QCOMPARE(englishAtShow, oldEnglish);
        auto after = testkit::snapshot(program);
        // Written by the run itself, so it is taken out before the folder is compared with its
        // earlier state.
        after.remove(QStringLiteral("settings.ini"));
        QCOMPARE(after, before);
    }

    // Another instance's live swap (its new language file in, its journal not yet done) is
    // left alone by a start, whose log says why; that instance then finishes and what it
    // reports is what the folder holds.
    void liveUpdateOfAnotherInstanceIsLeftAloneAtStart()
    {
        QTemporaryDir work;
        const QString program = work.filePath("Program");
        layProgramFolder(program, QStringLiteral(ORVANTA_PROGRAM));
        const QByteArray next = "[Language]\r\n";
        QVERIFY(QDir().mkpath(work.filePath("Release")));
        QVERIFY(testkit::writeFile(work.filePath("Release/English.lng"), next));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        // The start under test logs to the documents folder. An older log is removed so that the
        // line found later must come from this run.
        QFile::remove(documents + "/WUPDATE.LOG");

        QProcess other;
        // A separate process does the swap and stops in the middle of it, so that the folder is
        // really held by another instance.
        other.start(QStringLiteral(ORVANTA_INSTALL_PROBE), {"install", program, work.filePath("Release"), "1"});
        QByteArray said;
        // Output may arrive in pieces, so it is collected until a whole line is there or nothing
        // has come for 30 seconds.
        while (!said.contains('\n') && other.waitForReadyRead(30000))
            said += other.readAllStandardOutput();
        QVERIFY2(said.startsWith("paused "), said.constData());

        QByteArray englishAtShow;
        startAndClose(program, &englishAtShow);
        // The new text, not the old one: the start did not roll back a swap that is still running.
        QCOMPARE(englishAtShow, next);
        const QString log = QString::fromUtf8(testkit::readAll(documents + "/WUPDATE.LOG"));
        QVERIFY2(log.contains(QStringLiteral("Recovery of an earlier update was left alone: ") + UpdateInstaller::kFolderBusy),
                 qPrintable(log));

        // The paused process waits for input; this line lets it finish the swap.
        other.write("go on\n");
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        // The "paused" line was consumed above, so what remains is the outcome the process
        // reports.
        QCOMPARE(QString::fromLocal8Bit(other.readAllStandardOutput()).trimmed(), QStringLiteral("Update installed"));
        QCOMPARE(testkit::readAll(program + "/English.lng"), next);
        QVERIFY(!QDir(program).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').contains(u".orvanta"));
    }
};

// The tests cast qApp to TApplication without a check, so the main function made here has to
// create an application of that type.
ORVANTA_TEST_MAIN(UpdateEndToEndTest)
#include "tst_updateendtoend.moc"
