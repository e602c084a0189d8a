// The installer against a real temporary program folder: what needs updating, and the
// install with what it refuses before anything is touched (bad downloads, leftovers in the
// way, a planted lock, folders the program may not write). Every "unchanged" is checked byte
// for byte, modes and hidden entries included.
#include "installerfixture.h"

#include "testkit/core/files.h"
#include "update/installfiles.h"

#include <QDirIterator>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace installerfixture;

namespace {

// Changes ownership of everything under path (links themselves, not their targets).
bool chownTree(const QString &path, uid_t uid, gid_t gid)
{
    // QDirIterator yields what lies below its starting folder but not that folder itself, so path
    // gets its own call first.
    bool ok = ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
    // Hidden keeps dot files from being skipped, and System brings in FIFOs and links whose target
    // is gone. FollowSymlinks is not given, so the walk stays inside the tree even where a link
    // points to a folder elsewhere.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // lchown stands left of the &&, so one failure does not stop the walk: the remaining entries
    // are still changed, and ok stays false once it has become false.
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), uid, gid) == 0 && ok;
    return ok;
}

// The customary id of the user nobody on Linux, passed below as both user and group.
constexpr uid_t kNobody = 65534;

// Several hash chunks long, so that a fault at a chunk boundary shows.
QByteArray largeContent()
{
    // 3 * 65536 + 17 = 196625 bytes, so reading in 64 KiB pieces leaves a short last piece of 17
    // bytes. The array starts uninitialized, which is fine because the loop sets each byte.
    QByteArray large(3 * 64 * 1024 + 17, Qt::Uninitialized);
    // The period of 23 does not divide 65536 (the remainder is 9), so the 64 KiB pieces start with
    // different letters: 'a', 'j', 's' and 'e'. A piece that is skipped, repeated or swapped
    // therefore changes the content.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char('a' + i % 23);
    return large;
}

// What is put under the tested name before the installer is asked. Nothing means that the
// fixture's folder stays as it is, so the name may well exist there already.
enum class InPlace { Nothing, LargeFile, LinkToSameContent, Folder };
// What happens to the staged Murabeth.dll between staging and the check.
enum class Damage { Missing, ByteChanged, Longer, Shorter, Link, Folder };
enum class InTheWay { Journal, BackupFolder, FolderForAFile };
enum class OldEntry { None, LinkOutside };
enum class LockPlant { LinkOutside, Folder, Fifo };
// Writable and Missing need no preparation and take the default branch of the switch; the other
// values change the lock file, the folder's mode or both.
enum class ProbedFolder { Writable, StaleLock, LockLink, LockFifo, Missing, ReadOnly, UnreadableLock };

} // namespace

// Lets the enums travel through QVariant, which the columns of Qt Test's data tables rely on. The
// macro has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(InPlace)
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(InTheWay)
Q_DECLARE_METATYPE(OldEntry)
Q_DECLARE_METATYPE(LockPlant)
Q_DECLARE_METATYPE(ProbedFolder)

class TestInstaller : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: it runs the one ending in _data first, then the test itself
    // once for each row. Renaming one without the other cuts the test off from its rows.
    void filesToUpdate_data();
    void filesToUpdate();
    void refusesBadDownload_data();
    void refusesBadDownload();
    void refusesWhatIsInTheWay_data();
    void refusesWhatIsInTheWay();
    void installsRelease();
    void modeWithoutAnOldFile_data();
    void modeWithoutAnOldFile();
    void plantedLockFileIsRefused_data();
    void plantedLockFileIsRefused();
    void readOnlyFolderFailsCleanly();
    void canInstallIntoAgreesWithStaging_data();
    void canInstallIntoAgreesWithStaging();
    void forbiddenRenameMidSwapRollsBack();
    void folderLockEndsWithItsHolder();
};

