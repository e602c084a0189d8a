// The download, verification and installation of a checked release, driven without a window
// against a loopback server: a good release is installed with its progress reported, and
// every bad download, a full disk, a cancel or a folder another instance holds leaves the
// program folder byte for byte as it was.
#include "testkit/core/releasefixture.h"
#include "update/releaseinstall.h"
#include "update/webupdate.h"

#include <QSignalSpy>
#include <QTest>

using namespace releasefixture;

// Drives the update chain against the fixture's server and program folder, both opened anew for
// each test. A test may first spoil or slow the library's route; newInstall() then checks the
// release and picks the files, and start() begins the chain. Downloads go on in the event loop, so
// the tests wait with the QTRY macros, while an empty file list or a busy folder is settled before
// start() returns. Outcomes are read from the signals, the log and snapshots of the program
// folder.
class ReleaseInstallTest : public QObject, public ReleaseFolderFixture
{
    Q_OBJECT

    // A fresh check, then the chain on the files that differ; false when the check fails.
    std::unique_ptr<ReleaseInstall> newInstall(QList<UpdateFile> *files)
    {
        // The check has to come first, because lastInfo() below supplies the release's file list.
        // Callers must test the result for null before they use it.
        if (!m_update->NewVersionAvailable(false))
            return nullptr;
        auto download = std::make_unique<ReleaseInstall>(*m_update);
        // Half a second without data ends a download, which keeps the silent server row short.
        // Tests that need a slow transfer to survive raise this before start().
        download->setStallMs(500);
        *files = download->filesToUpdate(m_update->lastInfo().files);
        return download;
    }

private slots:
    // Qt Test calls this pair around every test function and every data row, so a changed route or
    // an installed file never reaches the next row. A test's local chain is destroyed before
    // cleanup() runs.
    void init() { openRelease(); }
    void cleanup() { closeRelease(); }

