// orvanta-publish make run as the maker runs it: a signed release folder that the update
// component accepts, and refusals (bad options, names, sizes, a secret key that would go out
// or that others can read, a full disk) that leave nothing behind.
#include "publishfixture.h"

#include "testkit/core/files.h"
#include "update/updateinfo.h"
#include "version.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace publishfixture;

namespace {

// One file of the program folder together with what its published copy must match.
// makeProgramFolder() writes these records to disk, and makePublishesTheProgramFolder() later
// compares the copies and the signed file list with the same records, so the expected values live
// in one place.
struct ReleaseFile
{
    QString name;
    QByteArray bytes;
    // Permission bits for the source file. The copy must keep the execute bits and be readable by
    // everybody, so 0755 and 0644 cover a program and a data file.
    int mode;
    QByteArray sha256; // from elsewhere than the tool: a published vector or Qt's own hash
};

// The seed is fixed, so a given size yields the same bytes in every run and a failing row can be
// repeated. It also makes a shorter result a prefix of a longer one: two calls do not give
// independent data.
QByteArray randomBytes(qsizetype size)
{
    // Left uninitialised because the loop below overwrites every byte before anything reads it.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator rng(7);
    for (char &c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}

// The program folder as `cmake --install` lays it. Kestrilon.dll spans several of the tool's
// read chunks; Murabeth.dll is "abc", whose SHA-256 is the FIPS 180-2 example.
QList<ReleaseFile> releaseFiles()
{
    // Built on the first call and kept, since over 2 MiB of random bytes and their hashes would
    // otherwise be made again for each test row.
    static const QList<ReleaseFile> files = [] {
        QList<ReleaseFile> list = {
            {QStringLiteral("English.lng"), QByteArray("[Texts]\r\nCaption=Orvanta \xc3\xa7\r\n"), 0644, {}},
            {QStringLiteral("Kestrilon.dll"), randomBytes(2 * 1024 * 1024 + 517), 0644, {}},
            {QStringLiteral("Murabeth.dll"), QByteArray("abc"), 0644,
             QByteArray::fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")},
            {QStringLiteral("Orvanta"), QByteArray("\x7f" "ELF\0\1\2\r\n", 9) + randomBytes(3000), 0755, {}},
        };
        // Fills in a digest where the list gave none. The one given for "abc" stays as written, so
        // at least one file is checked against a value that Qt's hash did not produce.
        for (ReleaseFile &f : list)
            if (f.sha256.isEmpty())
                f.sha256 = QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256);
        return list;
    }();
    return files;
}

// What the release must leave out: files the program writes, a hidden file, a folder.
const QStringList kSkippedNames = {QStringLiteral(".hidden"), QStringLiteral("Historical.txt"),
                                   QStringLiteral("lang"), QStringLiteral("settings.ini"),
                                   QStringLiteral("WUPDATE.LOG")};

// Lays the files to be published and, beside them, one entry for each of kSkippedNames. A name
// added to that list needs an entry here too, or the test that looks for it in the tool's output
// fails.
bool makeProgramFolder(const QString &dir)
{
    // Creating the subfolder also creates dir itself as its parent, so this has to come before the
    // files are written.
    if (!QDir().mkpath(dir + QStringLiteral("/lang")))
        return false;
    for (const ReleaseFile &f : releaseFiles())
        if (!writeFile(dir + u'/' + f.name, f.bytes, f.mode))
            return false;
    return writeFile(dir + QStringLiteral("/lang/Deutsch.lng"), "x") && writeFile(dir + QStringLiteral("/.hidden"), "x")
        && writeFile(dir + QStringLiteral("/settings.ini"), "[Main]\r\n")
        && writeFile(dir + QStringLiteral("/Historical.txt"), "1\r\n")
        && writeFile(dir + QStringLiteral("/WUPDATE.LOG"), "log\n");
}

// A file whose name is given as raw bytes, so that names no QString can spell work too.
bool makeRawFile(const QString &dir, const QByteArray &name, qint64 size, int mode)
{
    // The name is joined as bytes after the folder is encoded. Passing it through QString would
    // change a name such as "Extra\xff.dll", which is not valid UTF-8.
    const QByteArray path = QFile::encodeName(dir) + '/' + name;
    // O_EXCL makes a clash with an existing name fail instead of resizing that file: on a file
    // system that ignores letter case, "ORVANTA" would otherwise hit the folder's Orvanta. The
    // process umask can take bits from the mode given here, hence the fchmod() below.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, mode_t(mode));
    if (fd < 0)
        return false;
    // Sparse, so that files past the size bounds cost no disk space.
    const bool ok = ::ftruncate(fd, size) == 0 && ::fchmod(fd, mode_t(mode)) == 0;
    // The close stands before the && so that the descriptor is released even when setting the size
    // or the mode failed.
    return ::close(fd) == 0 && ok;
}

// The form that --date takes, day first and zero-padded: 1 February 2026 becomes "01/02/2026".
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Replaces, adds or (with a null value) drops "--name value" pairs of args.
QStringList withChanges(QStringList args, const QStringList &changes)
{
    for (qsizetype c = 0; c + 1 < changes.size(); c += 2) {
        const qsizetype at = args.indexOf(changes[c]);
        if (at >= 0)
            args.remove(at, 2);
        // Null and empty differ here: QString() drops the option, while an empty string that is
        // not null would still be passed as its value.
        if (!changes[c + 1].isNull())
            args << changes[c] << changes[c + 1];
    }
    return args;
}

} // namespace

// Runs the publishing tool on a program folder laid afresh in a temporary folder for every row,
// then judges it by its exit code, its output and what lies under --to. The rows share nothing but
// the maker's key pair, which no test changes.
class PublishTest : public QObject
{
    Q_OBJECT

