// The installer against a real temporary program folder: what needs updating, downloads
// refused before anything is touched, the swap succeeding, failing at each rename and cut
// short after each rename, recovery from good and hostile journals, and folders the program
// may not write. Every "unchanged" is checked byte for byte, modes and hidden entries included.
#include "update/installer.h"

#include "testkit/core/files.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kOldProgram = "Orvanta program 1.1\n";
const QByteArray kOldMurabeth = "Murabeth library 1.1\n";
const QByteArray kOldKestrilon = "Kestrilon 1.1\n";
const QByteArray kReadme = "Read me first\n";
const QByteArray kCanary = "canary beside the program folder\n";

const QByteArray kNewProgram = "Orvanta program 1.2, somewhat larger\n";
const QByteArray kNewMurabeth = "Murabeth library 1.2\n"; // same size as the old one
const QByteArray kNewTarsil = "Tarsil data\n";

const QString kUndone = QStringLiteral("An interrupted update was undone");
const QString kCompleted = QStringLiteral("An interrupted update was completed");

UpdateFile announce(const QString &name, const QByteArray &content)
{
    return {name, content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

bool writeWithMode(const QString &path, const QByteArray &content, mode_t mode)
{
    return testkit::writeFile(path, content) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// What is wrong with the folder at an instant of a swap: a file of `before` missing, or the
// executable no longer a runnable file. Empty when whole.
QString brokenAtInstant(const QString &folder, const testkit::Snapshot &before)
{
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!it.key().contains(u'/') && !exists(folder + u'/' + it.key()))
            return it.key() + QStringLiteral(" is missing");
    }
    struct stat st {};
    if (::stat(QFile::encodeName(folder + QStringLiteral("/Orvanta")).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || (st.st_mode & 0111) == 0)
        return QStringLiteral("Orvanta is not an executable file");
    return {};
}

// Relative path to a description of the entry's type, mode and exact content.
using testkit::Snapshot;
using testkit::describeFile;
using testkit::snapshot;

// Flat lines, so that a failed comparison names the first entry that differs.
QStringList lines(const Snapshot &s)
{
    QStringList out;
    for (auto it = s.cbegin(); it != s.cend(); ++it)
        out.append(it.key() + QStringLiteral(": ") + it.value());
    return out;
}

// A temporary root holding the program folder, a canary file beside it and a folder
// "outside" for links that point away from the program folder.
struct ProgramFolder
{
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("program"));
    QString canary = root.filePath(QStringLiteral("canary"));
    QString outside = root.filePath(QStringLiteral("outside"));

    ProgramFolder()
    {
        const bool ok = QDir().mkdir(folder) && QDir().mkdir(outside)
                        && writeWithMode(path(u"Orvanta"), kOldProgram, 0755)
                        && writeWithMode(path(u"Murabeth.dll"), kOldMurabeth, 0640)
                        && writeWithMode(path(u"libKestrilon.so"), kOldKestrilon, 0644)
                        && writeWithMode(path(u"readme.txt"), kReadme, 0644)
                        && writeWithMode(canary, kCanary, 0644);
        if (!ok)
            qFatal("cannot make the test program folder under %s", qPrintable(root.path()));
    }
    QString path(QStringView name) const { return folder + u'/' + name.toString(); }
    QString journal() const { return path(UpdateInstaller::kJournalName); }
};

struct Release
{
    QList<UpdateFile> files;
    QList<QByteArray> contents;
    void add(const QString &name, const QByteArray &content)
    {
        files.append(announce(name, content));
        contents.append(content);
    }
};

// Steps of the swap in order: 0 Orvanta linked into the backup, 1 Murabeth.dll linked,
// 2 new Orvanta renamed in, 3 new Murabeth.dll in, 4 Tarsil.dat (no old file) in.
Release standardRelease()
{
    Release r;
    r.add(QStringLiteral("Orvanta"), kNewProgram);
    r.add(QStringLiteral("Murabeth.dll"), kNewMurabeth);
    r.add(QStringLiteral("Tarsil.dat"), kNewTarsil);
    return r;
}

// The folder once standardRelease is in: modes of replaced files kept, the new file 0644.
Snapshot afterStandardRelease(Snapshot before)
{
    before.insert(QStringLiteral("Orvanta"), describeFile(0755, kNewProgram));
    before.insert(QStringLiteral("Murabeth.dll"), describeFile(0640, kNewMurabeth));
    before.insert(QStringLiteral("Tarsil.dat"), describeFile(0644, kNewTarsil));
    return before;
}

// Downloads go in with an unusual mode, so that the modes after the install are the
// installer's doing.
bool stage(UpdateInstaller &installer, const Release &release)
{
    QString error;
    if (!installer.prepareStaging(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    for (qsizetype i = 0; i < release.files.size(); ++i) {
        if (!writeWithMode(installer.stagingPath(release.files[i].name), release.contents[i], 0600))
            return false;
    }
    return true;
}

QByteArray journalText(const QByteArray &state, const QByteArray &entries)
{
    return "orvanta-update-journal 1\nstate " + state + '\n' + entries + "end\n";
}

QByteArray journalEntry(const QByteArray &kind, const QByteArray &content, const QByteArray &name)
{
    return kind + ' ' + QByteArray::number(content.size()) + ' '
           + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + ' ' + name + '\n';
}

QByteArray addEntry(const QByteArray &content, const QByteArray &name)
{
    return journalEntry("add", content, name);
}

// Changes ownership of everything under path (links themselves, not their targets).
bool chownTree(const QString &path, uid_t uid, gid_t gid)
{
    bool ok = ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), uid, gid) == 0 && ok;
    return ok;
}

constexpr uid_t kNobody = 65534;

// Several hash chunks long, so that a fault at a chunk boundary shows.
QByteArray largeContent()
{
    QByteArray large(3 * 64 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char('a' + i % 23);
    return large;
}

// The release as files in a folder of their own, for the probe to stage and install.
QString layRelease(const QString &folder, const Release &release)
{
    if (!QDir().mkpath(folder))
        return {};
    for (qsizetype i = 0; i < release.files.size(); ++i) {
        if (!testkit::writeFile(folder + u'/' + release.files[i].name, release.contents[i]))
            return {};
    }
    return folder;
}

struct ProbeResult
{
    bool killed = false;
    int exitCode = -1;
    QString output; // the probe's last line
};

// Runs the probe to its end, under `tracer` (strace and its options) when given.
ProbeResult runProbe(const QStringList &args, const QStringList &tracer = {})
{
    QProcess probe;
    if (!tracer.isEmpty()) {
        // The leak check stops the world with ptrace, which a traced process cannot.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        probe.setProcessEnvironment(env);
    }
    if (tracer.isEmpty())
        probe.start(QStringLiteral(ORVANTA_INSTALL_PROBE), args);
    else
        probe.start(tracer.front(), tracer.mid(1) + QStringList{QStringLiteral("--"), QStringLiteral(ORVANTA_INSTALL_PROBE)} + args);
    ProbeResult result;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        result.output = QStringLiteral("<the probe did not end>");
        return result;
    }
    // strace ends itself with the signal that ended the program it ran.
    result.killed = probe.exitStatus() == QProcess::CrashExit || probe.exitCode() == 128 + SIGKILL;
    result.exitCode = probe.exitCode();
    const QStringList out = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    result.output = out.isEmpty() ? QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() : out.last();
    return result;
}

enum class InPlace { Nothing, LargeFile, LinkToSameContent, Folder };
enum class Damage { Missing, ByteChanged, Longer, Shorter, Link, Folder };
enum class InTheWay { Journal, BackupFolder, FolderForAFile };
enum class OldEntry { None, LinkOutside };
enum class Plant { JournalOnly, JournalLinkedOutside, BackupLinkedOutside };
enum class LockPlant { LinkOutside, Folder, Fifo };

} // namespace

