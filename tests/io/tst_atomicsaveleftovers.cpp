// Tests of what saveAtomically tidies: the temporary files of its pattern that a save killed
// before its rename left beside the same target, once they are old, and nothing else.
#include "io/atomicsave.h"
#include "testkit/core/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands under the leftover's name when the save runs. Only a plain file may be removed.
enum class Kind { File, Link, Folder };

// Sets the entry's own modification time (a link's, not its target's) that many minutes back.
bool makeOlder(const QString &path, int minutes)
{
    // Whole seconds: 11 minutes gives a time 660 seconds before now.
    const timespec when{std::time(nullptr) - minutes * 60, 0};
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// lstat looks at the entry itself, so a link counts as present whatever has become of its target.
bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class AtomicSaveLeftoversTest : public QObject
{
    Q_OBJECT

private slots:
    void leftovers_data();
    void leftovers();
};

// Each "kept" row departs from the first, removed one in one respect, such as age, kind, owner or
// name, so a failure points at the condition that was missed.
void AtomicSaveLeftoversTest::leftovers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("minutesOld");
    QTest::addColumn<bool>("otherUsers");
    QTest::addColumn<bool>("removed");

    QTest::newRow("old leftover: removed") << ".Historical.txt.a1B2c3" << Kind::File << 11 << false << true;
    QTest::newRow("a day old: removed") << ".Historical.txt.zZ09aa" << Kind::File << 24 * 60 << false << true;
    QTest::newRow("fresh leftover: kept") << ".Historical.txt.a1B2c3" << Kind::File << 0 << false << false;
    // With the 11 minutes of the first row this brackets the age limit: 9 is still too young, 11
    // is old enough.
    QTest::newRow("nine minutes old: kept") << ".Historical.txt.a1B2c3" << Kind::File << 9 << false << false;
    QTest::newRow("link of the pattern: kept, its target untouched")
        << ".Historical.txt.a1B2c3" << Kind::Link << 11 << false << false;
    QTest::newRow("folder of the pattern: kept") << ".Historical.txt.a1B2c3" << Kind::Folder << 11 << false << false;
    QTest::newRow("another user's: kept") << ".Historical.txt.a1B2c3" << Kind::File << 11 << true << false;
    QTest::newRow("five letters: kept") << ".Historical.txt.a1B2c" << Kind::File << 11 << false << false;
    QTest::newRow("seven letters: kept") << ".Historical.txt.a1B2c3d" << Kind::File << 11 << false << false;
    QTest::newRow("a letter outside the alphabet: kept") << ".Historical.txt.a1B-c3" << Kind::File << 11 << false << false;
    QTest::newRow("not hidden: kept") << "Historical.txt.a1B2c3" << Kind::File << 11 << false << false;
    QTest::newRow("another target's leftover: kept") << ".settings.ini.a1B2c3" << Kind::File << 11 << false << false;
    // This name also begins with ".Historical.txt.", so matching the prefix is not enough: what
    // follows, "bak.a1B2c3", is ten characters and not six.
    QTest::newRow("a longer target's leftover: kept") << ".Historical.txt.bak.a1B2c3" << Kind::File << 11 << false << false;
}

void AtomicSaveLeftoversTest::leftovers()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, minutesOld);
    QFETCH(bool, otherUsers);
    QFETCH(bool, removed);

    // Only root may give a file away, so for other users this row is skipped rather than failed.
    if (otherUsers && geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString leftover = dir.filePath(name);
    // What a link of the pattern leads to, old as well.
    const QString victim = dir.filePath("victim.txt");
    const QByteArray secret = "the user's own file\n";
    QVERIFY(testkit::writeFile(victim, secret));
    // Were the victim fresh, a save that followed the link might spare it for its age alone, and
    // the row would prove nothing.
    QVERIFY(makeOlder(victim, minutesOld));
    switch (kind) {
    case Kind::File:
        QVERIFY(testkit::writeFile(leftover, "half a history"));
        break;
    case Kind::Link:
        // A relative target is resolved from the link's own folder, so it leads to the victim
        // beside it.
        QVERIFY(QFile::link("victim.txt", leftover));
        break;
    case Kind::Folder:
        QVERIFY(QDir(dir.path()).mkdir(name));
        break;
    }
    // lchown acts on the entry itself and would not follow a link.
    if (otherUsers)
        QVERIFY(::lchown(QFile::encodeName(leftover).constData(), testkit::kOtherUser, testkit::kOtherUser) == 0);
    // Has to come after the entry is made, since creating or writing it sets its modification time
    // to now.
    QVERIFY(makeOlder(leftover, minutesOld));

    QString reason;
    // The one call under test: it has to write the target and tidy in the same run. On failure the
    // test prints the reason it gave.
    QVERIFY2(saveAtomically(dir.filePath("Historical.txt"), "new history\r\n", &reason), qPrintable(reason));
    QCOMPARE(testkit::readAll(dir.filePath("Historical.txt")), QByteArray("new history\r\n"));
    QCOMPARE(exists(leftover), !removed);
    QCOMPARE(testkit::readAll(victim), secret);
    // Nothing else of the pattern: the save's own temporary file is gone too.
    QStringList expected{"Historical.txt", "victim.txt"};
    if (!removed)
        expected << name;
    expected.sort();
    // The leftovers' names begin with a dot, so without QDir::Hidden they would be missing from
    // the list.
    QStringList found = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Both lists are sorted by the same QStringList::sort, so the order entryList chooses does not
    // matter.
    found.sort();
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(AtomicSaveLeftoversTest)

#include "tst_atomicsaveleftovers.moc"