    MakerKey m_key;

    QStringList makeArgs(const QString &secret, const QString &from, const QString &to) const
    {
        return {QStringLiteral("make"), QStringLiteral("--secret"), secret, QStringLiteral("--version"),
                QStringLiteral("1.2.3.4"), QStringLiteral("--from"), from, QStringLiteral("--to"), to};
    }

private slots:
    // Qt Test calls this before it asks for any rows, which matters because several _data()
    // functions build their rows from m_key.
    void initTestCase() { makeMakerKey(m_key); }

    void makePublishesTheProgramFolder_data()
    {
        QTest::addColumn<QStringList>("extraArgs");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("expires");
        QTest::addColumn<bool>("emptyReleaseFolder");
        const QDate today = QDate::currentDate();
        const QDate yesterday = today.addDays(-1);
        // Dated yesterday so that the start of the count shows: 30 days must run from the release
        // date, which ends 29 days from today, and not from the day the tool is run.
        QTest::newRow("given date and expiry")
            << QStringList{QStringLiteral("--date"), dateText(yesterday), QStringLiteral("--expires"), QStringLiteral("30")}
            << yesterday << yesterday.addDays(30) << false;
        QTest::newRow("defaults: today, 90 days") << QStringList() << today << today.addDays(90) << false;
        // Pairs with the row in makeRefuses_data() where the release folder already holds a file:
        // the folder's existence is accepted, its having content is not.
        QTest::newRow("an empty release folder is taken") << QStringList() << today << today.addDays(90) << true;
    }