Q_DECLARE_METATYPE(InPlace)
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(InTheWay)
Q_DECLARE_METATYPE(OldEntry)
Q_DECLARE_METATYPE(Plant)
Q_DECLARE_METATYPE(LockPlant)

class TestInstaller : public QObject
{
    Q_OBJECT

private slots:
    void filesToUpdate_data();
    void filesToUpdate();
    void refusesBadDownload_data();
    void refusesBadDownload();
    void refusesWhatIsInTheWay_data();
    void refusesWhatIsInTheWay();
    void installsRelease();
    void modeWithoutAnOldFile_data();
    void modeWithoutAnOldFile();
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
    void plantedLockFileIsRefused_data();
    void plantedLockFileIsRefused();
    void readOnlyFolderFailsCleanly();
    void forbiddenRenameMidSwapRollsBack();
    void killedProcessLeavesFolderWhole_data();
    void killedProcessLeavesFolderWhole();
    void secondInstanceLeavesLiveUpdateAlone_data();
    void secondInstanceLeavesLiveUpdateAlone();

private:
    static void addSwapRows();
};

void TestInstaller::filesToUpdate_data()
{
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("announced");
    QTest::addColumn<bool>("listed");

    const QByteArray large = largeContent();
    QByteArray largeLastChanged = large;
    largeLastChanged.back() = '!';
    QByteArray sameSizeChanged = kOldProgram;
    sameSizeChanged[3] = 'X';

    QTest::newRow("unchanged") << InPlace::Nothing << "Orvanta" << kOldProgram << false;
    QTest::newRow("same size, one byte changed") << InPlace::Nothing << "Orvanta" << sameSizeChanged << true;
    QTest::newRow("missing") << InPlace::Nothing << "Tarsil.dat" << kNewTarsil << true;
    QTest::newRow("longer") << InPlace::Nothing << "Orvanta" << kOldProgram + "x" << true;
    QTest::newRow("shorter") << InPlace::Nothing << "Orvanta" << kOldProgram.chopped(1) << true;
    QTest::newRow("large, unchanged") << InPlace::LargeFile << "Big.bin" << large << false;
    QTest::newRow("large, last byte changed") << InPlace::LargeFile << "Big.bin" << largeLastChanged << true;
    QTest::newRow("link to identical content") << InPlace::LinkToSameContent << "Big.bin" << kOldProgram << true;
    QTest::newRow("folder in place") << InPlace::Folder << "Big.bin" << QByteArray() << true;
}

