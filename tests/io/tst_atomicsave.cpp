// Tests of saveAtomically: a file is replaced whole or left as it was, never a temporary file
// left behind, writing in place only where asked and only where the folder forbids a
// temporary file, links followed only when the saver made them in a folder nobody else may
// write, and nothing but a regular file written.
#include "io/atomicsave.h"
#include "testkit/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testkit::readAll;
using testkit::writeFile;
using testkit::FileSizeLimit;
using testkit::runUnprivileged;
using testkit::kCannotDropRights;
using testkit::kHung;
using testkit::runInChild;

// Sees dot files, FIFOs, sockets and dangling links as well, so a temporary file left under a
// hidden name shows up. QDir sorts by name by default, which lets two listings be compared
// directly.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

// What failureKeepsOldFile sets up to make a save fail. The first three concern the path. The last
// lets the temporary file be opened but cuts the write short.
enum class Failure { ParentIsFile, ParentMissing, TargetIsFolder, FileSizeLimit };

// Who owns a link: the user who saves, or someone else.
enum class Owner { Saver, Other };
// What a save through a link does: writes what the link leads to, replaces the link itself
// with a file, or fails.
enum class Outcome { Through, LinkReplaced, Refused };
// What stands at the saved name in notARegularFile. With FifoBehindOwnLink the name is a link and
// the FIFO lies beside it.
enum class Special { Fifo, FifoBehindOwnLink, Socket };

// lstat looks at the name itself. stat would follow the link and report what it leads to, or fail
// on a dangling one.
bool isLink(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A link to a regular file does not count, since lstat does not follow it. That is what lets
// links() tell a replaced link from one that was written through.
bool isRegular(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Asks for the type without opening the FIFO, because an open for writing would wait for a reader.
bool isFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A socket's name in the folder, left behind when its descriptor is closed.
bool makeSocket(const QString &path)
{
    // Zeroed first, so the name copied in below without its terminator still ends in a NUL.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Equality is refused too, to keep one byte for the NUL. A temporary folder with a very long
    // path therefore makes the setup fail rather than overrun sun_path.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind is what creates the name in the folder. No listen is needed, since nobody connects.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// Takes the raw mode, so links() can set the sticky bit (01777), which QFile's permission flags
// cannot express. Unlike giveTo, chmod follows a link.
bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Changes the owner of the link itself. chown would follow it and give away the file it leads to,
// or fail when there is none. The user's number serves as the group's as well.
bool giveTo(const QString &link, uid_t user)
{
    return ::lchown(QFile::encodeName(link).constData(), user, user) == 0;
}

// Long enough for a save that does not block; a save stuck on a FIFO meets it.
constexpr unsigned kDeadlineSeconds = 20;

} // namespace

// These let the enums travel through test columns, which hold QVariants. They specialise a Qt
// template and so have to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(InPlace)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Special)

class AtomicSaveTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first to collect rows, then runs the slot
    // without it once per row. The two names must stay in step, and so must the column names and
    // types with the QFETCH lines.
    void writes_data();
    void writes();
    void keepsPermissions();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void folderWithoutWriteRights_data();
    void folderWithoutWriteRights();
    void links_data();
    void links();
    void notARegularFile_data();
    void notARegularFile();
};

// Each row saves into a folder that can be written, so a temporary file is possible in all of
// them, whatever inPlace allows.
void AtomicSaveTest::writes_data()
{
    QTest::addColumn<QByteArray>("oldContent");
    QTest::addColumn<bool>("oldExists");
    QTest::addColumn<QByteArray>("newContent");
    QTest::addColumn<InPlace>("inPlace");

    const QByteArray text = "[A]\r\nk=1\r\n";
    QTest::newRow("new file") << QByteArray() << false << text << InPlace::Never;
    QTest::newRow("new file, in place allowed") << QByteArray() << false << text
                                                << InPlace::WhenFolderForbids;
    // The new text is 10 bytes against 65536 old ones, so any tail left of the old file makes the
    // content differ.
    QTest::newRow("longer old file replaced whole") << QByteArray(64 * 1024, 'z') << true << text
                                                    << InPlace::Never;
    QTest::newRow("shorter old file replaced") << QByteArray("old") << true
                                               << QByteArray(1024 * 1024, 'n') << InPlace::Never;
    QTest::newRow("replaced through a temporary file even where in place is allowed")
        << QByteArray(64 * 1024, 'z') << true << text << InPlace::WhenFolderForbids;
    QTest::newRow("empty content") << QByteArray("old") << true << QByteArray() << InPlace::Never;
    // A length found by looking for a NUL would come out as 0 here instead of 100.
    QTest::newRow("NUL bytes") << QByteArray("old") << true << QByteArray(100, '\0')
                               << InPlace::Never;
}

// Checks one successful save from four sides: the reason, the content, the folder's listing, and
// what a handle opened before the save still reads.
void AtomicSaveTest::writes()
{
    QFETCH(QByteArray, oldContent);
    QFETCH(bool, oldExists);
    QFETCH(QByteArray, newContent);
    QFETCH(InPlace, inPlace);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (oldExists)
        QVERIFY(writeFile(path, oldContent));
    // An open handle on the old file still sees the old content when the file was replaced
    // by a rename, and would see the new content had it been overwritten in place.
    QFile oldHandle(path);
    // Has to be open before the save: after a rename the old content can be reached through an
    // open descriptor alone. Nothing is read yet, so no buffered copy can hide an overwrite.
    if (oldExists)
        QVERIFY(oldHandle.open(QIODevice::ReadOnly));

    // A marker that shows a successful save leaves the caller's reason alone.
    QString reason = "untouched";
    QVERIFY(saveAtomically(path, newContent, &reason, inPlace));
    QCOMPARE(reason, QString("untouched"));
    QCOMPARE(readAll(path), newContent);
    // One name and no more: the temporary file is gone under its own name.
    QCOMPARE(entries(dir.path()), QStringList{"settings.ini"});
    if (oldExists)
        QCOMPARE(oldHandle.readAll(), oldContent);
}

// A file put in place by a rename is a new one with its own mode, so the old mode has to be
// carried over on purpose.
void AtomicSaveTest::keepsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(writeFile(path, "old"));
    // Mode 0640. It differs from the 0600 usual for temporary files and from the 0644 that a plain
    // create gives under the common umask, so neither default passes for a kept mode.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));

    QString reason;
    QVERIFY2(saveAtomically(path, "new", &reason), qPrintable(reason));
    QCOMPARE(readAll(path), QByteArray("new"));
    // QFileInfo also reports the rights of the current user, in the User flags. They are masked
    // out because the expected value is written with Owner and Group flags.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             permissions);
}