    // Checks a successful release from two sides: the files on disk by name, mode and bytes, and
    // the signed information as the update component reads it.
    void makePublishesTheProgramFolder()
    {
        QFETCH(QStringList, extraArgs);
        QFETCH(QDate, date);
        QFETCH(QDate, expires);
        QFETCH(bool, emptyReleaseFolder);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Orvanta"));
        const QString to = dir.filePath(QStringLiteral("site"));
        const QString release = to + QStringLiteral("/wuOrvanta");
        QVERIFY(makeProgramFolder(from));
        if (emptyReleaseFolder)
            QVERIFY(QDir().mkpath(release));
        // A line break, a backslash and letters outside ASCII have to come back unchanged after
        // the notes were written to a line-based file and parsed again.
        const QString notes = QStringLiteral("Faster sieve.\nA \\ backslash, ção.");

        const ToolRun run = runTool(makeArgs(m_key.secretPath, from, to) + extraArgs
                                    + QStringList{QStringLiteral("--notes"), notes});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Each file left out must be reported to the maker. The quotes are part of the search, so
        // "lang" is not found by chance inside a path or a longer word.
        for (const QString &name : kSkippedNames)
            QVERIFY2(run.out.contains(u'"' + name + u'"'), qPrintable(name));

        // Nothing but the release folder, readable by a web server, holding exactly this.
        QCOMPARE(entries(to), QStringList{QStringLiteral("wuOrvanta")});
        QCOMPARE(modeOf(release), 0755);
        QStringList expectedNames = {QStringLiteral("Orvanta.INF"), QStringLiteral("Orvanta.INF.sig")};
        for (const ReleaseFile &f : releaseFiles()) {
            expectedNames << f.name;
            const QString copy = release + u'/' + f.name;
            QVERIFY2(readFile(copy) == f.bytes, qPrintable(f.name));
            // The execute bits must equal the source's: 0111 for Orvanta with 0755, none for the
            // files with 0644.
            QCOMPARE(modeOf(copy) & 0111, f.mode & 0111);
            QCOMPARE(modeOf(copy) & 0444, 0444);
        }
        // The lists are compared in order, and the two information files were put in first, so the
        // names need sorting.
        expectedNames.sort();
        QCOMPARE(entries(release), expectedNames);

        const QByteArray signature = readFile(release + QStringLiteral("/Orvanta.INF.sig"));
        QCOMPARE(signature.size(), kUpdateSignatureBytes);
        const QByteArray infoBytes = readFile(release + QStringLiteral("/Orvanta.INF"));
        QVERIFY(infoBytes.startsWith("[Update]\r\nProduct=Orvanta\r\n"));
        // The program's own check does the reading, so a difference between tool and program in
        // format, signature or dates fails here. It gets the public key alone, as an installed
        // program would.
        const UpdateCheckResult result = checkUpdateInfo(infoBytes, signature, m_key.publicKey, FileVersion{}, QDate::currentDate());
        QVERIFY2(result.accepted, qPrintable(result.reason));
        QVERIFY(result.info.version == version(1, 2, 3, 4));
        QCOMPARE(result.info.date, date);
        QCOMPARE(result.info.expires, expires);
        QCOMPARE(result.info.notes, notes);
        // Equal counts, together with finding every expected name below, rule out extra entries in
        // the list.
        QCOMPARE(result.info.files.size(), releaseFiles().size());
        for (const ReleaseFile &f : releaseFiles()) {
            // Looked up by name because the order of the entries in the list is not part of what
            // is tested.
            const auto listed = std::find_if(result.info.files.cbegin(), result.info.files.cend(),
                                             [&f](const UpdateFile &u) { return u.name == f.name; });
            QVERIFY2(listed != result.info.files.cend(), qPrintable(f.name));
            QCOMPARE(listed->size, qint64(f.bytes.size()));
            QCOMPARE(listed->sha256.toHex(), f.sha256.toHex());
        }
    }