void TestInstaller::filesToUpdate()
{
    QFETCH(InPlace, inPlace);
    QFETCH(QString, name);
    QFETCH(QByteArray, announced);
    QFETCH(bool, listed);

    ProgramFolder p;
    switch (inPlace) {
    case InPlace::Nothing:
        break;
    case InPlace::LargeFile:
        QVERIFY(testkit::writeFile(p.path(name), largeContent()));
        break;
    case InPlace::LinkToSameContent:
        QVERIFY(QFile::link(p.path(u"Orvanta"), p.path(name)));
        break;
    case InPlace::Folder:
        QVERIFY(QDir().mkdir(p.path(name)));
        break;
    }
    const UpdateFile file = announce(name, announced);
    const UpdateFile unchanged = announce(QStringLiteral("readme.txt"), kReadme);

    QStringList listedNames;
    for (const UpdateFile &f : UpdateInstaller(p.folder).filesToUpdate({unchanged, file}))
        listedNames.append(f.name);
    QCOMPARE(listedNames, listed ? QStringList{name} : QStringList());
}

void TestInstaller::refusesBadDownload_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("reason");

    const qsizetype size = kNewMurabeth.size();
    QTest::newRow("missing") << Damage::Missing << "Murabeth.dll: missing from the download";
    QTest::newRow("one byte changed") << Damage::ByteChanged << "Murabeth.dll: SHA-256 differs from the announced one";
    QTest::newRow("longer") << Damage::Longer << QStringLiteral("Murabeth.dll: size %1 instead of %2").arg(size + 1).arg(size);
    QTest::newRow("shorter") << Damage::Shorter << QStringLiteral("Murabeth.dll: size %1 instead of %2").arg(size - 1).arg(size);
    QTest::newRow("link to a good copy") << Damage::Link << "Murabeth.dll: the download is not a regular file";
    QTest::newRow("folder") << Damage::Folder << "Murabeth.dll: the download is not a regular file";
}

void TestInstaller::refusesBadDownload()
{
    QFETCH(Damage, damage);
    QFETCH(QString, reason);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();
    QVERIFY(stage(installer, release));
    const QString staged = installer.stagingPath(QStringLiteral("Murabeth.dll"));
    const QString goodCopy = p.outside + QStringLiteral("/Murabeth.dll");
    QByteArray bytes = kNewMurabeth;
    switch (damage) {
    case Damage::Missing:
        QVERIFY(QFile::remove(staged));
        break;
    case Damage::ByteChanged:
        bytes[0] = 'm';
        QVERIFY(testkit::writeFile(staged, bytes));
        break;
    case Damage::Longer:
        QVERIFY(testkit::writeFile(staged, bytes + 'x'));
        break;
    case Damage::Shorter:
        QVERIFY(testkit::writeFile(staged, bytes.chopped(1)));
        break;
    case Damage::Link:
        QVERIFY(testkit::writeFile(goodCopy, kNewMurabeth));
        QVERIFY(QFile::remove(staged));
        QVERIFY(QFile::link(goodCopy, staged));
        break;
    case Damage::Folder:
        QVERIFY(QFile::remove(staged));
        QVERIFY(QDir().mkdir(staged));
        break;
    }
    const Snapshot outsideBefore = snapshot(p.outside);

    QString error;
    QVERIFY(!installer.verifyStaged(release.files[1], &error));
    QCOMPARE(error, reason);
    QVERIFY(installer.verifyStaged(release.files[0], &error));

    int renames = 0;
    installer.beforeSwapStep = [&renames](int) {
        ++renames;
        return true;
    };
    error.clear();
    QVERIFY(!installer.install(release.files, &error));
    QCOMPARE(error, reason);
    QCOMPARE(renames, 0);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
    QCOMPARE(lines(snapshot(p.outside)), lines(outsideBefore));
}