void TestInstaller::filesToUpdate_data()
{
    // The column's name and type must match the QFETCH in the test; a mismatch shows up when the
    // test runs, not when it is compiled.
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("announced");
    QTest::addColumn<bool>("listed");

    const QByteArray large = largeContent();
    QByteArray largeLastChanged = large;
    // The generated content runs from 'a' to 'w', so '!' is sure to differ. Being the very last
    // byte, it is noticed only if the short final piece is read too.
    largeLastChanged.back() = '!';
    QByteArray sameSizeChanged = kOldProgram;
    // The length stays the same, so comparing sizes cannot reveal this change and the content has
    // to be looked at.
    sameSizeChanged[3] = 'X';

    QTest::newRow("unchanged") << InPlace::Nothing << "Orvanta" << kOldProgram << false;
    QTest::newRow("same size, one byte changed") << InPlace::Nothing << "Orvanta" << sameSizeChanged << true;
    QTest::newRow("missing") << InPlace::Nothing << "Tarsil.dat" << kNewTarsil << true;
    QTest::newRow("longer") << InPlace::Nothing << "Orvanta" << kOldProgram + "x" << true;
    QTest::newRow("shorter") << InPlace::Nothing << "Orvanta" << kOldProgram.chopped(1) << true;
    QTest::newRow("large, unchanged") << InPlace::LargeFile << "Big.bin" << large << false;
    QTest::newRow("large, last byte changed") << InPlace::LargeFile << "Big.bin" << largeLastChanged << true;
    // The link leads to Orvanta, whose bytes are the announced ones. Size and hash would match if
    // the link were followed, so the file has to be listed for being a link.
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
        // The first argument is the target and the second is the link to create.
        QVERIFY(QFile::link(p.path(u"Orvanta"), p.path(name)));
        break;
    case InPlace::Folder:
        QVERIFY(QDir().mkdir(p.path(name)));
        break;
    }
    const UpdateFile file = announce(name, announced);
    // readme.txt is announced with its installed content in each row and expected in none of the
    // results, so one changed file must not drag its unchanged neighbours into the list.
    const UpdateFile unchanged = announce(QStringLiteral("readme.txt"), kReadme);

    QStringList listedNames;
    for (const UpdateFile &f : UpdateInstaller(p.folder).filesToUpdate({unchanged, file}))
        listedNames.append(f.name);
    // The names are compared as a whole list, so a missing, an extra or a doubled entry fails
    // alike.
    QCOMPARE(listedNames, listed ? QStringList{name} : QStringList());
}

