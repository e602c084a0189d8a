// The update wizard driven through its buttons against a loopback server: a good release is
// installed with its modes, and a bad download, a full disk, a cancel, a busy folder or a
// failed check shows why and leaves the program folder byte for byte as it was.
#include "testkit/core/releasefixture.h"
#include "wizard/updatewizard.h"
#include "update/webupdate.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace releasefixture;
using Page = UpdateWizardDialog::Page;

namespace {

// isVisibleTo() asks whether the button would show if its window were shown. It is false when the
// button itself, or a page between it and the window, is hidden, whatever the state of the window.
bool isVisibleButton(const QPushButton *button)
{
    return button->isVisibleTo(button->window());
}

} // namespace

// The fixture base supplies the release server, the program folder, the log and the update object.
// The tests click the wizard's buttons and then compare the folder with known contents or an
// earlier snapshot. QObject has to stay the first base, since moc requires it.
class UpdateWizardTest : public QObject, public ReleaseFolderFixture
{
    Q_OBJECT

    std::unique_ptr<UpdateWizardDialog> newWizard()
    {
        // The wizard works on the fixture's update object. Each test holds its wizard in a local,
        // so it is destroyed before cleanup() runs closeRelease().
        auto wizard = std::make_unique<UpdateWizardDialog>(*m_update);
        // Half a second keeps a dead download from holding up the run. Tests that call
        // dripLibrary() raise this to 10000 ms after newWizard() returns.
        wizard->setDownloadStallMs(500);
        wizard->show();
        return wizard;
    }

    // Start, Next: the files page of a fresh check.
    void goToFiles(UpdateWizardDialog &wizard)
    {
        // No wait is needed between the clicks, because the check has ended and the page has
        // changed by the time mouseClick() returns. A failed QCOMPARE here leaves only this
        // helper, and the calling test runs on to its own checks.
        QTest::mouseClick(wizard.startButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), Page::WhatIsNew);
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), Page::Files);
    }