void TestInstaller::refusesWhatIsInTheWay_data()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::addColumn<QString>("reason");

    QTest::newRow("journal of an interrupted update") << InTheWay::Journal << "an interrupted update must be recovered first";
    QTest::newRow("backup folder left over") << InTheWay::BackupFolder << "leftovers of an earlier update are in the way";
    QTest::newRow("folder where a new file goes") << InTheWay::FolderForAFile << "cannot replace Tarsil.dat: it is a folder";
}

void TestInstaller::refusesWhatIsInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    QFETCH(QString, reason);

    ProgramFolder p;
    switch (inTheWay) {
    case InTheWay::Journal:
        QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", addEntry(kReadme, "readme.txt"))));
        break;
    case InTheWay::BackupFolder:
        QVERIFY(QDir().mkdir(p.path(UpdateInstaller::kBackupFolderName)));
        QVERIFY(testkit::writeFile(p.path(UpdateInstaller::kBackupFolderName) + QStringLiteral("/readme.txt"), "old"));
        break;
    case InTheWay::FolderForAFile:
        QVERIFY(QDir().mkdir(p.path(u"Tarsil.dat")));
        break;
    }
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();
    QVERIFY(stage(installer, release));

    QString error;
    QVERIFY(!installer.install(release.files, &error));
    QCOMPARE(error, reason);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstaller::installsRelease()
{
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();

    QCOMPARE(installer.filesToUpdate(release.files).size(), release.files.size());
    QVERIFY(stage(installer, release));
    QString error;
    QVERIFY2(installer.install(release.files, &error), qPrintable(error));

    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
    QVERIFY(installer.filesToUpdate(release.files).isEmpty());
    // Every start runs the recovery; with nothing to do it leaves no file behind, lock included.
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());
    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
}

void TestInstaller::modeWithoutAnOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<OldEntry>("old");
    QTest::addColumn<int>("mode");

    QTest::newRow("new program executable") << "Orvanta" << OldEntry::None << 0755;
    QTest::newRow("new library") << "libNoctua.so" << OldEntry::None << 0644;
    QTest::newRow("new file named like the executable in lower case") << "orvanta" << OldEntry::None << 0644;
    QTest::newRow("link in place of the executable") << "Orvanta" << OldEntry::LinkOutside << 0755;
    QTest::newRow("link in place of a library") << "libKestrilon.so" << OldEntry::LinkOutside << 0644;
}

void TestInstaller::modeWithoutAnOldFile()
{
    QFETCH(QString, name);
    QFETCH(OldEntry, old);
    QFETCH(int, mode);

    ProgramFolder p;
    QFile::remove(p.path(name));
    const QString target = p.outside + QStringLiteral("/target");
    if (old == OldEntry::LinkOutside) {
        QVERIFY(writeWithMode(target, "the link's target\n", 0700));
        QVERIFY(QFile::link(target, p.path(name)));
    }
    const Snapshot outsideBefore = snapshot(p.outside);
    Snapshot expected = snapshot(p.folder);
    expected.insert(name, describeFile(mode_t(mode), kNewTarsil));

    UpdateInstaller installer(p.folder);
    Release release;
    release.add(name, kNewTarsil);
    QVERIFY(stage(installer, release));
    QString error;
    QVERIFY2(installer.install(release.files, &error), qPrintable(error));

    QCOMPARE(lines(snapshot(p.folder)), lines(expected));
    QCOMPARE(lines(snapshot(p.outside)), lines(outsideBefore));
}

void TestInstaller::addSwapRows()
{
    QTest::addColumn<int>("rename");
    QTest::addColumn<QString>("failure");

    QTest::newRow("0: Orvanta linked into the backup") << 0 << "cannot replace Orvanta: Input/output error";
    QTest::newRow("1: Murabeth.dll linked into the backup") << 1 << "cannot replace Murabeth.dll: Input/output error";
    QTest::newRow("2: new Orvanta put in") << 2 << "cannot replace Orvanta: Input/output error";
    QTest::newRow("3: new Murabeth.dll put in") << 3 << "cannot replace Murabeth.dll: Input/output error";
    QTest::newRow("4: new Tarsil.dat put in") << 4 << "cannot add Tarsil.dat: Input/output error";
}

void TestInstaller::failedRenameRollsBack_data()
{
    addSwapRows();
}

void TestInstaller::failedRenameRollsBack()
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
        return number != rename;
    };

    QString error;
    QVERIFY(!installer.install(release.files, &error));
    QCOMPARE(error, failure);
    QCOMPARE(lastTried, rename);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstaller::crashThenRecoveryUndoes_data()
{
    addSwapRows();
}

void TestInstaller::crashThenRecoveryUndoes()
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

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kUndone);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());
}

void TestInstaller::recoveryCompletesDoneSwap()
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
    QVERIFY(journal.contains("\nstate swapping\n"));
    journal.replace("\nstate swapping\n", "\nstate done\n");
    QVERIFY(testkit::writeFile(p.journal(), journal));

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kCompleted);
    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());
}

