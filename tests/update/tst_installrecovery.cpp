// The installer's swap failing at each rename and cut short after each one, and the
// recovery every start runs: from journals it wrote, from earlier versions' journals, and
// from hostile or damaged ones that must touch nothing outside what it can prove. Every
// "unchanged" is checked byte for byte, modes and hidden entries included.
#include "installerfixture.h"

#include "testkit/core/files.h"

#include <QDir>
#include <QPair>
#include <QTest>

#include <cstdio>

using namespace installerfixture;

namespace {

// Full text of the two reports compared with what recoverInterrupted returns. An empty string, by
// contrast, is its answer when there was nothing to recover, which is why several tests call it a
// second time.
const QString kUndone = QStringLiteral("An interrupted update was undone");
const QString kCompleted = QStringLiteral("An interrupted update was completed");

// What hostileJournalTouchesNothing lays down: the row's bytes at the journal path itself, a link
// there to a journal outside the folder, or a plain journal beside a backup folder that is really
// a link to the outside.
enum class Plant { JournalOnly, JournalLinkedOutside, BackupLinkedOutside };

} // namespace

// Lets a Plant travel in a test data column. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Plant)

class TestInstallRecovery : public QObject
{
    Q_OBJECT

private slots:
    void failedRenameRollsBack_data();
    void failedRenameRollsBack();
    void crashThenRecoveryUndoes_data();
    void crashThenRecoveryUndoes();
    void recoveryCompletesDoneSwap();
    void recoveryUndoesEarlierVersionsSwap_data();
    void recoveryUndoesEarlierVersionsSwap();
    void recoveryRemovesOnlyTheNewFile_data();
    void recoveryRemovesOnlyTheNewFile();
    void recoveryRemovesLeftovers();
    void hostileJournalTouchesNothing_data();
    void hostileJournalTouchesNothing();
    void unreadableJournalRestoresBackups();

private:
    // Kept out of the slots section, since Qt Test would run a private slot as a test of its own.
    static void addSwapRows();
};

// One row for each step of swapping in the standard release. Orvanta and Murabeth.dll exist
// already, so each takes a backup link (0, 1) and then a put (2, 3); Tarsil.dat is new and takes
// only step 4. The crash test shares the rows but does not fetch the failure column.
void TestInstallRecovery::addSwapRows()
{
    QTest::addColumn<int>("rename");
    QTest::addColumn<QString>("failure");

    QTest::newRow("0: Orvanta linked into the backup") << 0 << "cannot replace Orvanta: Input/output error";
    QTest::newRow("1: Murabeth.dll linked into the backup") << 1 << "cannot replace Murabeth.dll: Input/output error";
    QTest::newRow("2: new Orvanta put in") << 2 << "cannot replace Orvanta: Input/output error";
    QTest::newRow("3: new Murabeth.dll put in") << 3 << "cannot replace Murabeth.dll: Input/output error";
    QTest::newRow("4: new Tarsil.dat put in") << 4 << "cannot add Tarsil.dat: Input/output error";
}

void TestInstallRecovery::failedRenameRollsBack_data()
{
    addSwapRows();
}

