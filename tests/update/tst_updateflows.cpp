// The update check as the main window runs it: at start-up before the window is shown, and
// from the Updates command, with the boxes in the saved language and the wizard in its own.
#include "testkit/core/releasefixture.h"
#include "selfupdate/selfupdater.h"
#include "settings/settingsfile.h"
#include "testkit/core/paintcounter.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/numberedit.h"
#include "update/installer.h"
#include "wizard/updatewizard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace releasefixture;

namespace {

// One file is enough, as these tests do not carry a download through. The folder from init() does
// not hold it, so the release always has something to install there.
const Files kRelease = {{QStringLiteral("Orvanta"), "new program"}};

// The box texts for one language: the common title, the question about a newer version and the
// message that there is none.
struct Texts
{
    QString title, available, none;
};

// The line breaks are carriage returns, as the program passes them to the recorded boxes. The test
// with a real box expects line feeds instead.
const Texts kPortuguese{QStringLiteral("Informação"),
                        QStringLiteral("Está disponível uma nova versão.\r\rActualizar agora?"),
                        QStringLiteral("Não há nova versão disponível.\r\rO programa está actualizado.")};
const Texts kEnglish{QStringLiteral("Information"), QStringLiteral("A new version is available.\r\rUpdate now?"),
                     QStringLiteral("No new version is available.\r\rYou already have the latest version.")};

// Searches the top-level widgets because it is called while the window is still being constructed,
// when the test has no pointer to it yet.
bool mainWindowShown()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget *w) { return qobject_cast<TfrmPrimeFactors *>(w) && w->isVisible(); });
}

} // namespace

class UpdateFlowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ReleaseServer> m_release;

    // The window as the program starts it: made with the self-updater, then its start-up
    // update check, which tells in *restart whether the program restarts; not shown.
    std::unique_ptr<TfrmPrimeFactors> newWindow(const UpdateConfig &config, bool *restart = nullptr)
    {
        auto window =
            std::make_unique<TfrmPrimeFactors>(engineWith(Primality::Reference), MainWindowSetup{.updates = selfUpdater(config)});
        const bool atStart = window->checkForUpdatesAtStart();
        if (restart)
            *restart = atStart;
        return window;
    }

    // Clicks the wizard through, once it opens, to the ending: "restart", "exit" or "cancel";
    // `opened` is told while the wizard is up.
    std::unique_ptr<QTimer> driveWizard(const QString &ending, std::function<void()> opened = {})
    {
        auto drive = std::make_unique<QTimer>();
        connect(drive.get(), &QTimer::timeout, this, [ending, opened] {
            // The wizard component exists only inside the window being made: found as the
            // dialog opens.
            auto *wizard = qobject_cast<UpdateWizardDialog *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            if (opened)
                opened();
            if (ending == u"cancel") {
                QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
            } else if (wizard->page() == UpdateWizardDialog::Page::Welcome) {
                QTest::mouseClick(wizard->startButton(), Qt::LeftButton);
            } else if (wizard->page() == UpdateWizardDialog::Page::WhatIsNew) {
                QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
            } else if (wizard->page() == UpdateWizardDialog::Page::Files) {
                QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
            } else if (wizard->page() == UpdateWizardDialog::Page::Finished) {
                QTest::mouseClick(ending == u"restart" ? wizard->restartButton() : wizard->exitButton(), Qt::LeftButton);
            }
        });
        drive->start(10);
        return drive;
    }

    // A window that saves English as its language, as a user's earlier run would have.
    void saveLanguage(const QString &language)
    {
        // Portuguese is what the program uses with nothing saved, so there is nothing to prepare.
        if (language == u"Portuguese")
            return;
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/English.lng", m_folder->filePath("English.lng")));
        RecordingDialogs dialogs;
        // Passing kNewer as the running version makes the published release no news, so this
        // earlier run asks nothing, as the check below confirms.
        auto window = newWindow(m_release->config(kNewer));
        window->ui().ActEnglish->trigger();
        QVERIFY(dialogs.boxes.isEmpty());
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // Points the program at the temporary folder, so that settings and language files are
        // looked for there and not beside the test executable.
        setProgramFolder(m_folder->path());
        m_release = std::make_unique<ReleaseServer>();
        m_release->publish(kNewer, kRelease);
    }
    void cleanup() { m_release.reset(); }

    void startupWithoutServer()
    {
        UpdateConfig config = m_release->config();
        m_release.reset(); // nothing listens there any more
        RecordingDialogs dialogs;
        bool restart = true;
        auto window = newWindow(config, &restart);
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(!restart);
    }

    void startupWithNewerVersionAsksFirst_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("Portuguese") << "Portuguese" << kPortuguese.title << kPortuguese.available;
        QTest::newRow("English saved") << "English" << kEnglish.title << kEnglish.available;
    }
    void startupWithNewerVersionAsksFirst()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        saveLanguage(language);
        m_release->server.clearRequests();
        RecordingDialogs dialogs;
        dialogs.answers << QMessageBox::No;
        bool shownBeforeBox = true;
        dialogs.onShow = [&](const MessageRequest &) { shownBeforeBox = mainWindowShown(); };
        bool restart = true;
        auto window = newWindow(m_release->config(), &restart);

        QCOMPARE(dialogs.boxes.size(), 1);
        const MessageRequest &box = dialogs.boxes.first();
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
        QCOMPARE(box.owner, nullptr);
        QVERIFY(!box.modeless);
        QVERIFY(!shownBeforeBox);
        // Asked once by the start-up check and once more by the command it runs.
        QCOMPARE(m_release->server.requestCount(kInfoPath), 2);
        for (const auto &request : m_release->server.requests())
            QCOMPARE(request.headers.value("user-agent"), QByteArray("TWebUpdate"));
        // No: the window opens as usual and nothing was touched.
        QVERIFY(!restart);
        QCOMPARE(window->activeLanguage(), language == u"English" ? 1 : 3);
        const QStringList left = testkit::snapshot(m_folder->path()).keys();
        QCOMPARE(left, QStringList(language == u"English" ? QStringList{"English.lng", "settings.ini"}
                                                          : QStringList{"settings.ini"}));
    }

    void startupWhereTheSecondAnswerFails()
    {
        // Takes the release away as the second request comes in. The first check has then
        // succeeded and the command it started finds nothing, so the user sees the "no new
        // version" box and not the question. The count already includes the request being handled.
        m_release->server.onRequest = [this](const testkit::HttpServer::Request &request) {
            if (request.path == kInfoPath && m_release->server.requestCount(kInfoPath) == 2)
                m_release->withdraw();
        };
        RecordingDialogs dialogs;
        auto window = newWindow(m_release->config());
        QCOMPARE(dialogs.boxes.size(), 1);
        const MessageRequest &box = dialogs.boxes.first();
        QCOMPARE(box.title, kPortuguese.title);
        QCOMPARE(box.text, kPortuguese.none);
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::Ok);
        QCOMPARE(box.owner, nullptr);
        // The message does not block the window, unlike the question, which waits for an answer.
        QVERIFY(box.modeless);
    }

    // Yes at start-up runs the wizard before the window is shown; how the wizard ends is what
    // the start-up step returns, and only Restart after an install asks for the new version.
    void startupWizardOutcome_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QByteArray>("program");
        QTest::newRow("installed, Restart") << "restart" << true << QByteArray("new program");
        QTest::newRow("installed, Exit") << "exit" << false << QByteArray("new program");
        QTest::newRow("cancelled before the check") << "cancel" << false << QByteArray("old program");
    }
    void startupWizardOutcome()
    {
        QFETCH(QString, ending);
        QFETCH(bool, restart);
        QFETCH(QByteArray, program);
        writeProgramFile(m_folder->path(), QStringLiteral("Orvanta"), "old program", true);
        RecordingDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        bool shownDuringWizard = true;
        const auto drive = driveWizard(ending, [&] { shownDuringWizard = mainWindowShown(); });
        bool atStart = !restart;
        auto window = newWindow(m_release->config(), &atStart);
        drive->stop();
        QCOMPARE(atStart, restart);
        QVERIFY(!shownDuringWizard);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->restartRequested());
        QCOMPARE(testkit::readAll(m_folder->filePath("Orvanta")), program);
    }

    // The start-up check and the question the Updates command asks again share one budget:
    // each check alone fits in it, both together do not, so the second one fails.
    void startupChecksShareOneBudget()
    {
        // A second and a half of room either way, for a loaded machine.
        m_release->dripSignature(3000);
        UpdateConfig config = m_release->config();
        config.checkMs = 4500;
        RecordingDialogs dialogs;
        QElapsedTimer clock;
        clock.start();
        auto window = newWindow(config);
        QVERIFY2(clock.elapsed() < config.checkMs + qMax(1500, config.checkMs), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_release->server.requestCount(kInfoPath), 2);
        QCOMPARE(m_release->server.requestCount(kInfoPath + QStringLiteral(".sig")), 2);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text, kPortuguese.none);
    }

    // What the start-up sequence left of its budget is not carried into a later check.
    void updatesCommandHasABudgetOfItsOwn()
    {
        m_release->withdraw();
        UpdateConfig config = m_release->config();
        config.checkMs = 500;
        RecordingDialogs dialogs;
        auto window = newWindow(config);
        QVERIFY(dialogs.boxes.isEmpty());
        // Waits 700 ms, longer than the 500 ms budget, so that a deadline left over from the start
        // would have passed by now and would make the command's check fail.
        QTest::qWait(config.checkMs + 200);

        m_release->publish(kNewer, kRelease);
        dialogs.answers << QMessageBox::No;
        window->ui().ActUpdates->trigger();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text, kPortuguese.available);
    }

    // The window keeps painting while the check waits for a slow server.
    void windowRepaintsDuringTheCheck()
    {
        // Withdrawn for the start, so that no question comes before the window is up; the release
        // is published again once the window is exposed.
        m_release->withdraw();
        RecordingDialogs dialogs;
        auto window = newWindow(m_release->config());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        m_release->publish(kNewer, kRelease);
        m_release->dripSignature(1000);

        PaintCounter counter;
        window->installEventFilter(&counter);
        QTimer invalidate;
        // Asks for a repaint every 50 ms. Over a check of about one second that makes some 20
        // requests, of which at least 5 must be painted before the box opens.
        connect(&invalidate, &QTimer::timeout, window.get(), qOverload<>(&QWidget::update));
        invalidate.start(50);
        // A value below the limit, so the test fails if no box is shown.
        int paintsBeforeTheBox = -1;
        // Notes the count at the moment the box appears, so later paints do not help.
        dialogs.onShow = [&](const MessageRequest &) { paintsBeforeTheBox = counter.paints; };
        dialogs.answers << QMessageBox::No;
        window->ui().ActUpdates->trigger();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text, kPortuguese.available);
        QVERIFY2(paintsBeforeTheBox >= 5, qPrintable(QString::number(paintsBeforeTheBox)));
    }

    void startupWithoutKeyAsksNobody()
    {
        UpdateConfig config = m_release->config();
        config.publicKey.clear();
        RecordingDialogs dialogs;
        auto window = newWindow(config);
        window->ui().ActUpdates->trigger();
        QCOMPARE(m_release->server.requests().size(), 0);
        // Not "up to date": it cannot tell.
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().title, kPortuguese.title);
        QCOMPARE(dialogs.boxes.first().text,
                 QStringLiteral("Esta cópia do Orvanta foi compilada sem a chave de actualização do fabricante, pelo "
                                "que não pode procurar novas versões."));
    }

    // A release numbered above the program it holds (only a language file changed, say), once
    // installed, is asked about neither at start-up nor from the Updates command.
    void releaseInPlaceIsNotOffered()
    {
        // Puts the released files into the folder, so nothing differs although the release has the
        // higher number.
        for (const auto &[name, content] : kRelease)
            writeProgramFile(m_folder->path(), name, content, name == u"Orvanta");
        RecordingDialogs dialogs;
        auto window = newWindow(m_release->config());
        QVERIFY(dialogs.boxes.isEmpty());
        window->ui().ActUpdates->trigger();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text, kPortuguese.none);
    }

    // An update the user cannot install into the program folder is never offered: the start
    // asks the server and shows nothing, the Updates command says why. A folder that can take
    // it is asked about as before. Each start runs in a child, as the user nobody where the
    // folder's rights must apply, with a server of its own; nothing in the folder changes.
    void updateThatCannotBeInstalledIsNotOffered_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder the user may write: asked") << "writable" << false << "";
        // The system's reason is Qt's text, in the box's language.
        QTest::newRow("folder the user may not write")
            << "read-only" << true << QStringLiteral("Permissão negada");
        QTest::newRow("lock file the user may not read")
            << "unreadable lock" << true << UpdateInstaller::kLockName + ": " + QStringLiteral("Permissão negada");
        QTest::newRow("lock file that is a folder")
            << "lock is a folder" << false
            << "the lock file " + UpdateInstaller::kLockName + " is not a regular file";
    }
    void updateThatCannotBeInstalledIsNotOffered()
    {
        QFETCH(QString, folder);
        QFETCH(bool, asNobody);
        QFETCH(QString, reason);
        // An earlier run's settings, so that the start saves nothing.
        {
            RecordingDialogs dialogs;
            newWindow(m_release->config(kNewer));
        }
        const QString lock = m_folder->filePath(UpdateInstaller::kLockName);
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                         | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        if (folder == u"read-only") {
            QVERIFY(QFile::setPermissions(m_folder->path(), all & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
        } else if (folder == u"unreadable lock") {
            QVERIFY(testkit::writeFile(lock, {}));
            QVERIFY(QFile::setPermissions(lock, {}));
            QVERIFY(QFile::setPermissions(m_folder->path(), all));
        } else if (folder == u"lock is a folder") {
            QVERIFY(QDir().mkdir(lock));
        }
        QStringList lines;
        const int result = testkit::linesFromChild(
            [&] {
                ReleaseServer release;
                release.publish(kNewer, kRelease);
                const testkit::Snapshot before = testkit::snapshot(m_folder->path());
                RecordingDialogs dialogs;
                dialogs.answers << QMessageBox::No << QMessageBox::No;
                QStringList seen;
                auto window = newWindow(release.config());
                for (const MessageRequest &box : std::as_const(dialogs.boxes))
                    seen << "at start: " + boxLine(box);
                seen << QStringLiteral("asked %1 times at start").arg(release.server.requestCount(kInfoPath));
                dialogs.boxes.clear();
                window->ui().ActUpdates->trigger();
                for (const MessageRequest &box : std::as_const(dialogs.boxes))
                    seen << QStringLiteral("Updates command: %1%2").arg(boxLine(box), box.modeless ? " (modeless)" : "");
                seen << (testkit::snapshot(m_folder->path()) == before ? QStringLiteral("folder unchanged")
                                                                       : QStringLiteral("folder changed"));
                return seen;
            },
            asNobody, &lines);
        QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (result == testkit::kCannotDropRights)
            QSKIP("running as root and cannot become the user nobody, so the folder's rights cannot be tested");
        QCOMPARE(result, 0);
        const QString question = boxLine({nullptr, kPortuguese.title, kPortuguese.available, QMessageBox::Question});
        if (reason.isEmpty()) {
            QCOMPARE(lines, (QStringList{"at start: " + question, "asked 2 times at start",
                                         "Updates command: " + question, "folder unchanged"}));
            return;
        }
        // In the language of the program's own texts, the built-in Portuguese here.
        const QString why =
            QStringLiteral("Está disponível uma nova versão, mas não pode ser instalada: não é possível escrever na "
                           "pasta do programa %1 (%2). Peça a quem instalou o programa que o actualize.")
                .arg(QDir::toNativeSeparators(m_folder->path()), reason);
        const QString box = boxLine({nullptr, kPortuguese.title, why, QMessageBox::Information});
        QCOMPARE(lines, (QStringList{"asked 1 times at start", "Updates command: " + box + " (modeless)",
                                     "folder unchanged"}));
    }

    // The real box: the texts' carriage returns break lines, and the window stays usable
    // while the box is open, unlike under the question box.
    void noUpdateBoxLeavesTheWindowUsable()
    {
        // Publishes the version that is already running, so the command ends in the "no new
        // version" box.
        m_release->publish(kRunning, kRelease);
        auto window = newWindow(m_release->config());
        window->show();
        // The window must be active for the typed keys to reach the number field.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QString shownText;
        // Starts as true, so a poll that never finds the box fails the test.
        bool modal = true;
        QString typed;
        // The check runs first; the box comes when it is done.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QMessageBox *box = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    box = b;
            if (!box)
                return;
            // Stopped first, so that events handled during the typing below cannot enter this
            // function again.
            poll.stop();
            shownText = box->text();
            modal = QApplication::activeModalWidget() != nullptr;
            window->ui().edtNumber->setFocus();
            // Sent to the native window and not straight to the field, so that a modal box would
            // block them as it blocks a user's keys.
            for (Qt::Key key : {Qt::Key_4, Qt::Key_2})
                QTest::keyClick(window->windowHandle(), key);
            typed = window->ui().edtNumber->text();
            // Closes the box, so that it does not outlast the test.
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        window->ui().ActUpdates->trigger();
        QCOMPARE(shownText, QStringLiteral("Não há nova versão disponível.\n\nO programa está actualizado."));
        QVERIFY(!modal);
        QCOMPARE(typed, QStringLiteral("42"));
    }

    // The Updates command never calls a failed check "up to date": it says that the server
    // could not be asked, or that its answer was refused, and why.
    void updatesCommandSaysWhyTheCheckFailed_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing listens") << "gone" << false;
        QTest::newRow("information withdrawn") << "withdrawn" << false;
        QTest::newRow("signature forged") << "forged" << true;
    }
    void updatesCommandSaysWhyTheCheckFailed()
    {
        QFETCH(QString, server);
        QFETCH(bool, refused);
        m_release->withdraw();
        RecordingDialogs dialogs;
        auto window = newWindow(m_release->config());
        QVERIFY(dialogs.boxes.isEmpty());
        if (server == u"gone") {
            m_release.reset();
        } else if (server == u"forged") {
            m_release->publish(kNewer, kRelease);
            const QString path = kInfoPath + QStringLiteral(".sig");
            m_release->server.setRoute(path, QByteArray(m_release->server.route(path).body.size(), 'x'));
        }
        window->ui().ActUpdates->trigger();
        QCOMPARE(dialogs.boxes.size(), 1);
        const MessageRequest &box = dialogs.boxes.first();
        const TWebUpdate *update = window->findChild<TWebUpdate *>(QStringLiteral("WebUpdate1"));
        const QString why = update->lastFailure();
        QVERIFY(!why.isEmpty());
        QCOMPARE(update->lastAnswerRefused(), refused);
        QCOMPARE(box.title, QStringLiteral("Atenção"));
        QVERIFY2(box.text.contains(why) && box.text != kPortuguese.none, qPrintable(box.text));
        QVERIFY2(box.text.contains(refused ? QStringLiteral("recusada") : QStringLiteral("Não foi possível consultar")),
                 qPrintable(box.text));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY(box.modeless);
    }

    // Restart after an update from the Updates command writes the session's history first, as
    // Close does; one that cannot be written is shown, and the restart follows its box.
    void updateRestartKeepsTheHistory_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("history written") << true;
        QTest::newRow("history cannot be written") << false;
    }
    void updateRestartKeepsTheHistory()
    {
        QFETCH(bool, writable);
        writeProgramFile(m_folder->path(), QStringLiteral("Orvanta"), "old program", true);
        m_release->withdraw();
        RecordingDialogs dialogs;
        auto window = newWindow(m_release->config());
        window->show();
        const QString history = writable ? m_folder->filePath("Historical.txt") : m_folder->filePath("gone/Historical.txt");
        window->setHistoryFileName(history);
        window->ui().edtNumber->setText(QStringLiteral("12"));
        window->ui().ActFactorPrimes->trigger();

        m_release->publish(kNewer, kRelease);
        dialogs.answers << QMessageBox::Yes;
        bool restartWaitedForTheBox = true;
        dialogs.onShow = [&](const MessageRequest &box) {
            if (box.title == u"Orvanta")
                restartWaitedForTheBox = window->isVisible() && !window->restartRequested();
        };
        const auto drive = driveWizard(QStringLiteral("restart"));
        window->ui().ActUpdates->trigger();
        drive->stop();
        QVERIFY(window->restartRequested());
        QVERIFY(!window->isVisible());
        QCOMPARE(testkit::readAll(m_folder->filePath("Orvanta")), QByteArray("new program"));
        if (writable) {
            QCOMPARE(dialogs.boxes.size(), 1);
            QVERIFY2(testkit::readAll(history).contains("\"2 x 2 x 3\""), testkit::readAll(history).constData());
        } else {
            QCOMPARE(dialogs.boxes.size(), 2);
            QCOMPARE(dialogs.boxes.last().title, QStringLiteral("Orvanta"));
            QCOMPARE(dialogs.boxes.last().icon, QMessageBox::Critical);
            QVERIFY(restartWaitedForTheBox);
        }
    }

    void updatesCommandRunsTheWizardOnYes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Portuguese") << "Portuguese" << kPortuguese.available;
        QTest::newRow("English") << "English" << kEnglish.available;
    }
    void updatesCommandRunsTheWizardOnYes()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        saveLanguage(language);
        m_release->withdraw();
        RecordingDialogs dialogs;
        auto window = newWindow(m_release->config());
        QVERIFY(dialogs.boxes.isEmpty());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        m_release->publish(kNewer, kRelease);
        dialogs.answers << QMessageBox::Yes;
        QString caption, startText;
        connect(window->findChild<TWebUpdateWizard *>(QStringLiteral("WebUpdateWizard1")), &TWebUpdateWizard::wizardShown, this, [&](UpdateWizardDialog *wizard) {
            caption = wizard->windowTitle();
            startText = wizard->startButton()->text();
            QTimer::singleShot(0, wizard, &QDialog::reject);
        });
        window->ui().ActUpdates->trigger();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text, text);
        QCOMPARE(dialogs.boxes.first().owner, window.get());
        QCOMPARE(caption, QStringLiteral("Verificar actualizações"));
        QCOMPARE(startText, QStringLiteral("Start"));
        QVERIFY(!window->restartRequested());
        QVERIFY(window->isVisible());
    }
};

// The wizard, the boxes and the typing need a full widget application, unlike the download tests,
// which run without one.
ORVANTA_TEST_MAIN(UpdateFlowsTest)
#include "tst_updateflows.moc"