private slots:
    // Qt Test calls init() and cleanup() around every test function and every data row, so each
    // starts from a newly opened release.
    void init() { openRelease(); }
    void cleanup() { closeRelease(); }

    void goodReleaseIsInstalled()
    {
        auto wizard = newWizard();
        QCOMPARE(wizard->page(), Page::Welcome);
        QVERIFY(isVisibleButton(wizard->startButton()));
        QTest::mouseClick(wizard->startButton(), Qt::LeftButton);
        QCOMPARE(wizard->page(), Page::WhatIsNew);
        QVERIFY2(wizard->whatIsNewText().contains(u"Version: 1.0.0.2"), qPrintable(wizard->whatIsNewText()));
        QVERIFY(wizard->whatIsNewText().contains(u"Faster listing.\nSmaller."));

        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        // Only the files that differ are offered, each checked.
        QCOMPARE(wizard->fileList()->count(), 2);
        // The name is what stands before the first space of a row's text. English.lng is in the
        // folder too but does not differ, so it must not appear. The order matters as well:
        // uncheckedFileIsLeftAlone() relies on Kestrilon.dll being row 1.
        QStringList offered;
        for (int row = 0; row < wizard->fileList()->count(); ++row) {
            offered << wizard->fileList()->item(row)->text().section(u' ', 0, 0);
            QCOMPARE(wizard->fileList()->item(row)->checkState(), Qt::Checked);
        }
        QCOMPARE(offered, (QStringList{"Orvanta", "Kestrilon.dll"}));

        QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
        // The download needs the event loop, so this polls while events are processed, for up to
        // Qt Test's default of five seconds.
        QTRY_COMPARE(wizard->page(), Page::Finished);
        QVERIFY2(wizard->statusText().startsWith(u"The update was installed."), qPrintable(wizard->statusText()));
        QCOMPARE(wizard->totalProgress()->value(), wizard->totalProgress()->maximum());

        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Orvanta")), kNewProgram);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Kestrilon.dll")), kNewLibrary);
        // The program must come out executable and the library must not, so the modes are checked
        // apart from the contents.
        QVERIFY(QFileInfo(QDir(folder()).filePath("Orvanta")).isExecutable());
        QVERIFY(!QFileInfo(QDir(folder()).filePath("Kestrilon.dll")).isExecutable());
        // Exactly these three names may remain; a leftover download or backup file in the folder
        // would fail here.
        QCOMPARE(testkit::snapshot(folder()).keys(), (QStringList{"English.lng", "Kestrilon.dll", "Orvanta"}));

        QVERIFY(isVisibleButton(wizard->restartButton()));
        QVERIFY(!isVisibleButton(wizard->cancelButton()));
        // Restart closes the dialog and leaves the choice in outcome() for the caller to read.
        QTest::mouseClick(wizard->restartButton(), Qt::LeftButton);
        QCOMPARE(wizard->outcome(), UpdateOutcome::Restart);
        QVERIFY(!wizard->isVisible());
    }

    // The wizard's lines tell of a release and of failures from a server: on every page each
    // of them takes its text as plain text, never as markup.
    void everyPageShowsPlainText()
    {
        auto wizard = newWizard();
        QStringList notPlain;
        // Collects offenders instead of stopping at the first, so one failure lists them all with
        // their page. findChildren() also returns labels on hidden pages; looking again after each
        // step catches a label created or changed on the way.
        const auto look = [&] {
            for (const QLabel *label : wizard->findChildren<QLabel *>())
                if (label->textFormat() != Qt::PlainText)
                    notPlain << QStringLiteral("page %1: %2").arg(int(wizard->page())).arg(label->text());
        };
        look();
        QTest::mouseClick(wizard->startButton(), Qt::LeftButton);
        QCOMPARE(wizard->page(), Page::WhatIsNew);
        look();
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        QCOMPARE(wizard->page(), Page::Files);
        look();
        QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
        QTRY_COMPARE(wizard->page(), Page::Finished);
        look();
        // With no labels found, the list of offenders would be empty and the test would pass
        // without checking anything.
        QVERIFY(wizard->findChildren<QLabel *>().size() >= 5);
        QCOMPARE(notPlain, QStringList());
    }

    void uncheckedFileIsLeftAlone()
    {
        auto wizard = newWizard();
        goToFiles(*wizard);
        wizard->fileList()->item(1)->setCheckState(Qt::Unchecked); // Kestrilon.dll
        QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
        QTRY_COMPARE(wizard->page(), Page::Finished);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Orvanta")), kNewProgram);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Kestrilon.dll")), kOldLibrary);

        // Nothing checked: nothing to get.
        auto again = newWizard();
        m_release->publish(kNewer, kRelease);
        // The first half installed the new program and left the old library. Putting the old
        // program back makes both files differ again before the second wizard's check, which runs
        // only when Start is clicked.
        writeProgramFile(folder(), QStringLiteral("Orvanta"), kOldProgram, true);
        goToFiles(*again);
        for (int row = 0; row < again->fileList()->count(); ++row)
            again->fileList()->item(row)->setCheckState(Qt::Unchecked);
        QVERIFY(!again->getUpdateButton()->isEnabled());
    }

    // A failed download (each way it fails is in tst_releaseinstall) ends on the last page
    // with the headline and the reason, Exit and no Restart; nothing is installed.
    void failedDownloadIsShown()
    {
        testkit::HttpServer::Route missing;
        missing.status = 404;
        // Only the library's route fails. The program can still be fetched, but the unchanged
        // snapshot below shows that it is not installed without the library.
        m_release->server.setRoute(QStringLiteral("/wuOrvanta/Kestrilon.dll"), missing);
        const auto before = testkit::snapshot(folder());
        auto wizard = newWizard();
        goToFiles(*wizard);
        QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(wizard->page(), Page::Finished, 15000);
        QVERIFY2(wizard->statusText().startsWith(u"Failed to download updates\nKestrilon.dll: "),
                 qPrintable(wizard->statusText()));
        QVERIFY2(wizard->statusText().contains(u"404"), qPrintable(wizard->statusText()));
        QVERIFY(!isVisibleButton(wizard->restartButton()));
        QVERIFY(isVisibleButton(wizard->exitButton()));
        QCOMPARE(testkit::snapshot(folder()), before);
        QVERIFY(log().contains(u"Failed to download updates"));
    }

    void fullDiskKeepsTheReason_data() { addFullDiskRows(); }

    // The disk fills while a download is written: the wizard and the log keep the system's
    // reason, and the folder is as it was.
    void fullDiskKeepsTheReason()
    {
        const int limitBytes = publishFullDiskRow();
        const auto before = testkit::snapshot(folder());
        auto wizard = newWizard();
        goToFiles(*wizard);
        {
            // The limit lives only as long as this block. The check is already over when it
            // starts, so it bears on the download alone, and the comparisons below run without it.
            const testkit::FileSizeLimit limit(limitBytes);
            QVERIFY(limit.isActive());
            QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(wizard->page(), Page::Finished, 15000);
        }
        const QString reason = fullDiskReason();
        // The whole text is compared, so nothing may be added to the reason. The wizard puts it on
        // a new line, while the log joins it to the headline with a colon.
        QCOMPARE(wizard->statusText(), QStringLiteral("Failed to download updates\n") + reason);
        QVERIFY2(log().contains(QStringLiteral("Failed to download updates: ") + reason), qPrintable(log()));
        QCOMPARE(testkit::snapshot(folder()), before);
    }

    void cancelDuringDownloadChangesNothing()
    {
        dripLibrary();
        const auto before = testkit::snapshot(folder());
        auto wizard = newWizard();
        wizard->setDownloadStallMs(10000);
        goToFiles(*wizard);
        QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
        // Waits for the first bytes to show, but also stops if the page changes. A download that
        // ended early is then reported at once by the next line, with the page it reached, instead
        // of as a timeout.
        QTRY_VERIFY(wizard->fileProgress()->value() > 0 || wizard->page() != Page::Download);
        QCOMPARE(wizard->page(), Page::Download);
        QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
        QVERIFY(!wizard->isVisible());
        QCOMPARE(testkit::snapshot(folder()), before);
        QVERIFY(log().contains(u"Download cancelled"));
    }

    // A second wizard on the folder while the first downloads: it installs nothing, says why,
    // and the first still installs.
    void secondWizardWaitsForTheFirst()
    {
        dripLibrary();
        auto first = newWizard();
        first->setDownloadStallMs(10000);
        goToFiles(*first);
        QTest::mouseClick(first->getUpdateButton(), Qt::LeftButton);
        QCOMPARE(first->page(), Page::Download);

        auto second = newWizard();
        goToFiles(*second);
        // Taken while the first download is under way, so whatever the first wizard has put in the
        // folder by now counts as given, and only a change made by the second would show.
        const auto during = testkit::snapshot(folder());
        QTest::mouseClick(second->getUpdateButton(), Qt::LeftButton);
        // Compared without waiting: the refusal comes within the click itself, before any download
        // starts.
        QCOMPARE(second->page(), Page::Finished);
        QCOMPARE(second->statusText(), QStringLiteral("Failed to download updates\n") + UpdateInstaller::kFolderBusy);
        QVERIFY(!isVisibleButton(second->restartButton()));
        QVERIFY(log().contains(UpdateInstaller::kFolderBusy));
        QCOMPARE(testkit::snapshot(folder()), during);
        // Destroying the refused wizard must not disturb the first one, which still has to finish
        // its download and install.
        second.reset();

        QTRY_COMPARE_WITH_TIMEOUT(first->page(), Page::Finished, 15000);
        QVERIFY2(first->statusText().startsWith(u"The update was installed."), qPrintable(first->statusText()));
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Orvanta")), kNewProgram);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Kestrilon.dll")), kNewLibrary);
        QCOMPARE(testkit::snapshot(folder()).keys(), (QStringList{"English.lng", "Kestrilon.dll", "Orvanta"}));
    }

    // Both rows expect the same result: a server without release information is reported as having
    // no new version, not as a failure, and Start leads straight to the last page.
    void checkWithoutNewerVersion_data()
    {
        QTest::addColumn<bool>("withdrawn");
        QTest::newRow("same version") << false;
        QTest::newRow("no information on the server") << true;
    }
    void checkWithoutNewerVersion()
    {
        QFETCH(bool, withdrawn);
        if (withdrawn)
            m_release->withdraw();
        else
            m_release->publish(kRunning, kRelease);
        const auto before = testkit::snapshot(folder());
        auto wizard = newWizard();
        QTest::mouseClick(wizard->startButton(), Qt::LeftButton);
        QCOMPARE(wizard->page(), Page::Finished);
        QCOMPARE(wizard->statusText(), QStringLiteral("No new version is available."));
        QVERIFY(isVisibleButton(wizard->exitButton()));
        QVERIFY(!isVisibleButton(wizard->restartButton()));
        QCOMPARE(testkit::snapshot(folder()), before);
    }

    // The component: caption, font and English texts, InitPath, and the restart it reports.
    void executeShowsTheWizard()
    {
        TWebUpdateWizard component;
        component.WebUpdate = m_update.get();
        component.Caption = QStringLiteral("Verificar actualizações");
        component.Font = wizardFont();
        const QString startDir = QDir::currentPath();
        // Starting from another directory makes the move to the program's own directory visible.
        // The working directory belongs to the whole process, so it is put back after Execute().
        QVERIFY(QDir::setCurrent(folder()));

        QString caption, current;
        QStringList labels;
        QFont font;
        QStringList buttons;
        // Execute() returns only once the wizard is closed, so its looks and the current directory
        // are copied here, while it is on screen.
        connect(&component, &TWebUpdateWizard::wizardShown, this, [&](UpdateWizardDialog *wizard) {
            caption = wizard->windowTitle();
            font = wizard->font();
            for (const QLabel *label : wizard->findChildren<QLabel *>())
                labels << label->text();
            for (QPushButton *b : {wizard->startButton(), wizard->nextButton(), wizard->getUpdateButton(),
                                   wizard->restartButton(), wizard->cancelButton(), wizard->exitButton()})
                buttons << b->text();
            current = QDir::currentPath();
            // The clicks are put off until wizardShown has returned and the event loop runs. The
            // last one, Restart, closes the dialog and so lets Execute() return. With the wizard
            // as context, the call is dropped if the wizard is gone first.
            QTimer::singleShot(0, wizard, [wizard] {
                QTest::mouseClick(wizard->startButton(), Qt::LeftButton);
                QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
                QTest::mouseClick(wizard->getUpdateButton(), Qt::LeftButton);
                QTRY_COMPARE(wizard->page(), Page::Finished);
                QTest::mouseClick(wizard->restartButton(), Qt::LeftButton);
            });
        });
        const UpdateOutcome outcome = component.Execute(true);
        QDir::setCurrent(startDir);

        QCOMPARE(caption, QStringLiteral("Verificar actualizações"));
        QVERIFY(font.bold());
        QCOMPARE(font.pixelSize(), 12);
        QVERIFY(labels.contains(QStringLiteral("Press start to start checking for available application updates ...")));
        // The texts come in the order of the list in the handler above, not in their order on
        // screen.
        QCOMPARE(buttons, (QStringList{"Start", "Next", "Get update", "Restart", "Cancel", "Exit"}));
        QCOMPARE(current, QCoreApplication::applicationDirPath());
        QCOMPARE(outcome, UpdateOutcome::Restart);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Orvanta")), kNewProgram);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(UpdateWizardTest)
#include "tst_updatewizard.moc"