// Both values of inPlace appear because leave to write in place covers a folder that forbids a
// temporary file and no other error.
void AtomicSaveTest::failureKeepsOldFile_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<InPlace>("inPlace");
    // Built with qt_error_string so that it matches the wording of the system the test runs on. An
    // empty text means any reason will do, as long as there is one.
    QTest::addColumn<QString>("reason"); // the system's text for the error

    QTest::newRow("parent is a regular file")
        << Failure::ParentIsFile << InPlace::Never << qt_error_string(ENOTDIR);
    QTest::newRow("parent is a regular file, in place allowed")
        << Failure::ParentIsFile << InPlace::WhenFolderForbids << qt_error_string(ENOTDIR);
    QTest::newRow("parent missing") << Failure::ParentMissing << InPlace::WhenFolderForbids
                                    << qt_error_string(ENOENT);
    QTest::newRow("target is a folder") << Failure::TargetIsFolder << InPlace::WhenFolderForbids
                                        << QString();
    QTest::newRow("short write: file size limit reached")
        << Failure::FileSizeLimit << InPlace::Never << qt_error_string(EFBIG);
    QTest::newRow("short write, in place allowed")
        << Failure::FileSizeLimit << InPlace::WhenFolderForbids << qt_error_string(EFBIG);
}

// Sets up one obstacle, saves 4096 bytes against it, then checks that the save reported failure
// with a reason and that the folder looks as it did before.
void AtomicSaveTest::failureKeepsOldFile()
{
    QFETCH(Failure, failure);
    QFETCH(InPlace, inPlace);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldContent = "[old]\r\nkept=1\r\n";
    QString target = dir.filePath("settings.ini");
    // The file whose content has to survive. It is the target itself except where the parent is a
    // file: there the parent is what must be kept.
    QString kept = target;
    switch (failure) {
    case Failure::ParentIsFile:
        // Uses a regular file as if it were a folder: plain/settings.ini cannot be resolved, and
        // the system answers ENOTDIR.
        kept = dir.filePath("plain");
        target = kept + "/settings.ini";
        break;
    case Failure::ParentMissing:
        // The old file still goes to settings.ini beside the missing folder. The listing compared
        // at the end would show the folder if the save had created it.
        target = dir.filePath("missing/settings.ini");
        break;
    case Failure::TargetIsFolder:
        QVERIFY(QDir(dir.path()).mkdir("settings.ini"));
        break;
    case Failure::FileSizeLimit:
        break;
    }
    // In the TargetIsFolder row the name is already taken by a folder, so no old file can be
    // written there.
    if (failure != Failure::TargetIsFolder)
        QVERIFY(writeFile(kept, oldContent));
    // Taken after the whole setup, so any difference later comes from the save.
    const QStringList entriesBefore = entries(dir.path());

    QString actualReason;
    // Starts as true, so the check below fails unless the save itself reports failure.
    bool saved = true;
    bool limitActive = true;
    {
        // Below the content's size, above the old file's: a short write, not a failed open.
        std::optional<FileSizeLimit> limit;
        // One failure needs the limit, hence the optional. The guard's block ends before the
        // checks, so they run outside it.
        if (failure == Failure::FileSizeLimit) {
            // 1000 bytes: the old content has 15 and the new one 4096, so writing stops partway
            // with EFBIG.
            limit.emplace(rlim_t(1000));
            limitActive = limit->isActive();
        }
        saved = saveAtomically(target, QByteArray(4096, 'n'), &actualReason, inPlace);
    }
    // Told apart from the save's own result, since without the limit the save would succeed and
    // look like a fault in saveAtomically.
    QVERIFY2(limitActive, "could not lower the file size limit");
    QVERIFY(!saved);
    if (reason.isEmpty())
        QVERIFY(!actualReason.isEmpty());
    else
        QVERIFY2(actualReason.contains(reason), qPrintable(actualReason));
    // The folder must still be a folder, not replaced by a file. In the other rows, apart from the
    // missing parent, the old bytes are read back.
    if (failure == Failure::TargetIsFolder)
        QVERIFY(QFileInfo(target).isDir());
    else if (failure != Failure::ParentMissing)
        QCOMPARE(readAll(kept), oldContent);
    // After a short write this also shows that the half-written temporary file was removed.
    QCOMPARE(entries(dir.path()), entriesBefore);
}