// Refuses one step and expects install() to undo the earlier ones itself, with no recovery call.
// In row 3, for example, the new Orvanta is already in when Murabeth.dll fails, so the old Orvanta
// has to come back.
void TestInstallRecovery::failedRenameRollsBack()
{
    QFETCH(int, rename);
    QFETCH(QString, failure);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();
    QVERIFY(stage(installer, release));
    int lastTried = -1;
    installer.beforeSwapStep = [&](int number) {
        lastTried = number;
        // Returning false makes the step fail with the input/output error that the rows expect.
        return number != rename;
    };

    QString error;
    QVERIFY(!installer.install(release.files, &error));
    QCOMPARE(error, failure);
    // No later step may be offered once one was refused.
    QCOMPARE(lastTried, rename);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstallRecovery::crashThenRecoveryUndoes_data()
{
    addSwapRows();
}

// Stops install() after a step has happened, where it returns without rolling back, so the journal
// and backup stay as a crash would leave them. Even row 4, with every new file in, must be undone,
// because the journal still says swapping.
void TestInstallRecovery::crashThenRecoveryUndoes()
{
    QFETCH(int, rename);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();
    QVERIFY(stage(installer, release));
    installer.afterSwapStep = [rename](int number) { return number != rename; };

    QString error;
    QVERIFY(!installer.install(release.files, &error));
    QVERIFY(exists(p.journal()));
    QVERIFY(exists(p.path(UpdateInstaller::kBackupFolderName)));
    // The recovery lives in the executable: it must be there to run.
    const QString broken = brokenAtInstant(p.folder, before);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));

    // The installer is still in scope here, so install() must have let go of the folder by now;
    // otherwise recovery would report it busy instead of undone.
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kUndone);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());
}

// Same stop as row 4 of the crash test, with only the journal's state changed. That one word
// decides whether recovery goes back to the old files or on to the new ones.
void TestInstallRecovery::recoveryCompletesDoneSwap()
{
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();
    QVERIFY(stage(installer, release));
    installer.afterSwapStep = [](int number) { return number != 4; };
    QString error;
    QVERIFY(!installer.install(release.files, &error));

    // Cut short between the last rename and the tidying: the journal already says done.
    QByteArray journal = testkit::readAll(p.journal());
    // replace() does nothing when the text is absent, so a change in the journal format is caught
    // here and not later as a puzzling wrong report.
    QVERIFY(journal.contains("\nstate swapping\n"));
    journal.replace("\nstate swapping\n", "\nstate done\n");
    QVERIFY(testkit::writeFile(p.journal(), journal));

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kCompleted);
    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());
}

void TestInstallRecovery::recoveryUndoesEarlierVersionsSwap_data()
{
    // Counts the old files already in the backup; the last of them has no replacement in place
    // yet.
    QTest::addColumn<int>("moved");

    // Earlier versions renamed each old file into the backup before renaming the new one in;
    // their journals, in the same format, must still be undone.
    QTest::newRow("old Orvanta aside, no new one yet") << 1;
    QTest::newRow("new Orvanta in, old Murabeth.dll aside") << 2;
}

void TestInstallRecovery::recoveryUndoesEarlierVersionsSwap()
{
    QFETCH(int, moved);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const QString backup = p.path(UpdateInstaller::kBackupFolderName);
    QVERIFY(QDir().mkdir(backup));
    // Absent from the snapshot taken above, so recovery has to remove this empty folder as well.
    QVERIFY(QDir().mkdir(p.path(UpdateInstaller::kStagingFolderName)));
    const QList<QPair<QString, QByteArray>> replaced{{QStringLiteral("Orvanta"), kNewProgram},
                                                     {QStringLiteral("Murabeth.dll"), kNewMurabeth}};
    for (int i = 0; i < moved; ++i) {
        const QByteArray name = QFile::encodeName(p.path(replaced[i].first));
        QVERIFY(::rename(name.constData(), QFile::encodeName(backup + u'/' + replaced[i].first).constData()) == 0);
        // With moved = 2, Orvanta gets its new content at i = 0, while Murabeth.dll at i = 1 is
        // left missing. With moved = 1, Orvanta itself is missing.
        if (i + 1 < moved)
            QVERIFY(writeWithMode(p.path(replaced[i].first), replaced[i].second, 0755));
    }
    // The journal lists the whole release, including files the swap never reached. Recovery must
    // cope with an untouched Murabeth.dll when moved = 1, and with a Tarsil.dat that never arrived
    // in either row.
    QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", journalEntry("replace", kNewProgram, "Orvanta")
                                                                        + journalEntry("replace", kNewMurabeth, "Murabeth.dll")
                                                                        + addEntry(kNewTarsil, "Tarsil.dat"))));

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kUndone);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstallRecovery::recoveryRemovesOnlyTheNewFile_data()
{
    QTest::addColumn<QByteArray>("inPlace");
    QTest::addColumn<bool>("removed");

    QTest::newRow("the new file") << kNewTarsil << true;
    // Matching the size alone would delete this file; only its content shows that it is not the
    // one the update added.
    QTest::newRow("same size, other content") << QByteArray("Tarsil DATA\n") << false;
    QTest::newRow("other size") << QByteArray("Tarsil data, edited by hand\n") << false;
}