void TestInstaller::recoveryUndoesEarlierVersionsSwap_data()
{
    QTest::addColumn<int>("moved");

    // Earlier versions renamed each old file into the backup before renaming the new one in;
    // their journals, in the same format, must still be undone.
    QTest::newRow("old Orvanta aside, no new one yet") << 1;
    QTest::newRow("new Orvanta in, old Murabeth.dll aside") << 2;
}

void TestInstaller::recoveryUndoesEarlierVersionsSwap()
{
    QFETCH(int, moved);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const QString backup = p.path(UpdateInstaller::kBackupFolderName);
    QVERIFY(QDir().mkdir(backup));
    QVERIFY(QDir().mkdir(p.path(UpdateInstaller::kStagingFolderName)));
    const QList<QPair<QString, QByteArray>> replaced{{QStringLiteral("Orvanta"), kNewProgram},
                                                     {QStringLiteral("Murabeth.dll"), kNewMurabeth}};
    for (int i = 0; i < moved; ++i) {
        const QByteArray name = QFile::encodeName(p.path(replaced[i].first));
        QVERIFY(::rename(name.constData(), QFile::encodeName(backup + u'/' + replaced[i].first).constData()) == 0);
        if (i + 1 < moved)
            QVERIFY(writeWithMode(p.path(replaced[i].first), replaced[i].second, 0755));
    }
    QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", journalEntry("replace", kNewProgram, "Orvanta")
                                                                        + journalEntry("replace", kNewMurabeth, "Murabeth.dll")
                                                                        + addEntry(kNewTarsil, "Tarsil.dat"))));

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kUndone);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstaller::recoveryRemovesOnlyTheNewFile_data()
{
    QTest::addColumn<QByteArray>("inPlace");
    QTest::addColumn<bool>("removed");

    QTest::newRow("the new file") << kNewTarsil << true;
    QTest::newRow("same size, other content") << QByteArray("Tarsil DATA\n") << false;
    QTest::newRow("other size") << QByteArray("Tarsil data, edited by hand\n") << false;
}

void TestInstaller::recoveryRemovesOnlyTheNewFile()
{
    QFETCH(QByteArray, inPlace);
    QFETCH(bool, removed);

    ProgramFolder p;
    Snapshot expected = snapshot(p.folder);
    QVERIFY(writeWithMode(p.path(u"Tarsil.dat"), inPlace, 0644));
    if (!removed)
        expected = snapshot(p.folder);
    QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", addEntry(kNewTarsil, "Tarsil.dat"))));

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), kUndone);
    QCOMPARE(lines(snapshot(p.folder)), lines(expected));
}

void TestInstaller::recoveryRemovesLeftovers()
{
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder), QString());

    {
        // Left by an instance that ended while downloading.
        UpdateInstaller earlier(p.folder);
        QVERIFY(stage(earlier, standardRelease()));
    }
    QVERIFY(QDir().mkdir(p.path(UpdateInstaller::kBackupFolderName)));
    QVERIFY(testkit::writeFile(p.path(UpdateInstaller::kBackupFolderName) + QStringLiteral("/Orvanta"), "x"));
    QVERIFY(!UpdateInstaller::recoverInterrupted(p.folder).isEmpty());
    QCOMPARE(lines(snapshot(p.folder)), lines(before));

    UpdateInstaller installer(p.folder);
    QVERIFY(stage(installer, standardRelease()));
    installer.discardStaging();
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstaller::hostileJournalTouchesNothing_data()
{
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QByteArray>("journal");

    // Each names files a permissive reader would remove as "new", since their size and hash
    // match; "@CANARY@" stands for the canary's absolute path.
    const QByteArray readmeEntry = addEntry(kReadme, "readme.txt");
    QTest::newRow("name climbing out") << Plant::JournalOnly << journalText("swapping", addEntry(kCanary, "../canary"));
    QTest::newRow("absolute name") << Plant::JournalOnly << journalText("swapping", addEntry(kCanary, "@CANARY@"));
    QTest::newRow("name with a dot-dot part") << Plant::JournalOnly
                                              << journalText("swapping", addEntry(kCanary, "x/../../canary"));
    QTest::newRow("oversize") << Plant::JournalOnly
                              << journalText("swapping", readmeEntry) + QByteArray(64 * 1024, '\n');
    QTest::newRow("no end line") << Plant::JournalOnly << journalText("swapping", readmeEntry).chopped(4);
    QTest::newRow("unknown state") << Plant::JournalOnly << journalText("halfway", readmeEntry);
    const char garbage[] = "\x7f" "ELF\x02\x01\x01\0\0garbage\n";
    QTest::newRow("garbage") << Plant::JournalOnly << QByteArray(garbage, sizeof garbage - 1);
    QTest::newRow("empty") << Plant::JournalOnly << QByteArray();
    QTest::newRow("journal is a link to a file outside") << Plant::JournalLinkedOutside
                                                         << journalText("swapping", readmeEntry);
    QTest::newRow("backup folder is a link outside") << Plant::BackupLinkedOutside << QByteArray("garbage\n");
}