// Of the six rows one may succeed: the file exists, its own mode lets the saver write, and writing
// in place was asked for. Take away any of the three and the save has to fail.
void AtomicSaveTest::folderWithoutWriteRights_data()
{
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<bool>("oldExists");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("saved");

    QTest::newRow("writable file, in place allowed: overwritten")
        << InPlace::WhenFolderForbids << true << true << true;
    QTest::newRow("writable file, never in place: kept")
        << InPlace::Never << true << true << false;
    QTest::newRow("read-only file, in place allowed: kept")
        << InPlace::WhenFolderForbids << true << false << false;
    QTest::newRow("read-only file, never in place: kept")
        << InPlace::Never << true << false << false;
    // Writing in place means overwriting a file that is there. Creating one would need the right
    // to write to the folder.
    QTest::newRow("no file, in place allowed: none made")
        << InPlace::WhenFolderForbids << false << false << false;
    QTest::newRow("no file, never in place: none made") << InPlace::Never << false << false
                                                        << false;
}

// Takes away the folder's write bits, saves as a user bound by them, and restores the rights
// before looking at the result.
void AtomicSaveTest::folderWithoutWriteRights()
{
    QFETCH(InPlace, inPlace);
    QFETCH(bool, oldExists);
    QFETCH(bool, fileWritable);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    // The three sets are 0444, 0222 and 0111. The file gets 0666 or 0444 and the folder 0555.
    // Rights go to others too, because the saver may not be the owner.
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Longer than the new content: an overwrite in place must cut it.
    const QByteArray oldContent(4096, 'z');
    const QByteArray newContent = "[A]\r\nk=1\r\n";
    if (oldExists) {
        QVERIFY(writeFile(path, oldContent));
        QVERIFY(QFile::setPermissions(path, fileWritable ? readable | writable : readable));
    }
    // Anyone may enter the folder and read it; nobody may add to it.
    QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));

    // Root may write whatever the mode says, so the save has to run without root's rights. The
    // lambda's answer comes back as a status: true as 0, false as 1. The 2 for a missing reason
    // matches neither.
    const int result = runUnprivileged([&] {
        QString reason;
        const bool ok = saveAtomically(path, newContent, &reason, inPlace);
        // A failure without its reason is a failure of the test.
        if (!ok && reason.isEmpty())
            _exit(2);
        return ok;
    });
    // Comes before any check, because a failed check returns from the function at once, and
    // QTemporaryDir could not empty a folder it may not write to.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (result == kCannotDropRights)
        QSKIP("running as root and cannot become the user nobody, so folder rights cannot be tested");
    QCOMPARE(result, saved ? 0 : 1);
    if (saved)
        QCOMPARE(readAll(path), newContent);
    else if (oldExists)
        QCOMPARE(readAll(path), oldContent);
    // Neither a new settings.ini nor a temporary file may have appeared in the folder.
    QCOMPARE(entries(dir.path()), oldExists ? QStringList{"settings.ini"} : QStringList());
}