void TestInstallRecovery::recoveryRemovesOnlyTheNewFile()
{
    QFETCH(QByteArray, inPlace);
    QFETCH(bool, removed);

    ProgramFolder p;
    // Taken before Tarsil.dat is planted, so the removed case expects it gone; the other rows
    // retake it afterwards. Both come before the journal is written, so the journal must disappear
    // in every row.
    Snapshot expected = snapshot(p.folder);
    QVERIFY(writeWithMode(p.path(u"Tarsil.dat"), inPlace, 0644));
    if (!removed)
        expected = snapshot(p.folder);
    QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", addEntry(kNewTarsil, "Tarsil.dat"))));

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kUndone);
    QCOMPARE(lines(snapshot(p.folder)), lines(expected));
}

void TestInstallRecovery::recoveryRemovesLeftovers()
{
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());

    {
        // Left by an instance that ended while downloading.
        UpdateInstaller earlier(p.folder);
        // The block destroys this installer before recovery runs. A live one that has staged holds
        // the folder, and recovery would then leave everything alone.
        QVERIFY(stage(earlier, standardRelease()));
    }
    QVERIFY(QDir().mkdir(p.path(UpdateInstaller::kBackupFolderName)));
    // With no journal at all, a backup is only litter: the "x" must be deleted and not put in
    // place of the real Orvanta. A damaged journal is treated differently, see
    // unreadableJournalRestoresBackups.
    QVERIFY(testkit::writeFile(p.path(UpdateInstaller::kBackupFolderName) + QStringLiteral("/Orvanta"), "x"));
    QVERIFY(!UpdateInstaller::recoverInterrupted(p.folder).isEmpty());
    QCOMPARE(lines(snapshot(p.folder)), lines(before));

    UpdateInstaller installer(p.folder);
    QVERIFY(stage(installer, standardRelease()));
    installer.discardStaging();
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstallRecovery::hostileJournalTouchesNothing_data()
{
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QByteArray>("journal");

    // Each names files a permissive reader would remove as "new", since their size and hash
    // match; "@CANARY@" stands for the canary's absolute path.
    const QByteArray readmeEntry = addEntry(kReadme, "readme.txt");
    QTest::newRow("name climbing out") << Plant::JournalOnly << journalText("swapping", addEntry(kCanary, "../canary"));
    QTest::newRow("absolute name") << Plant::JournalOnly << journalText("swapping", addEntry(kCanary, "@CANARY@"));
    // Resolves to the same place as "../canary", but a check of only the start of the name would
    // let it through.
    QTest::newRow("name with a dot-dot part") << Plant::JournalOnly
                                              << journalText("swapping", addEntry(kCanary, "x/../../canary"));
    // A valid journal followed by 64 KiB of newlines, so its length is the only ground for
    // refusing it.
    QTest::newRow("oversize") << Plant::JournalOnly
                              << journalText("swapping", readmeEntry) + QByteArray(64 * 1024, '\n');
    QTest::newRow("no end line") << Plant::JournalOnly << journalText("swapping", readmeEntry).chopped(4);
    QTest::newRow("unknown state") << Plant::JournalOnly << journalText("halfway", readmeEntry);
    // The literal is split after \x7f because the E would otherwise be read as another hex digit.
    // The explicit length below keeps the embedded zero bytes and drops only the terminator.
    const char garbage[] = "\x7f" "ELF\x02\x01\x01\0\0garbage\n";
    QTest::newRow("garbage") << Plant::JournalOnly << QByteArray(garbage, sizeof garbage - 1);
    QTest::newRow("empty") << Plant::JournalOnly << QByteArray();
    // The content is valid and its entry matches readme.txt, so recovery must refuse the journal
    // for being a link.
    QTest::newRow("journal is a link to a file outside") << Plant::JournalLinkedOutside
                                                         << journalText("swapping", readmeEntry);
    QTest::newRow("backup folder is a link outside") << Plant::BackupLinkedOutside << QByteArray("garbage\n");
}