void TestInstaller::hostileJournalTouchesNothing()
{
    QFETCH(Plant, plant);
    QFETCH(QByteArray, journal);

    ProgramFolder p;
    journal.replace("@CANARY@", QFile::encodeName(p.canary));
    // Something worth moving in, should recovery follow the backup link.
    QVERIFY(testkit::writeFile(p.outside + QStringLiteral("/Orvanta"), "not from any backup\n"));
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
    const Snapshot outsideWithPlant = snapshot(p.outside);

    const QString report = UpdateInstaller::recoverInterrupted(p.folder);
    QCOMPARE(testkit::readAll(p.canary), kCanary);
    QCOMPARE(lines(snapshot(p.outside)), lines(outsideWithPlant));
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
    QVERIFY2(report.startsWith(QStringLiteral("An unreadable update journal was found")), qPrintable(report));
}

void TestInstaller::unreadableJournalRestoresBackups()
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
    QVERIFY(testkit::writeFile(p.journal(), "orvanta-update-journal 1\nstate swa"));
    Snapshot expected = before;
    expected.insert(QStringLiteral("Tarsil.dat"), describeFile(0644, kNewTarsil)); // nothing proves it new

    const QString report = UpdateInstaller::recoverInterrupted(p.folder);
    QVERIFY2(report.contains(QStringLiteral("1 file(s) were put back")), qPrintable(report));
    QCOMPARE(lines(snapshot(p.folder)), lines(expected));
}

void TestInstaller::plantedLockFileIsRefused_data()
{
    QTest::addColumn<LockPlant>("plant");
    QTest::addColumn<QString>("why");

    QTest::newRow("link to a file outside") << LockPlant::LinkOutside << "Too many levels of symbolic links";
    QTest::newRow("folder") << LockPlant::Folder << "Is a directory";
    QTest::newRow("FIFO") << LockPlant::Fifo << "the lock file is not a regular file";
}

// Whatever sits under the lock's name, nothing is followed, nothing waits, and neither an
// install nor a recovery goes ahead without the lock.
void TestInstaller::plantedLockFileIsRefused()
{
    QFETCH(LockPlant, plant);
    QFETCH(QString, why);

    ProgramFolder p;
    const QString lock = p.path(UpdateInstaller::kLockName);
    const QString outsideFile = p.outside + QStringLiteral("/lock");
    switch (plant) {
    case LockPlant::LinkOutside:
        QVERIFY(testkit::writeFile(outsideFile, "not a lock\n"));
        QVERIFY(QFile::link(outsideFile, lock));
        break;
    case LockPlant::Folder:
        QVERIFY(QDir().mkdir(lock));
        break;
    case LockPlant::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
        break;
    }
    QVERIFY(writeWithMode(p.path(u"Tarsil.dat"), kNewTarsil, 0644));
    QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", addEntry(kNewTarsil, "Tarsil.dat"))));
    const Snapshot before = snapshot(p.folder);
    const Snapshot outsideBefore = snapshot(p.outside);

    QCOMPARE(UpdateInstaller::recoverInterrupted(p.folder),
             QStringLiteral("Recovery of an earlier update was left alone: cannot lock the program folder: ") + why);
    UpdateInstaller installer(p.folder);
    QString error;
    QVERIFY(!installer.prepareStaging(&error));
    QCOMPARE(error, QStringLiteral("cannot lock the program folder: ") + why);
    QVERIFY(!installer.install(standardRelease().files, &error));
    QCOMPARE(error, QStringLiteral("cannot lock the program folder: ") + why);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
    QCOMPARE(lines(snapshot(p.outside)), lines(outsideBefore));
}