    void makeWarnsOfAnotherProgramVersion_data()
    {
        QTest::addColumn<QByteArray>("program"); // the folder's Orvanta; null: this build's program
        QTest::addColumn<QString>("builtAs");    // the version the warning names; empty: no warning

        // The literal is split after \x7f because the E that follows is a hex digit and would be
        // read into the escape. The length 9 is given because the text holds a zero byte, at which
        // a plain C string would end.
        const QByteArray elf = QByteArray("\x7f" "ELF\0\1\2\r\n", 9) + randomBytes(3000);
        // The byte after the stamp is 0x7f, the start of the second block, so the version has to
        // be read as ending there.
        QTest::newRow("stamped as --version") << elf + "OrvantaFileVersion=1.2.3.4" + elf << QString();
        QTest::newRow("stamped with another version") << elf + "OrvantaFileVersion=1.0.0.1" + elf << QStringLiteral("1.0.0.1");
        // The length 20 is the 19 characters of the prefix and the zero byte after it. A prefix
        // with no version behind it must not end the search, and the real stamp here is the last
        // text in the file.
        QTest::newRow("a bare stamp prefix first")
            << elf + QByteArray("OrvantaFileVersion=\0", 20) + elf + "OrvantaFileVersion=1.2.3.3" << QStringLiteral("1.2.3.3");
        QTest::newRow("no stamp") << elf << QString();
        // Expects a warning, so the row holds as long as this build's own version is not 1.2.3.4.
        QTest::newRow("this build's program") << QByteArray() << QString::fromLatin1(orvanta::version::kText);
    }

    // A --version other than the one the folder's program was built as (a release of a
    // changed language file, say) is made all the same, with a warning on standard error.
    void makeWarnsOfAnotherProgramVersion()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, builtAs);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Orvanta"));
        const QString to = dir.filePath(QStringLiteral("site"));
        QVERIFY(makeProgramFolder(from));
        // The null value from the last row stands for the built program, which shows that the
        // stamp is found in a real executable and not just in made-up bytes.
        if (program.isNull())
            program = readFile(QStringLiteral(ORVANTA_PROGRAM));
        QVERIFY(writeFile(from + QStringLiteral("/Orvanta"), program, 0755));