void TestInstaller::refusesBadDownload_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("reason");

    // The expected messages name the found size first and the announced one second. Both are
    // computed from the content, so editing kNewMurabeth does not break these rows.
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
    // Taken before staging, so the final comparison also demands that the refused install has
    // cleared the staging folder away.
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
        // Keeps the size, so the refusal has to come from the hash. It works as damage as long as
        // the real content does not begin with 'm'.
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
        // The copy behind the link has the right size and hash; what gives the download away is
        // the type of the entry itself.
        QVERIFY(testkit::writeFile(goodCopy, kNewMurabeth));
        QVERIFY(QFile::remove(staged));
        QVERIFY(QFile::link(goodCopy, staged));
        break;
    case Damage::Folder:
        QVERIFY(QFile::remove(staged));
        QVERIFY(QDir().mkdir(staged));
        break;
    }
    // Taken after the damage, because the link case has just written its good copy there.
    const Snapshot outsideBefore = snapshot(p.outside);

    QString error;
    // The index relies on the order in the release: files[1] has to be Murabeth.dll, the file
    // damaged above.
    QVERIFY(!installer.verifyStaged(release.files[1], &error));
    QCOMPARE(error, reason);
    // An intact file of the same release still passes, so the verdict belongs to the single file
    // and not to the whole download.
    QVERIFY(installer.verifyStaged(release.files[0], &error));

    int renames = 0;
    // Called before the steps of the swap; returning true lets it go on. A count of 0 afterwards
    // shows that the refusal came before the first step.
    installer.beforeSwapStep = [&renames](int) {
        ++renames;
        return true;
    };
    // verifyStaged has left the very same text here. Without clearing it, the next comparison
    // could pass even if install reported nothing.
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
        // A journal in the state "swapping" stands for an update that stopped halfway. Installing
        // over it would mix two updates, so the recovery has to come first.
        QVERIFY(testkit::writeFile(p.journal(), journalText("swapping", addEntry(kReadme, "readme.txt"))));
        break;
    case InTheWay::BackupFolder:
        QVERIFY(QDir().mkdir(p.path(UpdateInstaller::kBackupFolderName)));
        QVERIFY(testkit::writeFile(p.path(UpdateInstaller::kBackupFolderName) + QStringLiteral("/readme.txt"), "old"));
        break;
    case InTheWay::FolderForAFile:
        // mkdir fails if the name is taken, so this also confirms that the fixture has no
        // Tarsil.dat of its own.
        QVERIFY(QDir().mkdir(p.path(u"Tarsil.dat")));
        break;
    }
    // Taken with the obstacle already in place: the refused install must leave the journal, backup
    // or folder exactly as found, not tidy it away.
    const Snapshot before = snapshot(p.folder);
    UpdateInstaller installer(p.folder);
    const Release release = standardRelease();
    // Staging succeeds despite each of the obstacles; it is install that has to notice them.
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

    // Holds because each file of the standard release is new or differs from the installed one. A
    // file added to it with unchanged content would break this count.
    QCOMPARE(installer.filesToUpdate(release.files).size(), release.files.size());
    QVERIFY(stage(installer, release));
    QString error;
    QVERIFY2(installer.install(release.files, &error), qPrintable(error));

    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
    // The same question as before the install now gets an empty answer, so what install wrote
    // agrees with what filesToUpdate compares.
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

    // With no regular old file to take the mode from, the name decides: exactly "Orvanta" gets
    // 0755 and anything else 0644. The lower-case row pins down that the comparison heeds case.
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
    // The result is not checked, as a name that is not in the folder cannot be removed. What
    // matters is that nothing is left under it.
    QFile::remove(p.path(name));
    const QString target = p.outside + QStringLiteral("/target");
    if (old == OldEntry::LinkOutside) {
        // Mode 0700 is neither of the two expected modes, so a mode copied from the link's target
        // would show.
        QVERIFY(writeWithMode(target, "the link's target\n", 0700));
        QVERIFY(QFile::link(target, p.path(name)));
    }
    const Snapshot outsideBefore = snapshot(p.outside);
    Snapshot expected = snapshot(p.folder);
    // The expected state is the present one with a regular file under this name, in place of the
    // link if there was one.
    expected.insert(name, describeFile(mode_t(mode), kNewTarsil));

    UpdateInstaller installer(p.folder);
    Release release;
    release.add(name, kNewTarsil);
    QVERIFY(stage(installer, release));
    QString error;
    QVERIFY2(installer.install(release.files, &error), qPrintable(error));

    QCOMPARE(lines(snapshot(p.folder)), lines(expected));
    // The target keeps its content and mode: install replaces the link and does not write through
    // it.
    QCOMPARE(lines(snapshot(p.outside)), lines(outsideBefore));
}

void TestInstaller::plantedLockFileIsRefused_data()
{
    QTest::addColumn<LockPlant>("plant");
    QTest::addColumn<QString>("why");

    // This is the system's text for ELOOP, which open reports when O_NOFOLLOW meets a link. "Is a
    // directory" is EISDIR, while the FIFO's text is the installer's own, since opening a FIFO
    // need not fail.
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
        // No one opens the other end, so a plain blocking open for reading would hang here instead
        // of failing.
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
        break;
    }
    // Together with the journal below, which lists Tarsil.dat as added, this gives the recovery
    // real work. Going ahead without the lock would then show in the snapshots.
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
    // Nothing has been staged at this point, yet the expected error is about the lock and not
    // about missing downloads: the lock comes first.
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
        // This installer is gone before the attempt begins; what it staged stays in the folder,
        // where the second installer finds it.
        UpdateInstaller installer(p.folder);
        QVERIFY(stage(installer, release));
    }
    const QByteArray folder = QFile::encodeName(p.folder);
    // Root is not held back by permission bits, so the tree goes to nobody and the install runs as
    // that user. Without root the files already belong to the caller, for whom mode 0555 is
    // enough.
    if (geteuid() == 0) {
        // nobody must be able to pass through the parent folder. Otherwise "Permission denied"
        // could come from the path and the test would pass without ever reaching the read-only
        // folder.
        QVERIFY(::chmod(QFile::encodeName(p.root.path()).constData(), 0755) == 0);
        QVERIFY(chownTree(p.folder, kNobody, kNobody));
    }
    // Has to come after staging, which still needs to write into the folder.
    QVERIFY(::chmod(folder.constData(), 0555) == 0);

    // The outcome comes back as a code, with 0 for true. Inside, a wrong error is reported by
    // qWarning, and the checks of Qt Test are left to the code after the call.
    const int code = testkit::runUnprivileged([&] {
        UpdateInstaller installer(p.folder);
        QString error;
        const bool installed = installer.install(release.files, &error);
        if (!error.contains(QStringLiteral("Permission denied")))
            qWarning("unexpected error: %s", qPrintable(error));
        return !installed && error.contains(QStringLiteral("Permission denied"));
    });
    // Restored before the skip and the checks, so that the staging folder can be discarded below
    // and the temporary folder can be deleted however the test ends.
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