void TestInstaller::readOnlyFolderFailsCleanly()
{
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const Release release = standardRelease();
    {
        UpdateInstaller installer(p.folder);
        QVERIFY(stage(installer, release));
    }
    const QByteArray folder = QFile::encodeName(p.folder);
    if (geteuid() == 0) {
        QVERIFY(::chmod(QFile::encodeName(p.root.path()).constData(), 0755) == 0);
        QVERIFY(chownTree(p.folder, kNobody, kNobody));
    }
    QVERIFY(::chmod(folder.constData(), 0555) == 0);

    const int code = testkit::runUnprivileged([&] {
        UpdateInstaller installer(p.folder);
        QString error;
        const bool installed = installer.install(release.files, &error);
        if (!error.contains(QStringLiteral("Permission denied")))
            qWarning("unexpected error: %s", qPrintable(error));
        return !installed && error.contains(QStringLiteral("Permission denied"));
    });
    QVERIFY(::chmod(folder.constData(), 0755) == 0);
    if (code == testkit::kCannotDropRights)
        QSKIP("cannot run as the user nobody");
    QCOMPARE(code, 0);

    // The staging folder could not be removed from a read-only folder; all else is as before.
    QVERIFY(!exists(p.journal()));
    QVERIFY(!exists(p.path(UpdateInstaller::kBackupFolderName)));
    UpdateInstaller(p.folder).discardStaging();
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

// A real file system error in the middle of the swap: in a sticky folder the user nobody may
// move its own files but not root's Murabeth.dll, so the swap fails at its link where hard
// links to others' files are protected, else at its rename after Orvanta is in.
void TestInstaller::forbiddenRenameMidSwapRollsBack()
{
    if (geteuid() != 0)
        QSKIP("needs root to give files two owners");
    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const Release release = standardRelease();
    {
        UpdateInstaller installer(p.folder);
        QVERIFY(stage(installer, release));
    }
    QVERIFY(::chmod(QFile::encodeName(p.root.path()).constData(), 0755) == 0);
    QVERIFY(chownTree(p.folder, kNobody, kNobody));
    QVERIFY(::chown(QFile::encodeName(p.folder).constData(), 0, 0) == 0);
    QVERIFY(::chown(QFile::encodeName(p.path(u"Murabeth.dll")).constData(), 0, 0) == 0);
    QVERIFY(::chmod(QFile::encodeName(p.folder).constData(), 01777) == 0);

    const int code = testkit::runUnprivileged([&] {
        UpdateInstaller installer(p.folder);
        QString error;
        int renames = 0;
        installer.beforeSwapStep = [&renames](int) {
            ++renames;
            return true;
        };
        const bool installed = installer.install(release.files, &error);
        const QString expected = QStringLiteral("cannot replace Murabeth.dll: Operation not permitted");
        if (error != expected || renames < 2)
            qWarning("unexpected error after %d steps: %s", renames, qPrintable(error));
        return !installed && error == expected && renames >= 2;
    });
    QVERIFY(::chmod(QFile::encodeName(p.folder).constData(), 0755) == 0);
    if (code == testkit::kCannotDropRights)
        QSKIP("cannot run as the user nobody");
    QCOMPARE(code, 0);
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

void TestInstaller::killedProcessLeavesFolderWhole_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("crashAfter"); // the swap step an earlier install was cut short after
    QTest::addColumn<bool>("done");      // that install's journal says every new file is in
    QTest::addColumn<QString>("outcome");

    QTest::newRow("install") << "install" << -1 << false << "old or new";
    QTest::newRow("recovery undoing a swap cut short") << "recover" << 3 << false << "old";
    QTest::newRow("recovery finishing a swap") << "recover" << 4 << true << "new";
}

// The probe's arguments for a run on a fresh folder, after laying what that run needs.
bool prepareKillRun(const ProgramFolder &p, const QString &command, int crashAfter, bool done, QStringList *args)
{
    const Release release = standardRelease();
    if (command == u"install") {
        const QString source = layRelease(p.root.filePath(QStringLiteral("release")), release);
        *args = {command, p.folder, source};
        return !source.isEmpty();
    }
    UpdateInstaller installer(p.folder);
    QString error;
    installer.afterSwapStep = [crashAfter](int step) { return step != crashAfter; };
    if (!stage(installer, release) || installer.install(release.files, &error))
        return false;
    if (done) {
        QByteArray journal = testkit::readAll(p.journal());
        journal.replace("\nstate swapping\n", "\nstate done\n");
        if (!testkit::writeFile(p.journal(), journal))
            return false;
    }
    *args = {command, p.folder};
    return true;
}

// A real process killed as it enters each call that changes the program folder or makes a
// change durable, one run per call: the folder must hold a runnable executable at that
// instant, and after the start-up recovery be all old or all new.
void TestInstaller::killedProcessLeavesFolderWhole()
{
    QFETCH(QString, command);
    QFETCH(int, crashAfter);
    QFETCH(bool, done);
    QFETCH(QString, outcome);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    const QRegularExpression watched(QStringLiteral(
        "^(rename|renameat|renameat2|link|linkat|unlink|unlinkat|mkdir|mkdirat|rmdir|fsync|fdatasync|flock)$"));
    const auto expected = [&](const Snapshot &before) {
        const Snapshot after = afterStandardRelease(before);
        QList<QStringList> allowed;
        if (outcome != u"new")
            allowed.append(lines(before));
        if (outcome != u"old")
            allowed.append(lines(after));
        return allowed;
    };

    // One run traced to learn which of these calls the probe makes, and how often.
    QMap<QString, int> calls;
    {
        ProgramFolder p;
        const Snapshot before = snapshot(p.folder);
        QStringList args;
        QVERIFY(prepareKillRun(p, command, crashAfter, done, &args));
        const QString log = p.root.filePath(QStringLiteral("trace.log"));
        const ProbeResult traced = runProbe(args, {strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                                                   QStringLiteral("-e"), QStringLiteral("trace=/") + watched.pattern()});
        if (traced.exitCode != 0 && traced.output.contains(QStringLiteral("Operation not permitted")))
            QSKIP("strace may not trace here");
        QCOMPARE(traced.exitCode, 0);
        QVERIFY2(expected(before).contains(lines(snapshot(p.folder))), qPrintable(traced.output));
        static const QRegularExpression call(QStringLiteral("^(?:\\d+\\s+)?(\\w+)\\("));
        for (const QString &line : QString::fromUtf8(testkit::readAll(log)).split(u'\n')) {
            const QRegularExpressionMatch m = call.match(line);
            if (m.hasMatch() && watched.match(m.captured(1)).hasMatch())
                ++calls[m.captured(1)];
        }
    }
    QVERIFY(!calls.isEmpty());

    int points = 0;
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        for (int n = 1; n <= it.value(); ++n) {
            const QString point = QStringLiteral("%1 #%2").arg(it.key()).arg(n);
            ProgramFolder p;
            const Snapshot before = snapshot(p.folder);
            QStringList args;
            QVERIFY(prepareKillRun(p, command, crashAfter, done, &args));
            const ProbeResult run = runProbe(args, {strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                                    QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                                    QStringLiteral("inject=%1:signal=KILL:when=%2").arg(it.key()).arg(n)});
            QVERIFY2(run.killed, qPrintable(point + QStringLiteral(": not killed, ") + run.output));
            const QString broken = brokenAtInstant(p.folder, before);
            QVERIFY2(broken.isEmpty(), qPrintable(point + QStringLiteral(": ") + broken));

            const ProbeResult recovery = runProbe({QStringLiteral("recover"), p.folder});
            QCOMPARE(recovery.exitCode, 0);
            const QStringList now = lines(snapshot(p.folder));
            QVERIFY2(expected(before).contains(now),
                     qPrintable(point + QStringLiteral(", recovery said \"") + recovery.output + QStringLiteral("\": ")
                                + now.join(QStringLiteral("; "))));
            QCOMPARE(runProbe({QStringLiteral("recover"), p.folder}).output, QString());
            ++points;
        }
    }
    qInfo("%d kill points", points);
}