        const ToolRun run = runTool(makeArgs(m_key.secretPath, from, to));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readFile(to + QStringLiteral("/wuOrvanta/Orvanta")), program);
        QVERIFY(QFile::exists(to + QStringLiteral("/wuOrvanta/Orvanta.INF.sig")));
        // Standard error is compared as a whole, so a stray extra message fails the test, as does
        // any message at all in the rows without a warning. Both values go into one arg() call,
        // which leaves a % sign in the path alone.
        const QString warning = builtAs.isEmpty()
            ? QString()
            : QStringLiteral("orvanta-publish: warning: the program in %1 is version %2, not 1.2.3.4 as --version says; "
                             "the release is made all the same\n").arg(from, builtAs);
        QCOMPARE(run.err, warning);
    }

    // Each row spoils one thing in a run that would otherwise succeed. Exit code 2 stands for a
    // command line that cannot be read, such as a missing --from or an impossible date; 1 stands
    // for a well-formed request that is refused, such as a folder that does not exist.
    void makeRefuses_data()
    {
        QTest::addColumn<QStringList>("changes");       // see withChanges(); "@" stands for the row's folder
        QTest::addColumn<QByteArray>("secret");         // null: no secret file
        QTest::addColumn<QByteArrayList>("extraFiles"); // raw names added to the program folder
        QTest::addColumn<qint64>("extraSize");
        QTest::addColumn<int>("extraMode");
        QTest::addColumn<bool>("releaseTaken");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions"); // the error line names the culprit

        const QByteArrayList none;
        const auto optionRow = [&](const char *name, const char *option, const QString &value, int exitCode,
                                   const QString &mentions) {
            QTest::newRow(name) << QStringList{QString::fromLatin1(option), value} << m_key.secret << none << qint64(0)
                                << 0644 << false << exitCode << mentions;
        };
        // The options stay valid, so the extra files alone cause the refusal. One byte and mode
        // 0644 are the defaults, for rows in which just the name matters.
        const auto fileRow = [&](const char *name, const QByteArrayList &files, const QString &mentions,
                                 qint64 size = 1, int mode = 0644) {
            QTest::newRow(name) << QStringList() << m_key.secret << files << size << mode << false << 1 << mentions;
        };
        const auto secretRow = [&](const char *name, const QByteArray &secret) {
            QTest::newRow(name) << QStringList() << secret << none << qint64(0) << 0644 << false << 1
                                << QStringLiteral("update.key");
        };

        optionRow("version with three numbers", "--version", QStringLiteral("1.2.3"), 2, QStringLiteral("--version"));
        optionRow("version number above 65535", "--version", QStringLiteral("1.2.3.65536"), 2, QStringLiteral("--version"));
        // Number parsing that skips blanks, as QString::toInt() does, would let this one through.
        optionRow("version with a blank", "--version", QStringLiteral("1.2.3. 4"), 2, QStringLiteral("--version"));
        optionRow("version 0.0.0.0, newer than no program", "--version", QStringLiteral("0.0.0.0"), 1,
                  QStringLiteral("0.0.0.0"));
        // The null value makes withChanges() remove the option and its folder from the command
        // line.
        optionRow("no --from", "--from", QString(), 2, QStringLiteral("--from"));
        optionRow("--from folder missing", "--from", QStringLiteral("@/nowhere"), 1, QStringLiteral("nowhere"));
        optionRow("--date no real day", "--date", QStringLiteral("31/02/2026"), 2, QStringLiteral("--date"));
        optionRow("--date in another format", "--date", QStringLiteral("2026-02-01"), 2, QStringLiteral("--date"));
        // With the default of 90 days this release ran out on 31/03/2000. The date itself is well
        // formed, hence exit code 1 and not 2.
        optionRow("--date long past, so expired already", "--date", QStringLiteral("01/01/2000"), 1,
                  QStringLiteral("expired"));
        optionRow("--expires 0", "--expires", QStringLiteral("0"), 2, QStringLiteral("--expires"));
        optionRow("--expires negative", "--expires", QStringLiteral("-5"), 2, QStringLiteral("--expires"));
        optionRow("--expires no number", "--expires", QStringLiteral("ten"), 2, QStringLiteral("--expires"));
        optionRow("--expires above ten years", "--expires", QStringLiteral("3651"), 2, QStringLiteral("--expires"));
        optionRow("notes with a control character", "--notes", QStringLiteral("bell\x07"), 1, QStringLiteral("notes"));
        optionRow("notes too long", "--notes", QString(kUpdateMaxNotesLength + 1, u'x'), 1, QStringLiteral("notes"));

        // A null array makes makeRefuses() write no key file, while --secret still names its path.
        secretRow("secret key file missing", QByteArray());
        secretRow("secret key of 63 bytes", m_key.secret.first(63));
        secretRow("secret key of 65 bytes", m_key.secret + 'x');
        QByteArray mismatched = m_key.secret;
        // Byte 40 lies beyond the 32-byte seed, in the public half. The length stays right, so the
        // tool has to compare the halves to notice the change.
        mismatched[40] = char(mismatched[40] ^ 1);
        secretRow("secret key halves that do not belong together", mismatched);

        QTest::newRow("release folder already holds a file")
            << QStringList() << m_key.secret << none << qint64(0) << 0644 << true << 1 << QStringLiteral("wuOrvanta");

        fileRow("name with a leading blank", {" Extra.dll"}, QStringLiteral("\" Extra.dll\""));
        fileRow("name with a trailing blank", {"Extra.dll "}, QStringLiteral("\"Extra.dll \""));
        fileRow("name with a trailing dot", {"Extra."}, QStringLiteral("\"Extra.\""));
        // The expected text holds just the part after the control character, leaving open how the
        // tool spells that character out. The row with the line break does the same.
        fileRow("name with a control character", {"Ex\x01tra.dll"}, QStringLiteral("tra.dll"));
        fileRow("name with a line break", {"Ex\ntra.dll"}, QStringLiteral("tra.dll"));
        fileRow("name with a backslash", {"Ex\\tra.dll"}, QStringLiteral("Ex\\tra.dll"));
        fileRow("name with a colon", {"C:Extra.dll"}, QStringLiteral("C:Extra.dll"));
        fileRow("name not valid UTF-8", {"Extra\xff.dll"}, QStringLiteral("Extra"));
        fileRow("name differing from another only in letter case", {"ORVANTA"}, QStringLiteral("ORVANTA"));
        fileRow("name of the information file", {"Orvanta.INF"}, QStringLiteral("Orvanta.INF"));
        fileRow("file above the size bound", {"Big.dll"}, QStringLiteral("Big.dll"), kUpdateMaxFileSize + 1);
        // Three times a third plus one exceeds the total by 1 to 3 bytes, whatever the division
        // drops. For the total to be the cause, that size must stay within kUpdateMaxFileSize.
        fileRow("files above the total bound", {"Big1.dll", "Big2.dll", "Big3.dll"},
                QString::number(kUpdateMaxTotalSize), kUpdateMaxTotalSize / 3 + 1);
        QByteArrayList many;
        // Counting from 4, the files already there, up to and including the bound adds
        // kUpdateMaxFiles - 3 names, which makes one more than allowed.
        for (qsizetype i = releaseFiles().size(); i <= kUpdateMaxFiles; ++i)
            many << "Extra" + QByteArray::number(i) + ".lng";
        fileRow("more files than the bound", many, QString::number(kUpdateMaxFiles));
        fileRow("file that cannot be read", {"Locked.dll"}, QStringLiteral("Locked.dll"), 1, 0);
    }

    void makeRefuses()
    {
        QFETCH(QStringList, changes);
        QFETCH(QByteArray, secret);
        QFETCH(QByteArrayList, extraFiles);
        QFETCH(qint64, extraSize);
        QFETCH(int, extraMode);
        QFETCH(bool, releaseTaken);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        // Mode 0 does not stop root from reading, so the tool would publish Locked.dll and the row
        // would fail for no fault of its own.
        if (extraMode == 0 && ::geteuid() == 0)
            QSKIP("root reads any file");

        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Orvanta"));
        const QString to = dir.filePath(QStringLiteral("site"));
        const QString secretPath = dir.filePath(QStringLiteral("update.key"));
        QVERIFY(makeProgramFolder(from));
        // QTemporaryDir cannot remove a file whose name is not valid UTF-8.
        const auto removeExtraFiles = qScopeGuard([&] {
            // The guard is declared after dir, so it runs before the temporary folder is removed,
            // also when a QVERIFY returns early. It is set up before the files are made, so a
            // half-finished set is removed too; unlinking a name that is not there does no harm.
            for (const QByteArray &name : extraFiles)
                ::unlink((QFile::encodeName(from) + '/' + name).constData());
        });
        for (const QByteArray &name : extraFiles)
            QVERIFY2(makeRawFile(from, name, extraSize, extraMode), name.constData());
        // Mode 0600 keeps the permission check out of these rows, so a refused key is refused for
        // its content.
        if (!secret.isNull())
            QVERIFY(writeFile(secretPath, secret, 0600));
        const QString oldRelease = to + QStringLiteral("/wuOrvanta/old.txt");
        if (releaseTaken) {
            QVERIFY(QDir().mkpath(to + QStringLiteral("/wuOrvanta")));
            QVERIFY(writeFile(oldRelease, "older release"));
        }
        // The rows are built before the temporary folder exists, so "@" is put in place of its
        // path here. The pattern matches at the start of a string only: "@/nowhere" becomes a path
        // inside the folder.
        changes.replaceInStrings(QRegularExpression(QStringLiteral("^@")), dir.path());

        const ToolRun run = runTool(withChanges(makeArgs(secretPath, from, to), changes));
        QCOMPARE(run.exitCode, exitCode);
        const QString errorLine = run.err.section(u'\n', 0, 0);
        QVERIFY2(errorLine.contains(mentions), qPrintable(errorLine));
        // Names are spelled out, never written raw to the maker's terminal.
        QVERIFY(!errorLine.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f]"))));
        // An older release must come through a refused run with its name and content unchanged. In
        // the other rows the test never creates the --to folder, so its mere existence means that
        // the tool left something behind.
        if (releaseTaken) {
            QCOMPARE(entries(to), QStringList{QStringLiteral("wuOrvanta")});
            QCOMPARE(entries(to + QStringLiteral("/wuOrvanta")), QStringList{QStringLiteral("old.txt")});
            QCOMPARE(readFile(oldRelease), QByteArray("older release"));
        } else {
            QVERIFY2(!QFileInfo::exists(to), qPrintable(entries(to).join(u',')));
        }
    }

    // The maker's secret key in any form it could take in the program folder never goes out,
    // and nothing is left under --to; the public key, which the program embeds, does.
    void makeNeverPublishesTheSecretKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        // The first 32 of the secret key's 64 bytes, from which the whole key can be derived, so
        // the seed has to be held back like the key.
        const QByteArray seed = m_key.secret.first(32);
        const QByteArray around = randomBytes(3000);
        // The tool reads 1 MiB at a time.
        const qsizetype chunk = 1024 * 1024;
        QTest::newRow("key file under another name") << "Plugin.dll" << m_key.secret << true;
        QTest::newRow("key file under its own name") << "update.key" << m_key.secret << true;
        QTest::newRow("secret key inside other bytes") << "Data.bin" << around + m_key.secret + around << true;
        // With 20 bytes left in the first chunk, the key is cut 20 to 44, and its seed 20 to 12. A
        // search that looks at each read by itself finds neither.
        QTest::newRow("secret key split between two reads")
            << "Data.bin" << randomBytes(chunk - 20) + m_key.secret + randomBytes(chunk) << true;
        // The second read is short, 5 bytes and then the key, so the match ends exactly at the end
        // of the file.
        QTest::newRow("secret key as the last bytes of a long file")
            << "Data.bin" << randomBytes(chunk + 5) + m_key.secret << true;
        QTest::newRow("secret key in hex") << "key.txt" << "key=" + m_key.secret.toHex() + "\n" << true;
        QTest::newRow("secret key in upper-case hex") << "key.txt" << m_key.secret.toHex().toUpper() << true;
        QTest::newRow("seed alone, inside other bytes") << "Data.bin" << around + seed + around << true;
        QTest::newRow("seed in hex") << "seed.txt" << seed.toHex() << true;
        QTest::newRow("seed in upper-case hex") << "seed.txt" << around + seed.toHex().toUpper() << true;
        QTest::newRow("public key, raw and in hex, as the program embeds it")
            << "Data.bin" << around + m_key.publicKey + m_key.publicKey.toHex() + m_key.publicKey.toHex().toUpper() << false;
        // Followed by a byte that cannot complete it, as random padding would one time in 256.
        const char notLast = char(~seed.back());
        // 31 matching bytes and a wrong last one must pass: the search has to compare the full
        // seed, not a part of it.
        QTest::newRow("all but the seed's last byte")
            << "Data.bin" << around + seed.chopped(1) + notLast + around << false;
    }

    void makeNeverPublishesTheSecretKey()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Orvanta"));
        const QString to = dir.filePath(QStringLiteral("site"));
        QVERIFY(makeProgramFolder(from));
        QVERIFY(writeFile(from + u'/' + name, bytes));

        const ToolRun run = runTool(makeArgs(m_key.secretPath, from, to));
        // A file that is not refused must also arrive unchanged, so the search may not alter what
        // it copies.
        if (!refused) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QCOMPARE(readFile(to + QStringLiteral("/wuOrvanta/") + name), bytes);
            return;
        }
        QCOMPARE(run.exitCode, 1);
        const QString errorLine = run.err.section(u'\n', 0, 0);
        // The maker has to learn which file is at fault and why. The quoted name keeps a mention
        // of the key's own path from passing for it.
        QVERIFY2(errorLine.contains(u'"' + name + u'"') && errorLine.contains(QStringLiteral("secret key")),
                 qPrintable(errorLine));
        QVERIFY2(!QFileInfo::exists(to), qPrintable(entries(to).join(u',')));
    }

    // A secret key file that others may read is refused before anything is made, with the
    // command that mends it.
    void makeRefusesASecretKeyOthersCanReach_data()
    {
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("mends"); // empty: taken; "@" stands for the key's folder
        QTest::newRow("0640, group reads") << "update.key" << 0640 << "chmod 600 @/update.key";
        QTest::newRow("0604, others read") << "update.key" << 0604 << "chmod 600 @/update.key";
        QTest::newRow("0644, as files usually are") << "update.key" << 0644 << "chmod 600 @/update.key";
        // Write access alone is enough for a refusal, even though the group cannot read the key.
        QTest::newRow("0620, group may replace it") << "update.key" << 0620 << "chmod 600 @/update.key";
        QTest::newRow("path with a blank, quoted for the shell") << "my key" << 0640 << "chmod 600 '@/my key'";
        // Stricter than 0600 and still accepted, so the rule is about access for group and others,
        // not about one exact mode.
        QTest::newRow("0400, the owner reads only") << "update.key" << 0400 << "";
    }

    void makeRefusesASecretKeyOthersCanReach()
    {
        QFETCH(QString, keyName);
        QFETCH(int, mode);
        QFETCH(QString, mends);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Orvanta"));
        const QString to = dir.filePath(QStringLiteral("site"));
        const QString secretPath = dir.filePath(keyName);
        QVERIFY(makeProgramFolder(from));
        QVERIFY(writeFile(secretPath, m_key.secret, mode));

        const ToolRun run = runTool(makeArgs(secretPath, from, to));
        if (mends.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            return;
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(mends.replace(u'@', dir.path())), qPrintable(run.err));
        // Empty standard output shows that the refusal came before the tool reported any work on
        // the release.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFileInfo::exists(to));
        // The tool names the command and leaves running it to the maker: the key file keeps its
        // mode.
        QCOMPARE(modeOf(secretPath), mode);
    }

    // The disk fills while the release is written: the maker reads the system's reason, and
    // no release folder is left.
    void diskFillingUpKeepsTheReason()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Orvanta"));
        const QString to = dir.filePath(QStringLiteral("site"));
        QVERIFY(makeProgramFolder(from));
        // Declared outside the block so that the result outlives the limit, which should cover the
        // tool's run and not the checks after it.
        ToolRun run;
        {
            // Inside the second write of Kestrilon.dll's copy, above every other file.
            const testkit::FileSizeLimit limit(1536 * 1024 + 1);
            // The limit is 1572865 bytes and Kestrilon.dll has 2097669. The first chunk of 1048576
            // fits, the second would reach 2097152 and fails partway, when part of the release is
            // already written.
            QVERIFY(limit.isActive());
            run = runTool(makeArgs(m_key.secretPath, from, to));
        }
        QCOMPARE(run.exitCode, 1);
        const QString errorLine = run.err.section(u'\n', 0, 0);
        // Going over a size limit gives EFBIG where a full disk would give ENOSPC; both reach the
        // tool as a failed write. The system's text has to follow the file name, so the error must
        // be kept until it is reported.
        QVERIFY2(errorLine.contains(QStringLiteral("Kestrilon.dll: ") + qt_error_string(EFBIG)), qPrintable(errorLine));
        QVERIFY2(!QFileInfo::exists(to), qPrintable(entries(to).join(u',')));
    }
};

// Needs no display, as the tests start a command-line tool and look at files.
QTEST_GUILESS_MAIN(PublishTest)
#include "tst_publish.moc"