// The outcome hangs on who owns each link and who may write to the folder holding it. inPlace does
// not widen that rule: it matters just for how a file is written once the links are accepted.
void AtomicSaveTest::links_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<int>("folderMode");     // of the folder that holds the link
    QTest::addColumn<bool>("viaOwnLink");    // the saved path is the saver's own link to it
    QTest::addColumn<bool>("victimExists");  // the file the link leads to
    QTest::addColumn<bool>("unprivileged");  // saved as nobody, the folders unwritable to it
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("another user's link: replaced")
        << Owner::Other << 0700 << false << true << false << InPlace::Never << Outcome::LinkReplaced;
    QTest::newRow("another user's link, in place allowed: replaced")
        << Owner::Other << 0700 << false << true << false << InPlace::WhenFolderForbids
        << Outcome::LinkReplaced;
    QTest::newRow("another user's link to no file: replaced, nothing made where it leads")
        << Owner::Other << 0700 << false << false << false << InPlace::Never << Outcome::LinkReplaced;
    QTest::newRow("own link in a folder anyone may write: replaced")
        << Owner::Saver << 0777 << false << true << false << InPlace::Never << Outcome::LinkReplaced;
    // The sticky bit keeps others from removing the link, yet the folder still counts as one that
    // others may write to.
    QTest::newRow("own link in a sticky folder anyone may write: replaced")
        << Owner::Saver << 01777 << false << true << false << InPlace::WhenFolderForbids
        << Outcome::LinkReplaced;
    QTest::newRow("own link in a folder its group may write: replaced")
        << Owner::Saver << 0770 << false << true << false << InPlace::Never << Outcome::LinkReplaced;
    // Two links in a row: the first is followed, the second is not and gets replaced. The first
    // must still be a link afterwards.
    QTest::newRow("own link to another user's link: that link replaced")
        << Owner::Other << 0700 << true << true << false << InPlace::Never << Outcome::LinkReplaced;
    QTest::newRow("own link in a private folder: written through")
        << Owner::Saver << 0700 << false << true << false << InPlace::Never << Outcome::Through;
    // Read and search rights of others make no difference. The write bits decide.
    QTest::newRow("own link in a folder others may read: written through")
        << Owner::Saver << 0755 << false << true << false << InPlace::Never << Outcome::Through;
    QTest::newRow("own link to own link: written through")
        << Owner::Saver << 0700 << true << true << false << InPlace::Never << Outcome::Through;
    // The link may not be followed, and the folder does not let nobody replace it, so failing is
    // all that is left. The file behind it has mode 0666, so following the link would have worked.
    QTest::newRow("another user's link, folder unwritable, in place allowed: refused")
        << Owner::Other << 0755 << false << true << true << InPlace::WhenFolderForbids
        << Outcome::Refused;
    // The link is accepted, but no temporary file can be made next to the target, so the target is
    // overwritten.
    QTest::newRow("own link, folder unwritable, in place allowed: written through in place")
        << Owner::Saver << 0755 << false << true << true << InPlace::WhenFolderForbids
        << Outcome::Through;
}