void TestInstallRecovery::hostileJournalTouchesNothing()
{
    QFETCH(Plant, plant);
    QFETCH(QByteArray, journal);

    ProgramFolder p;
    journal.replace("@CANARY@", QFile::encodeName(p.canary));
    // Something worth moving in, should recovery follow the backup link.
    QVERIFY(testkit::writeFile(p.outside + QStringLiteral("/Orvanta"), "not from any backup\n"));
    // Taken before planting, so recovery must also clear away the journal or link it refused.
    const Snapshot before = snapshot(p.folder);

    switch (plant) {
    case Plant::JournalOnly:
        QVERIFY(testkit::writeFile(p.journal(), journal));
        break;
    case Plant::JournalLinkedOutside:
        QVERIFY(testkit::writeFile(p.outside + QStringLiteral("/journal"), journal));
        QVERIFY(QFile::link(p.outside + QStringLiteral("/journal"), p.journal()));
        break;
    case Plant::BackupLinkedOutside:
        QVERIFY(testkit::writeFile(p.journal(), journal));
        QVERIFY(QFile::link(p.outside, p.path(UpdateInstaller::kBackupFolderName)));
        break;
    }
    // Taken after planting, so removing a link inside the folder must leave its target untouched.
    const Snapshot outsideWithPlant = snapshot(p.outside);

    const QString report = UpdateInstaller::recoverInterrupted(p.folder);
    QCOMPARE(testkit::readAll(p.canary), kCanary);
    QCOMPARE(lines(snapshot(p.outside)), lines(outsideWithPlant));
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
    QVERIFY2(report.startsWith(QStringLiteral("An unreadable update journal was found")), qPrintable(report));
}

// Without readable entries, recovery can still put back what the backup holds, but it cannot tell
// which other files the update added.
void TestInstallRecovery::unreadableJournalRestoresBackups()
{
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const QString backup = p.path(UpdateInstaller::kBackupFolderName);
    // As if cut short with the new Murabeth.dll and Tarsil.dat in, the journal then damaged.
    QVERIFY(QDir().mkdir(backup));
    QVERIFY(::rename(QFile::encodeName(p.path(u"Murabeth.dll")).constData(),
                     QFile::encodeName(backup + QStringLiteral("/Murabeth.dll")).constData()) == 0);
    QVERIFY(writeWithMode(p.path(u"Murabeth.dll"), kNewMurabeth, 0640));
    QVERIFY(writeWithMode(p.path(u"Tarsil.dat"), kNewTarsil, 0644));
    // Breaks off inside the state line, before any file entry.
    QVERIFY(testkit::writeFile(p.journal(), "orvanta-update-journal 1\nstate swa"));
    Snapshot expected = before;
    expected.insert(QStringLiteral("Tarsil.dat"), describeFile(0644, kNewTarsil)); // nothing proves it new

    const QString report = UpdateInstaller::recoverInterrupted(p.folder);
    // Only Murabeth.dll was in the backup, hence the count of one; Orvanta was never moved.
    QVERIFY2(report.contains(QStringLiteral("1 file(s) were put back")), qPrintable(report));
    QCOMPARE(lines(snapshot(p.folder)), lines(expected));
}

// Runs on a core application, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestInstallRecovery)

#include "tst_installrecovery.moc"