void TestInstaller::secondInstanceLeavesLiveUpdateAlone_data()
{
    QTest::addColumn<QString>("pauseAt");

    QTest::newRow("downloading") << "staged";
    QTest::newRow("new Murabeth.dll in, the rest old") << "2";
    QTest::newRow("new Orvanta in, Tarsil.dat not yet") << "3";
}

// Two processes on one program folder: while the first stages or swaps, the second's start-up
// recovery and its own update leave the folder alone and say why; the first then finishes and
// reports what is on disk.
void TestInstaller::secondInstanceLeavesLiveUpdateAlone()
{
    QFETCH(QString, pauseAt);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const QString source = layRelease(p.root.filePath(QStringLiteral("release")), standardRelease());
    QProcess first;
    first.start(QStringLiteral(ORVANTA_INSTALL_PROBE), {QStringLiteral("install"), p.folder, source, pauseAt});
    QVERIFY(first.waitForStarted());
    QByteArray said;
    while (!said.contains('\n') && first.waitForReadyRead(30000))
        said += first.readAllStandardOutput();
    QVERIFY2(said.startsWith("paused "), said.constData());
    const Snapshot live = snapshot(p.folder);

    const ProbeResult recovery = runProbe({QStringLiteral("recover"), p.folder});
    QCOMPARE(recovery.output, QStringLiteral("Recovery of an earlier update was left alone: ") + UpdateInstaller::kFolderBusy);
    const ProbeResult staging = runProbe({QStringLiteral("stage"), p.folder});
    QCOMPARE(staging.exitCode, 1);
    QCOMPARE(staging.output, UpdateInstaller::kFolderBusy);
    {
        // In this process too: a second lock on the folder is refused whatever opens it.
        UpdateInstaller second(p.folder);
        QString error;
        QVERIFY(!second.install(standardRelease().files, &error));
        QCOMPARE(error, UpdateInstaller::kFolderBusy);
        second.discardStaging();
    }
    QCOMPARE(lines(snapshot(p.folder)), lines(live));

    first.write("go on\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(30000));
    const QStringList out = QString::fromLocal8Bit(first.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(out.value(out.size() - 1), QStringLiteral("Update installed"));
    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
    QCOMPARE(runProbe({QStringLiteral("recover"), p.folder}).output, QString());
}

QTEST_GUILESS_MAIN(TestInstaller)

#include "tst_installer.moc"