// The saved name is a link (in "shared") to a private file of the saver's (in "victim"); the
// file must change only when the saver can vouch for every link on the way.
void AtomicSaveTest::links()
{
    QFETCH(Owner, owner);
    QFETCH(int, folderMode);
    QFETCH(bool, viaOwnLink);
    QFETCH(bool, victimExists);
    QFETCH(bool, unprivileged);
    QFETCH(InPlace, inPlace);
    QFETCH(Outcome, outcome);

    // Skipping comes before anything is created. lchown to a different user is refused without
    // root's rights.
    if (geteuid() != 0)
        QSKIP("giving a link to another user needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shared = dir.filePath("shared");
    const QString victimFolder = dir.filePath("victim");
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("victim"));
    const QString victim = victimFolder + "/private.txt";
    const QByteArray secret = "the saver's own private file\n";
    // Writable by nobody when nobody saves, so that only the rule about links can keep it.
    const mode_t victimMode = unprivileged ? 0666 : 0600;
    if (victimExists) {
        QVERIFY(writeFile(victim, secret));
        QVERIFY(setMode(victim, victimMode));
    }
    const QString link = shared + "/settings.ini";
    // Made whether or not the file exists, so a row without victimExists has a dangling link.
    QVERIFY(QFile::link(victim, link));
    // Root saves unless nobody does: the saver's own links belong to whoever saves.
    const uid_t saver = unprivileged ? testkit::kOtherUser : 0;
    // The reverse of saver. In the unprivileged rows the other user is root, whose links are not
    // followed either.
    const uid_t other = unprivileged ? 0 : testkit::kOtherUser;
    QVERIFY(giveTo(link, owner == Owner::Saver ? saver : other));
    QString saved = link;
    if (viaOwnLink) {
        saved = dir.filePath("own-link.ini");
        // A relative target, to be resolved against the folder of own-link.ini and not the working
        // directory. The link it leads to holds an absolute path, so a chain covers both kinds.
        QVERIFY(QFile::link("shared/settings.ini", saved));
        QVERIFY(giveTo(saved, saver));
    }
    // chmod is not cut by the umask, so the folder has exactly the mode of the row.
    QVERIFY(setMode(shared, mode_t(folderMode)));
    if (unprivileged) {
        // QTemporaryDir makes its folder for the owner alone. 0755 lets nobody pass through
        // without letting it add a file.
        QVERIFY(setMode(dir.path(), 0755));
        QVERIFY(setMode(victimFolder, 0755));
    }

    const QByteArray newContent = "[A]\r\nk=1\r\n";
    const int result = runInChild([&] {
        QString reason;
        const bool ok = saveAtomically(saved, newContent, &reason, inPlace);
        // A failure without its reason is a failure of the test.
        if (!ok && reason.isEmpty())
            _exit(2);
        return ok;
    }, unprivileged, kDeadlineSeconds);
    setMode(shared, 0700);
    if (result == kCannotDropRights)
        QSKIP("cannot become the user nobody");

    QCOMPARE(result, outcome == Outcome::Refused ? 1 : 0);
    // Where the saved path is the saver's own link, that link survives every outcome, even when
    // the one behind it is replaced.
    QVERIFY(!viaOwnLink || isLink(saved));
    switch (outcome) {
    // The mode is checked with the content, since a target replaced by a rename would otherwise be
    // able to lose it.
    case Outcome::Through:
        QVERIFY(isLink(link));
        QCOMPARE(readAll(victim), newContent);
        QCOMPARE(testkit::modeOf(victim), int(victimMode));
        break;
    // Falls through on purpose: a replaced link and a refused save share the checks that the
    // private file was left alone.
    case Outcome::LinkReplaced:
        QVERIFY(isRegular(link));
        QCOMPARE(readAll(link), newContent);
        [[fallthrough]];
    case Outcome::Refused:
        // Applies to a refused save. After LinkReplaced the name is a regular file by design, as
        // checked above.
        QVERIFY(outcome != Outcome::Refused || isLink(link));
        if (victimExists) {
            QCOMPARE(readAll(victim), secret);
            QCOMPARE(testkit::modeOf(victim), int(victimMode));
        }
        // Without a victim the folder must stay empty: a save that followed the dangling link
        // would have created private.txt.
        QCOMPARE(entries(victimFolder), victimExists ? QStringList{"private.txt"} : QStringList());
        break;
    }
    QCOMPARE(entries(shared), QStringList{"settings.ini"});
}