void TestInstaller::canInstallIntoAgreesWithStaging_data()
{
    QTest::addColumn<ProbedFolder>("folder");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<QString>("why");
    const QString notRegular = QStringLiteral("the lock file .orvanta-update.lock is not a regular file");
    // An empty reason marks the rows where the folder counts as installable; the test chooses its
    // expected lines by it.
    QTest::newRow("writable") << ProbedFolder::Writable << false << "";
    QTest::newRow("lock file a crash left behind") << ProbedFolder::StaleLock << false << "";
    QTest::newRow("lock file a link") << ProbedFolder::LockLink << false << notRegular;
    QTest::newRow("lock file a FIFO") << ProbedFolder::LockFifo << false << notRegular;
    // The system's own text is asked for, so the row does not depend on its wording.
    QTest::newRow("no such folder") << ProbedFolder::Missing << false << qt_error_string(ENOENT);
    // The permission rows run as nobody, because root could write or read here regardless of the
    // modes.
    QTest::newRow("folder the user may not write") << ProbedFolder::ReadOnly << true << qt_error_string(EACCES);
    QTest::newRow("lock file the user may not read")
        << ProbedFolder::UnreadableLock << true << ".orvanta-update.lock: " + qt_error_string(EACCES);
}

// Asked before an update is offered: says yes exactly where the installer can lock the folder
// and stage, never waits, and changes nothing.
void TestInstaller::canInstallIntoAgreesWithStaging()
{
    QFETCH(ProbedFolder, folder);
    QFETCH(bool, asNobody);
    QFETCH(QString, why);
    ProgramFolder p;
    const QString lock = p.path(UpdateInstaller::kLockName);
    const QString programFolder = folder == ProbedFolder::Missing ? p.path(u"missing") : p.folder;
    const QByteArray native = QFile::encodeName(p.folder);
    switch (folder) {
    case ProbedFolder::StaleLock:
        // A regular file that no one holds a lock on. Its mere presence must not count as a
        // running update.
        QVERIFY(writeWithMode(lock, {}, 0600));
        break;
    case ProbedFolder::LockLink:
        QVERIFY(QFile::link(p.canary, lock));
        break;
    case ProbedFolder::LockFifo:
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
        break;
    case ProbedFolder::ReadOnly:
        QVERIFY(::chmod(native.constData(), 0555) == 0);
        break;
    case ProbedFolder::UnreadableLock:
        // The folder is opened to everybody while the lock file is closed to everybody, so the
        // refusal can come only from the lock file. That is why this row's reason starts with the
        // file's name.
        QVERIFY(writeWithMode(lock, {}, 0));
        QVERIFY(::chmod(native.constData(), 0777) == 0);
        break;
    default:
        break;
    }
    if (asNobody)
        QVERIFY(::chmod(QFile::encodeName(p.root.path()).constData(), 0755) == 0);
    QStringList seen;
    const int code = testkit::linesFromChild(
        [&] {
            // As the child's user sees it: some files are root's alone.
            const Snapshot before = snapshot(p.root.path());
            QString reason;
            // On success the reason is left out of the line; on refusal it is appended, so the
            // wording is compared along with the answer.
            QStringList lines{UpdateInstaller::canInstallInto(programFolder, &reason) ? QStringLiteral("installable")
                                                                                    : "not installable: " + reason};
            // Must be compared before prepareStaging runs, since staging does write into the
            // folder.
            lines << (snapshot(p.root.path()) == before ? QStringLiteral("unchanged") : QStringLiteral("changed"));
            UpdateInstaller installer(programFolder);
            QString error;
            // The real attempt serves as the measure for the answer given above: the two have to
            // agree in each row.
            const bool staged = installer.prepareStaging(&error);
            installer.discardStaging();
            lines << (staged ? QStringLiteral("stages") : QStringLiteral("does not stage"));
            return lines;
        },
        asNobody, &seen);
    ::chmod(native.constData(), 0755);
    if (code == testkit::kCannotDropRights)
        QSKIP("cannot run as the user nobody");
    QCOMPARE(code, 0);
    // The lines arrive in the order in which the child added them: the answer, whether anything
    // changed, and whether staging worked.
    if (why.isEmpty())
        QCOMPARE(seen, (QStringList{"installable", "unchanged", "stages"}));
    else
        QCOMPARE(seen, (QStringList{"not installable: " + why, "unchanged", "does not stage"}));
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
    // In a sticky folder an entry may be moved by its owner, the folder's owner or root. So after
    // everything has gone to nobody, the folder has to return to root along with Murabeth.dll; if
    // nobody kept the folder, it could move that file after all.
    QVERIFY(chownTree(p.folder, kNobody, kNobody));
    QVERIFY(::chown(QFile::encodeName(p.folder).constData(), 0, 0) == 0);
    QVERIFY(::chown(QFile::encodeName(p.path(u"Murabeth.dll")).constData(), 0, 0) == 0);
    // Everybody may create entries here, so journal, backup and rollback can work; the sticky bit
    // protects just the files of others.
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
        // The sticky bit and the hard link protection both answer with EPERM. "Permission denied"
        // would be EACCES and would mean that the folder itself could not be written.
        const QString expected = QStringLiteral("cannot replace Murabeth.dll: Operation not permitted");
        if (error != expected || renames < 2)
            qWarning("unexpected error after %d steps: %s", renames, qPrintable(error));
        // At least two steps must have been announced, which shows that the failure came within
        // the swap and not in a check before it.
        return !installed && error == expected && renames >= 2;
    });
    QVERIFY(::chmod(QFile::encodeName(p.folder).constData(), 0755) == 0);
    if (code == testkit::kCannotDropRights)
        QSKIP("cannot run as the user nobody");
    QCOMPARE(code, 0);
    // No discardStaging comes before this comparison: in a folder it can write, the failed install
    // has to remove staging, journal and backup itself.
    QCOMPARE(lines(snapshot(p.folder)), lines(before));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestInstaller)