    void goodReleaseIsInstalled()
    {
        QList<UpdateFile> files;
        auto download = newInstall(&files);
        QVERIFY(download);
        QCOMPARE(files.size(), 2); // the language file is already up to date
        // All the signals write to one list, which checks their order relative to each other.
        // Including failed() puts the reason into the comparison output when the install goes
        // wrong.
        QStringList steps;
        connect(download.get(), &ReleaseInstall::started, this, [&] { steps << "started"; });
        connect(download.get(), &ReleaseInstall::fileStarted, this,
                [&](int index, int count, const QString &name, qint64) {
                    // The signal counts files from 0, so index 0 of 2 is noted as "file 1 of 2".
                    steps << QStringLiteral("file %1 of %2: %3").arg(index + 1).arg(count).arg(name);
                });
        connect(download.get(), &ReleaseInstall::installing, this, [&] { steps << "installing"; });
        connect(download.get(), &ReleaseInstall::installed, this, [&] { steps << "installed"; });
        connect(download.get(), &ReleaseInstall::failed, this,
                [&](const QString &headline, const QString &reason) { steps << headline + QStringLiteral(": ") + reason; });
        QSignalSpy progress(download.get(), &ReleaseInstall::progress);

        download->start(files);
        QVERIFY(download->isDownloading());
        // No events run between this wait and the comparison below, so installed() must already
        // have been emitted when isDownloading() is seen to be false.
        QTRY_VERIFY(!download->isDownloading());
        QCOMPARE(steps, (QStringList{"started", "file 1 of 2: Orvanta", "file 2 of 2: Kestrilon.dll", "installing",
                                     "installed"}));
        QVERIFY(!download->isDownloading());
        const qint64 total = kNewProgram.size() + kNewLibrary.size();
        QVERIFY(!progress.isEmpty());
        // The last report has the second file and the whole download complete. With a program of
        // 10 bytes and a library of 5 it would read 5, 5, 15, 15.
        QCOMPARE(progress.last(), (QVariantList{qint64(kNewLibrary.size()), qint64(kNewLibrary.size()), total, total}));

        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Orvanta")), kNewProgram);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Kestrilon.dll")), kNewLibrary);
        // A newly written file does not get the execute permission by itself; without it the
        // updated program could not be started.
        QVERIFY(QFileInfo(QDir(folder()).filePath("Orvanta")).isExecutable());
        // The exact list also shows that no staging or backup entry is left in the snapshot.
        QCOMPARE(testkit::snapshot(folder()).keys(), (QStringList{"English.lng", "Kestrilon.dll", "Orvanta"}));
        QVERIFY(log().contains(u"Update installed"));
    }

    // Nothing to fetch ends as every other start does, with installed(): the release is
    // already in place, and the folder is neither staged nor locked.
    void nothingToFetchIsInstalled()
    {
        QList<UpdateFile> files;
        auto download = newInstall(&files);
        QVERIFY(download);
        QSignalSpy started(download.get(), &ReleaseInstall::started);
        QSignalSpy installed(download.get(), &ReleaseInstall::installed);
        QSignalSpy failed(download.get(), &ReleaseInstall::failed);
        // Taken after the check, so the comparison covers what start() does and nothing else.
        const auto before = testkit::snapshot(folder());
        // The list from newInstall() is ignored on purpose: an empty one is what a caller passes
        // when no file differs.
        download->start({});
        QCOMPARE(installed.size(), 1); // before start() returned
        QCOMPARE(started.size(), 0);
        QCOMPARE(failed.size(), 0);
        QVERIFY(!download->isDownloading());
        QCOMPARE(testkit::snapshot(folder()), before);
        QVERIFY(log().contains(u"Update installed"));
    }

    // Each way a release file can come wrong; nothing is installed and nothing is left.
    void badDownloadChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one byte changed") << "flip" << "does not match";
        QTest::newRow("longer than announced") << "longer" << "";
        QTest::newRow("shorter than announced") << "shorter" << "";
        QTest::newRow("length header lies long") << "says shorter" << "";
        QTest::newRow("connection cut early") << "cut" << "";
        QTest::newRow("missing on the server") << "404" << "404";
        QTest::newRow("server stops sending") << "drip" << "";
        QTest::newRow("redirect to another server") << "redirect" << "";
    }
    void badDownloadChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        // This second server does offer the library, so a redirect that was followed would
        // succeed. The request count at the end shows that it was not even contacted.
        testkit::HttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setRoute(QStringLiteral("/Kestrilon.dll"), kNewLibrary);

        // Only the library is spoiled. The program comes before it in the download order and
        // arrives intact, so the failure strikes when one good file has already been fetched.
        const QString path = QStringLiteral("/wuOrvanta/Kestrilon.dll");
        testkit::HttpServer::Route route;
        route.body = kNewLibrary;
        // Flipping the lowest bit of the fourth byte keeps the length, so only a check of the
        // content can notice it. The next two faults change the length by one byte, up or down.
        if (fault == u"flip")
            route.body[3] = char(route.body[3] ^ 0x01);
        else if (fault == u"longer")
            route.body += 'x';
        else if (fault == u"shorter")
            route.body.chop(1);
        else if (fault == u"says shorter")
            route.behaviour = testkit::HttpServer::Behaviour::LongerThanSaid;
        else if (fault == u"cut")
            route.behaviour = testkit::HttpServer::Behaviour::ShorterThanSaid;
        else if (fault == u"404")
            route.status = 404;
        else if (fault == u"drip")
            route = {200, kNewLibrary, testkit::HttpServer::Behaviour::Drip, {}, 2000};
        else if (fault == u"redirect")
            route = {302, {}, testkit::HttpServer::Behaviour::Redirect, elsewhere.url("/Kestrilon.dll")};
        // Only the file's route changes; the release information still describes the good library,
        // which is what makes the served bytes wrong.
        m_release->server.setRoute(path, route);

        const auto before = testkit::snapshot(folder());
        QList<UpdateFile> files;
        auto download = newInstall(&files);
        QVERIFY(download);
        QSignalSpy failed(download.get(), &ReleaseInstall::failed);
        QSignalSpy installing(download.get(), &ReleaseInstall::installing);
        download->start(files);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
        QCOMPARE(failed.first().at(0).toString(), ReleaseInstall::kDownloadFailed);
        const QString why = failed.first().at(1).toString();
        // The reason starts with the name of the file that failed, so the user and the log can
        // tell which one it was.
        QVERIFY2(why.startsWith(u"Kestrilon.dll: "), qPrintable(why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        // The swap must not begin while any file is bad, even though the program itself was
        // downloaded correctly.
        QCOMPARE(installing.size(), 0);
        QVERIFY(!download->isDownloading());
        QCOMPARE(testkit::snapshot(folder()), before);
        QVERIFY(log().contains(QStringLiteral("Failed to download updates: ") + why));
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void fullDiskKeepsTheReason_data() { addFullDiskRows(); }

    // The disk fills while a download is written: the outcome and the log keep the system's
    // reason, and the folder is as it was.
    void fullDiskKeepsTheReason()
    {
        // Fetches the row that addFullDiskRows() made and returns its size limit, which takes the
        // place of a disk that is really full.
        const int limitBytes = publishFullDiskRow();
        const auto before = testkit::snapshot(folder());
        QList<UpdateFile> files;
        auto download = newInstall(&files);
        QVERIFY(download);
        QSignalSpy failed(download.get(), &ReleaseInstall::failed);
        {
            // The check is already done, so the limit meets only the download. The wait stays
            // inside the block because the files are written while the event loop runs, and the
            // block ends before the log and folder are examined.
            const testkit::FileSizeLimit limit(limitBytes);
            QVERIFY(limit.isActive());
            download->start(files);
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
        }
        const QString reason = fullDiskReason();
        // The reason is compared whole, so a general message in place of the system's own would
        // fail.
        QCOMPARE(failed.first(), (QVariantList{ReleaseInstall::kDownloadFailed, reason}));
        QVERIFY2(log().contains(QStringLiteral("Failed to download updates: ") + reason), qPrintable(log()));
        QCOMPARE(testkit::snapshot(folder()), before);
    }

    // Cancelled mid-download, or dropped while downloading: nothing installed, nothing left,
    // and the folder free for the next attempt.
    void stoppedDownloadChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("destroyed") << false;
    }
    void stoppedDownloadChangesNothing()
    {
        QFETCH(bool, cancel);
        // The slow library leaves time to stop the chain while it is still downloading.
        dripLibrary();
        const auto before = testkit::snapshot(folder());
        QList<UpdateFile> files;
        auto download = newInstall(&files);
        QVERIFY(download);
        // With the usual 500 ms the pauses between pieces could end the download as stalled before
        // the test stops it.
        download->setStallMs(10000);
        QSignalSpy progress(download.get(), &ReleaseInstall::progress);
        QSignalSpy ended(download.get(), &ReleaseInstall::failed);
        QSignalSpy installing(download.get(), &ReleaseInstall::installing);
        download->start(files);
        // More than one report means that data is flowing. The second condition ends the wait
        // early if the download has died, and the next line then fails at once.
        QTRY_VERIFY(progress.size() > 1 || !download->isDownloading());
        QVERIFY(download->isDownloading());
        if (cancel) {
            // Cancelling takes effect before the call returns; no events need to run first.
            download->cancel();
            QVERIFY(!download->isDownloading());
            QVERIFY(log().contains(u"Download cancelled"));
        }
        // In the "destroyed" row this deletes a chain that is still downloading, in the other one
        // that is already idle. The folder is compared straight afterwards, so clearing up cannot
        // be left to a later event.
        download.reset();
        QCOMPARE(installing.size(), 0);
        // Stopping is not a failure: neither way may emit failed(), which this spy watches despite
        // its name.
        QCOMPARE(ended.size(), 0);
        QCOMPARE(testkit::snapshot(folder()), before);

        // The lock went with the staging: a new attempt installs.
        m_release->server.setRoute(QStringLiteral("/wuOrvanta/Kestrilon.dll"), kNewLibrary);
        auto again = newInstall(&files);
        QVERIFY(again);
        QSignalSpy installed(again.get(), &ReleaseInstall::installed);
        again->start(files);
        QTRY_COMPARE(installed.size(), 1);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Kestrilon.dll")), kNewLibrary);
    }

    // A second chain on the folder while the first downloads fails at once with the reason
    // and touches nothing; the first still installs.
    void secondChainWaitsForTheFirst()
    {
        // The slow library keeps the first chain busy, and the folder held, while the second one
        // tries.
        dripLibrary();
        QList<UpdateFile> files;
        auto first = newInstall(&files);
        QVERIFY(first);
        first->setStallMs(10000);
        QSignalSpy firstInstalled(first.get(), &ReleaseInstall::installed);
        first->start(files);
        QVERIFY(first->isDownloading());

        // The check and the choice of files still work while the folder is held; only start() is
        // refused.
        auto second = newInstall(&files);
        QVERIFY(second);
        QSignalSpy secondFailed(second.get(), &ReleaseInstall::failed);
        QSignalSpy secondStarted(second.get(), &ReleaseInstall::started);
        // This snapshot includes whatever the first chain has staged so far. No events run before
        // it is compared, so a difference could only come from the second chain.
        const auto during = testkit::snapshot(folder());
        second->start(files);
        QCOMPARE(secondFailed.size(), 1); // before start() returned
        QCOMPARE(secondFailed.first(), (QVariantList{ReleaseInstall::kDownloadFailed, UpdateInstaller::kFolderBusy}));
        QCOMPARE(secondStarted.size(), 0);
        QCOMPARE(testkit::snapshot(folder()), during);
        // The refused chain goes away while the first still downloads. If it released the lock or
        // removed the staging, which are not its own, the install awaited below would be at risk.
        second.reset();

        // The slow transfer may take longer than the five seconds QTRY_COMPARE allows by default.
        QTRY_COMPARE_WITH_TIMEOUT(firstInstalled.size(), 1, 15000);
        QCOMPARE(testkit::readAll(QDir(folder()).filePath("Kestrilon.dll")), kNewLibrary);
        QCOMPARE(testkit::snapshot(folder()).keys(), (QStringList{"English.lng", "Kestrilon.dll", "Orvanta"}));
    }
};

// The chain works without a window, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(ReleaseInstallTest)
#include "tst_releaseinstall.moc"