// In a writable folder a rename over the FIFO or socket would succeed, so the refusal has to come
// from a check of the type and not from a system error.
void AtomicSaveTest::notARegularFile_data()
{
    QTest::addColumn<Special>("special");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<InPlace>("inPlace");

    QTest::newRow("FIFO") << Special::Fifo << true << InPlace::Never;
    QTest::newRow("FIFO, in place allowed") << Special::Fifo << true << InPlace::WhenFolderForbids;
    QTest::newRow("FIFO in a folder the saver cannot write, in place allowed")
        << Special::Fifo << false << InPlace::WhenFolderForbids;
    QTest::newRow("FIFO in a folder the saver cannot write") << Special::Fifo << false
                                                             << InPlace::Never;
    QTest::newRow("FIFO behind the saver's own link") << Special::FifoBehindOwnLink << true
                                                      << InPlace::WhenFolderForbids;
    QTest::newRow("socket") << Special::Socket << true << InPlace::WhenFolderForbids;
}

// A FIFO or a socket is never written: the save fails at once with its reason,
// without waiting for a reader, and leaves it where it was.
void AtomicSaveTest::notARegularFile()
{
    QFETCH(Special, special);
    QFETCH(bool, folderWritable);
    QFETCH(InPlace, inPlace);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Historical.txt");
    // Lies at the saved name itself, or under "pipe" when the saved name is to be a link to it.
    // The socket row makes no FIFO.
    const QString fifo = special == Special::Fifo ? path : dir.filePath("pipe");
    if (special == Special::Socket)
        QVERIFY(makeSocket(path));
    else
        QVERIFY(testkit::makeFifo(fifo));
    if (special == Special::FifoBehindOwnLink)
        QVERIFY(QFile::link("pipe", path));
    if (!folderWritable)
        QVERIFY(setMode(dir.path(), 0755));
    const QStringList entriesBefore = entries(dir.path());

    // Success of the child means that the save was refused for the expected reason, so 0 is the
    // good result here, unlike in links(). Another failure, such as a denied open, counts as
    // wrong.
    const int result = runInChild([&] {
        QString reason;
        const bool ok = saveAtomically(path, "[A]\r\nk=1\r\n", &reason, inPlace);
        return !ok && reason.contains("not a regular file");
    }, !folderWritable, kDeadlineSeconds);
    setMode(dir.path(), 0700);

    if (result == kCannotDropRights)
        QSKIP("cannot become the user nobody");
    // Checked ahead of the plain comparison, so a blocked save is reported as such and not as an
    // unexplained number.
    QVERIFY2(result != kHung, "the save waited for a reader of the FIFO");
    QCOMPARE(result, 0);
    QCOMPARE(entries(dir.path()), entriesBefore);
    // The listing compares names alone. A regular file renamed over the FIFO would pass it, so the
    // type is asked for as well.
    if (special != Special::Socket)
        QVERIFY(isFifo(fifo));
}

// Needs no display, since it sets up a QCoreApplication. The moc output is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(AtomicSaveTest)

#include "tst_atomicsave.moc"