#include "tst_installer.moc"

// A lock lets go only with its holder, moved or not: a second try, even in this process, finds
// it busy; a crash's abandon leaves the file, whose flock died with it.
void TestInstaller::folderLockEndsWithItsHolder()
{
    using orvanta::update::FolderLock;
    ProgramFolder p;
    const QString path = p.path(UpdateInstaller::kLockName);
    // Starts as Failed, so that Held below can come only from acquire.
    FolderLock::Outcome outcome = FolderLock::Outcome::Failed;
    QString why;
    FolderLock held = FolderLock::acquire(path, &outcome, &why);
    QCOMPARE(outcome, FolderLock::Outcome::Held);
    QVERIFY(held.isHeld());
    {
        // The refused lock ends with this block. Its end must neither remove the file nor free the
        // first lock, which the check after the block begins to test.
        const FolderLock second = FolderLock::acquire(path, &outcome, &why);
        QCOMPARE(outcome, FolderLock::Outcome::Busy);
        QVERIFY(!second.isHeld());
    }
    QVERIFY(exists(path));
    {
        const FolderLock moved = std::move(held);
        // Looking at a moved-from lock is intended here: it has to know that it holds nothing.
        QVERIFY(!held.isHeld());
        QVERIFY(moved.isHeld());
        // Assigning to the emptied object must not release what has moved on; the file stays, and
        // the next acquire is still turned away.
        held = FolderLock();
        QVERIFY(exists(path));
        QVERIFY(!FolderLock::acquire(path, &outcome, &why).isHeld());
    }
    // The end of moved released the lock and removed its file, although another object had
    // acquired it.
    QVERIFY(!exists(path));

    FolderLock crashed = FolderLock::acquire(path, &outcome, &why);
    QVERIFY(crashed.isHeld());
    crashed.abandon();
    QVERIFY(exists(path));
    // The leftover file does not block a new lock. The temporary dies at the end of this statement
    // and takes the file with it, as the next check expects.
    QVERIFY(FolderLock::acquire(path, &outcome, &why).isHeld());
    QVERIFY(!exists(path));
}
