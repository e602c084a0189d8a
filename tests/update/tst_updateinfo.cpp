// The update-information file: a good one round-trips, and each way a file, its signature or
// the build can be wrong is refused for the right reason. Keys are made here, per run.
#include "update/updateinfo.h"

#include "publish/updatesigning.h"
#include "version.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Turns dotted text into the four 16-bit numbers of a FileVersion, so "1.1.65535.65535" gives {1,
// 1, 65535, 65535}. The text must have at least four parts, because p[0] to p[3] are read
// unchecked. A part that is no number becomes 0 and one above 65535 wraps, so it suits the
// well-formed running versions of the rows and not the malformed ones, which go into the file's
// bytes instead.
FileVersion version(const QString &text)
{
    const QStringList p = text.split(u'.');
    return {quint16(p[0].toUInt()), quint16(p[1].toUInt()), quint16(p[2].toUInt()), quint16(p[3].toUInt())};
}

// Gives the 32 raw bytes of the digest. The file itself holds them as 64 hex digits, which is why
// the hash rows below call toHex() before searching for them.
QByteArray hashOf(const char *text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

// The day lies between goodInfo()'s date, 1 December 2026, and its expiry, 1 June 2027, and
// kRunning is below its version 1.2.0.0. A row that uses both can therefore be refused only for
// the fault it plants.
const QDate kToday(2026, 12, 16);
const FileVersion kRunning{1, 1, 0, 0};

UpdateInfo goodInfo()
{
    UpdateInfo info;
    info.version = {1, 2, 0, 0};
    info.date = QDate(2026, 12, 1);
    info.expires = QDate(2027, 6, 1);
    // Line break, backslash, quotes, tab and non-ASCII letters are all here so that accepted()
    // shows the notes come back unchanged from writing and reading.
    info.notes = QStringLiteral("Faster sieve.\nA \\ backslash, \"quotes\", tab\there, ção.");
    info.files = {{QStringLiteral("Orvanta"), 1234567, hashOf("a")},
                  {QStringLiteral("libKestrilon.so"), 0, hashOf("b")},
                  {QStringLiteral("Português.lng"), 4096, hashOf("c")}};
    return info;
}

// Entries made here share one hash, so lists built from it differ in name and size alone. Equal
// hashes are no reason for refusal, as the accepted row with the most files shows.
UpdateFile file(const QString &name, qint64 size = 10)
{
    return {name, size, hashOf("x")};
}

} // namespace

// Each row is a set of inputs to checkUpdateInfo(): bytes, signature, public key, running version
// and today's date. Rows for faults in the content are signed after the fault is put in, so that
// the signature verifies and the check gets as far as the content; rows for signature and key
// faults leave the good bytes or signature mismatched on purpose. rejected() compares the reason
// as well, since a file refused for another cause would prove nothing about the rule its row
// names.
class UpdateInfoTest : public QObject
{
    Q_OBJECT

    UpdateKeyPair keys;
    // Signs correctly, but with a key the build under test does not hold.
    UpdateKeyPair otherKeys;

    // Stops the whole run through qFatal if signing fails. QVERIFY cannot be used here, as it
    // returns without a value, and an empty signature would make later rows fail for a misleading
    // reason.
    QByteArray sign(const QByteArray &bytes, const QByteArray &secret) const
    {
        QByteArray signature;
        if (!signUpdateInfo(bytes, secret, &signature))
            qFatal("signing failed");
        return signature;
    }
    // A row whose bytes are properly signed with the build's key.
    void signedRow(const char *name, const QByteArray &bytes, const QString &running, const QDate &today,
                   const QString &reason)
    {
        QTest::newRow(name) << bytes << sign(bytes, keys.secretKey) << keys.publicKey << running << today << reason;
    }
    // Relies on writeUpdateInfo() writing out what it is given, bad names and excessive sizes
    // included; the refusal has to come from the check.
    void signedRow(const char *name, const UpdateInfo &info, const QString &reason)
    {
        signedRow(name, writeUpdateInfo(info), QStringLiteral("1.1.0.0"), kToday, reason);
    }
    // The good file with one piece of its text replaced, then signed.
    void editedRow(const char *name, const QByteArray &from, const QByteArray &to, const QString &reason)
    {
        QByteArray bytes = writeUpdateInfo(goodInfo());
        // Without this test a change in the written format would leave the bytes unedited, and the
        // row would sign a good file. The replacement below changes every occurrence, so the
        // searched text should be unique in the file.
        if (!bytes.contains(from))
            qFatal("edit target missing: %s", from.constData());
        bytes.replace(from, to);
        signedRow(name, bytes, QStringLiteral("1.1.0.0"), kToday, reason);
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the data functions, which already need the keys to sign their
        // rows.
        keys = generateUpdateKeyPair();
        otherKeys = generateUpdateKeyPair();
        QCOMPARE(keys.publicKey.size(), kUpdatePublicKeyBytes);
        QCOMPARE(keys.secretKey.size(), kUpdateSecretKeyBytes);
        QVERIFY(keys.publicKey != otherKeys.publicKey);
    }

    void accepted_data()
    {
        QTest::addColumn<UpdateInfo>("info");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QDate>("today");

        QTest::newRow("good file") << goodInfo() << QStringLiteral("1.1.0.0") << kToday;
        // The expiry day itself still counts as valid; the rejected rows take the day after.
        QTest::newRow("expires today") << goodInfo() << QStringLiteral("1.1.0.0") << QDate(2027, 6, 1);
        QTest::newRow("newer by the build number only") << goodInfo() << QStringLiteral("1.1.65535.65535") << kToday;
        UpdateInfo numeric = goodInfo();
        numeric.version = {1, 0, 0, 10};
        QTest::newRow("1.0.0.10 over 1.0.0.9, as numbers") << numeric << QStringLiteral("1.0.0.9") << kToday;
        UpdateInfo bounds = goodInfo();
        bounds.notes = QString(kUpdateMaxNotesLength, u'n');
        // Two files of the greatest size also reach the bound on the total exactly: the rejected
        // row with one more byte in a third file is over it.
        bounds.files = {file(QStringLiteral("big1"), kUpdateMaxFileSize), file(QStringLiteral("big2"), kUpdateMaxFileSize)};
        QTest::newRow("every size at its bound") << bounds << QStringLiteral("1.1.0.0") << kToday;
        UpdateInfo many = goodInfo();
        many.files.clear();
        for (int i = 0; i < kUpdateMaxFiles; ++i)
            many.files.append(file(QStringLiteral("f%1.dat").arg(i)));
        QTest::newRow("as many files as allowed") << many << QStringLiteral("1.1.0.0") << kToday;
        UpdateInfo odd = goodInfo();
        odd.notes.clear();
        // Blanks and dots are refused at the end of a name, and a dot at its start, but both may
        // stand inside it, even two dots together.
        odd.files = {file(QStringLiteral("a b..c")), file(QStringLiteral("x.y")), file(QStringLiteral("ß"))};
        QTest::newRow("names with inner blanks and dots, no notes") << odd << QStringLiteral("1.1.0.0") << kToday;
    }

    void accepted()
    {
        QFETCH(UpdateInfo, info);
        QFETCH(QString, running);
        QFETCH(QDate, today);
        const QByteArray bytes = writeUpdateInfo(info);
        const UpdateCheckResult result = checkUpdateInfo(bytes, sign(bytes, keys.secretKey), keys.publicKey,
                                                         version(running), today);
        QVERIFY2(result.accepted, qPrintable(result.reason));
        QVERIFY(result.reason.isEmpty());
        // Compares the whole structure, so a field lost or altered between writing and parsing
        // fails here even when the file was accepted.
        QVERIFY(result.info == info);
    }

    void paddedToTheSizeBound()
    {
        QByteArray bytes = writeUpdateInfo(goodInfo());
        // The semicolon opens a line the parser skips, so the padding adds size and no content. It
        // is added before the padding is measured: with N bytes written, N + 1 are there by then,
        // and the rest fills up to exactly kUpdateInfoMaxBytes.
        bytes += ';';
        bytes += QByteArray(kUpdateInfoMaxBytes - bytes.size(), 'x');
        QCOMPARE(bytes.size(), kUpdateInfoMaxBytes);
        const UpdateCheckResult result = checkUpdateInfo(bytes, sign(bytes, keys.secretKey), keys.publicKey,
                                                         kRunning, kToday);
        QVERIFY2(result.accepted, qPrintable(result.reason));
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("reason");

        const QByteArray good = writeUpdateInfo(goodInfo());
        const QByteArray goodSignature = sign(good, keys.secretKey);
        const QString running = QStringLiteral("1.1.0.0");

        QByteArray changed = good;
        // "Size1=" is six characters long, so this hits the first digit and turns 1234567 into
        // 9234567. The file stays well formed, and only the signature can tell.
        changed[good.indexOf("Size1=") + 6] = '9';
        QTest::newRow("one byte changed in the file")
            << changed << goodSignature << keys.publicKey << running << kToday << QStringLiteral("does not verify");
        QByteArray badSignature = goodSignature;
        // Flipping a bit changes the byte whatever it was. The keys differ from run to run, so a
        // fixed value could happen to equal the one already there.
        badSignature[10] = char(badSignature[10] ^ 0x01);
        QTest::newRow("one byte changed in the signature")
            << good << badSignature << keys.publicKey << running << kToday << QStringLiteral("does not verify");
        QTest::newRow("signed by another key")
            << good << sign(good, otherKeys.secretKey) << keys.publicKey << running << kToday
            << QStringLiteral("does not verify");
        QTest::newRow("no signature")
            << good << QByteArray() << keys.publicKey << running << kToday << QStringLiteral("signature is not 64 bytes");
        QTest::newRow("short signature")
            << good << goodSignature.left(63) << keys.publicKey << running << kToday
            << QStringLiteral("signature is not 64 bytes");
        QTest::newRow("long signature")
            << good << goodSignature + 'x' << keys.publicKey << running << kToday
            << QStringLiteral("signature is not 64 bytes");
        // An empty key has a reason of its own, apart from a key of the wrong length in the next
        // row.
        QTest::newRow("build without a key")
            << good << goodSignature << QByteArray() << running << kToday << QStringLiteral("no update key");
        QTest::newRow("short key")
            << good << goodSignature << keys.publicKey.left(31) << running << kToday << QStringLiteral("not 32 bytes");
        // The length is given because the second byte is NUL, where a plain C string would end.
        // The expected reason shows that the signature is checked before the bytes are parsed.
        QTest::newRow("garbage with a bad signature: refused before parsing")
            << QByteArray("\xff\x00garbage", 9) << goodSignature << keys.publicKey << running << kToday
            << QStringLiteral("does not verify");

        // The same key may sign for more than one program; only this product's information counts.
        UpdateInfo otherProgram = goodInfo();
        otherProgram.product = QStringLiteral("OtherProgram");
        signedRow("signed for another program", otherProgram, QStringLiteral("is for \"OtherProgram\", not Orvanta"));
        UpdateInfo otherCase = goodInfo();
        otherCase.product = QStringLiteral("orvanta");
        signedRow("product in other letter case", otherCase, QStringLiteral("is for \"orvanta\", not Orvanta"));
        // The blank is kept as part of the value: values are not trimmed before they are compared.
        editedRow("product with a trailing blank", "Product=Orvanta", "Product=Orvanta ",
                  QStringLiteral("is for \"Orvanta \", not Orvanta"));
        editedRow("no product", "Product=Orvanta\r\n", "", QStringLiteral("names no product"));
        editedRow("empty product", "Product=Orvanta", "Product=", QStringLiteral("names no product"));
        editedRow("product twice, another one last", "Product=Orvanta", "Product=Orvanta\r\nProduct=OtherProgram",
                  QStringLiteral("occurs twice"));
        // Moves the product line into a section the parser does not know. Such a section is
        // skipped, not refused, but what it holds must not stand in for the missing key.
        QByteArray productElsewhere = good;
        productElsewhere.replace("Product=Orvanta\r\n", "").append("[Extra]\r\nProduct=Orvanta\r\n");
        signedRow("product only in a skipped section", productElsewhere, running, kToday,
                  QStringLiteral("names no product"));

        signedRow("expired the day before", good, running, QDate(2027, 6, 2), QStringLiteral("expired"));
        // With an invalid date the expiry cannot be judged, so the file is refused instead of
        // being taken as still valid.
        signedRow("no date to check against", good, running, QDate(), QStringLiteral("no valid date"));
        signedRow("same version", good, QStringLiteral("1.2.0.0"), kToday, QStringLiteral("not newer"));
        signedRow("older version", good, QStringLiteral("1.3.0.0"), kToday, QStringLiteral("not newer"));
        UpdateInfo numeric = goodInfo();
        numeric.version = {1, 0, 0, 9};
        signedRow("1.0.0.9 under 1.0.0.10, as numbers", writeUpdateInfo(numeric), QStringLiteral("1.0.0.10"), kToday,
                  QStringLiteral("not newer"));

        // Names are QString because one holds a NUL, which needs the explicit length of 8. The
        // literals with \x01 and \x7f are split since the "a" that follows is a hex digit and
        // would be read as part of the escape.
        const struct { const char *row; QString name; const char *reason; } badNames[] = {
            {"name with /", QStringLiteral("sub/Orvanta"), "path separator"},
            {"name with \\", QStringLiteral("sub\\Orvanta"), "path separator"},
            {"name with a drive colon", QStringLiteral("C:Orvanta"), "colon"},
            {"name ..", QStringLiteral(".."), "file name \"..\""},
            {"name .", QStringLiteral("."), "file name \".\""},
            {"name .hidden", QStringLiteral(".hidden"), "leading dot"},
            {"name with NUL", QString::fromUtf16(u"Orv\0anta", 8), "control character"},
            {"name with a control character", QStringLiteral("Orv\x01" "anta"), "control character"},
            {"name with DEL", QStringLiteral("Orv\x7f" "anta"), "control character"},
            {"empty name", QString(), "empty file name"},
            {"name with a trailing blank", QStringLiteral("Orvanta "), "trailing blank"},
            {"name with a trailing dot", QStringLiteral("Orvanta."), "trailing dot"},
            {"name too long", QString(kUpdateMaxNameLength + 1, u'a'), "longer than"},
        };
        for (const auto &bad : badNames) {
            UpdateInfo info = goodInfo();
            // Spoils the middle entry, leaving valid ones on both sides.
            info.files[1].name = bad.name;
            signedRow(bad.row, info, QString::fromUtf8(bad.reason));
        }
        UpdateInfo duplicate = goodInfo();
        // The first and last entries clash, so comparing neighbours alone would miss the repeat.
        duplicate.files[2].name = duplicate.files[0].name;
        signedRow("duplicate name", duplicate, QStringLiteral("repeats the name \"Orvanta\""));
        UpdateInfo caseDuplicate = goodInfo();
        // On a file system that ignores letter case, both names would be one file and the second
        // would overwrite the first.
        caseDuplicate.files[2].name = QStringLiteral("ORVANTA");
        signedRow("name differing only in case", caseDuplicate, QStringLiteral("only in letter case"));

        UpdateInfo tooMany = goodInfo();
        tooMany.files.clear();
        // The bound is included here, unlike in the accepted row: f0.dat to f64.dat make 65 files
        // where 64 are allowed.
        for (int i = 0; i <= kUpdateMaxFiles; ++i)
            tooMany.files.append(file(QStringLiteral("f%1.dat").arg(i)));
        signedRow("one file too many", tooMany, QStringLiteral("more than 64"));
        UpdateInfo noFiles = goodInfo();
        noFiles.files.clear();
        signedRow("no files", noFiles, QStringLiteral("file count"));
        UpdateInfo bigFile = goodInfo();
        bigFile.files[1].size = kUpdateMaxFileSize + 1;
        signedRow("file one byte over its bound", bigFile, QStringLiteral("larger than"));
        UpdateInfo bigTotal = goodInfo();
        bigTotal.files = {file(QStringLiteral("a"), kUpdateMaxFileSize), file(QStringLiteral("b"), kUpdateMaxFileSize),
                          file(QStringLiteral("c"), 1)};
        signedRow("total one byte over its bound", bigTotal, QStringLiteral("total more than"));
        QByteArray oversized = good + ';' + QByteArray(kUpdateInfoMaxBytes, 'x');
        signedRow("information file over its size bound", oversized, running, kToday, QStringLiteral("larger than 65536"));
        oversized = good;
        oversized += ';';
        // Measured after the semicolon is added, as in paddedToTheSizeBound(), but to one byte
        // more: 65537 against a bound of 65536.
        oversized += QByteArray(kUpdateInfoMaxBytes + 1 - oversized.size(), 'x');
        signedRow("information file one byte over its size bound", oversized, running, kToday,
                  QStringLiteral("larger than 65536"));
        UpdateInfo longNotes = goodInfo();
        longNotes.notes = QString(kUpdateMaxNotesLength + 1, u'n');
        signedRow("notes one character too long", longNotes, QStringLiteral("notes longer"));

        // Rebuilds the line the writer makes for the first file, whose hash is hashOf("a"); the
        // file numbers in the keys start at 1.
        const QByteArray hash1 = "SHA256_1=" + hashOf("a").toHex();
        editedRow("hash of 63 hex digits", hash1, hash1.left(hash1.size() - 1), QStringLiteral("64 hex digits"));
        editedRow("hash of 65 hex digits", hash1, hash1 + "0", QStringLiteral("64 hex digits"));
        // Swaps the last digit for "g" and keeps the length at 64, so the digits themselves have
        // to be checked.
        editedRow("hash with a non-hex digit", hash1, hash1.left(hash1.size() - 1) + "g", QStringLiteral("64 hex digits"));
        editedRow("version of three numbers", "Version=1.2.0.0", "Version=1.0.0", QStringLiteral("malformed version"));
        editedRow("version with a letter", "Version=1.2.0.0", "Version=1.0.0.x", QStringLiteral("malformed version"));
        // Cut to 16 bits, 70000 would become 4464 and pass for a proper number.
        editedRow("version number over 65535", "Version=1.2.0.0", "Version=1.0.0.70000", QStringLiteral("malformed version"));
        editedRow("version with a sign", "Version=1.2.0.0", "Version=1.2.0.+1", QStringLiteral("malformed version"));
        editedRow("version with an empty number", "Version=1.2.0.0", "Version=1..0.0", QStringLiteral("malformed version"));
        editedRow("day 32", "Date=01/12/2026", "Date=32/12/2026", QStringLiteral("malformed date"));
        editedRow("day of one digit", "Date=01/12/2026", "Date=1/12/2026", QStringLiteral("malformed date"));
        editedRow("ISO date", "Date=01/12/2026", "Date=2026-12-01", QStringLiteral("malformed date"));
        // The form is right, but February has no day 31, so the calendar is checked as well as the
        // digits.
        editedRow("malformed expiry", "Expires=01/06/2027", "Expires=31/02/2027", QStringLiteral("malformed expiry"));
        // 30 November is one day before the file's own date and also past on kToday. The expected
        // reason shows that the contradiction is reported ahead of the plain expiry.
        editedRow("expires before its date", "Expires=01/06/2027", "Expires=30/11/2026", QStringLiteral("expires before"));
        editedRow("size with a sign", "Size1=1234567", "Size1=-1", QStringLiteral("malformed size"));
        editedRow("size with blanks", "Size1=1234567", "Size1= 1234567", QStringLiteral("malformed size"));
        // Twenty nines do not fit in 64 bits, so an overflowing number must be refused, not
        // clamped or wrapped.
        editedRow("huge size", "Size1=1234567", "Size1=99999999999999999999", QStringLiteral("malformed size"));
        editedRow("notes with an unknown escape", "Notes=Faster", "Notes=\\tFaster", QStringLiteral("malformed notes"));
        editedRow("notes ending in a backslash", "Notes=Faster", "Notes=Faster\\", QStringLiteral("malformed notes"));
        editedRow("notes with a lone CR", "Notes=Faster", "Notes=Fa\rster", QStringLiteral("malformed notes"));
        editedRow("key twice", "Version=1.2.0.0", "Version=1.2.0.0\r\nVersion=9.0.0.0", QStringLiteral("occurs twice"));
        editedRow("section twice", "[Files]", "[Update]\r\n[Files]", QStringLiteral("occurs twice"));
        // Strict inside a known section, whereas an unknown section is skipped whole.
        editedRow("unknown key", "Version=1.2.0.0", "Version=1.2.0.0\r\nInstall=now", QStringLiteral("unknown key"));
        // With Count=2 the third file's keys are left over, and in the next row Count=4 asks for a
        // fourth file that has none. The keys must match the count exactly, so both give the same
        // reason.
        editedRow("a file beyond the count", "Count=3", "Count=2", QStringLiteral("keys other than"));
        editedRow("a file missing from the count", "Count=3", "Count=4", QStringLiteral("keys other than"));
        editedRow("count with a leading blank", "Count=3", "Count= 3", QStringLiteral("file count"));
        editedRow("missing version", "Version=1.2.0.0\r\n", "", QStringLiteral("Version is missing"));
        // Renaming the section makes it an unknown one, so its files are skipped with it.
        editedRow("missing files section", "[Files]", "[Other]", QStringLiteral("[Files] is missing"));
        editedRow("line outside any section", "[Update]", "Version=9.0.0.0\r\n[Update]", QStringLiteral("outside any section"));
        editedRow("unclosed section line", "[Files]", "[Files", QStringLiteral("no section line"));
        // The byte 0xff never occurs in UTF-8. The literal is split because the "F" after it is a
        // hex digit.
        editedRow("invalid UTF-8", "Notes=Faster", "Notes=\xff" "Faster", QStringLiteral("not valid UTF-8"));

        QByteArray garbage(2000, '\0');
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        for (char &c : garbage)
            c = char(random.bounded(256));
        // Names no particular reason for the noise; rejected() still requires a refusal that gives
        // one.
        signedRow("garbage bytes, signed", garbage, running, kToday, QString());
        // Zero bytes can be signed too, so the signature verifies and the parser has to notice
        // that the sections are absent.
        signedRow("empty file, signed", QByteArray(), running, kToday, QStringLiteral("[Update] is missing"));
        signedRow("text that is no INI, signed", QByteArray("hello\nworld\n"), running, kToday,
                  QStringLiteral("outside any section"));
    }

    void rejected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, publicKey);
        QFETCH(QString, running);
        QFETCH(QDate, today);
        QFETCH(QString, reason);
        const UpdateCheckResult result = checkUpdateInfo(bytes, signature, publicKey, version(running), today);
        QVERIFY(!result.accepted);
        QVERIFY(!result.reason.isEmpty());
        // Looks for a fragment, so the wording around it, such as a file name or a number, may
        // change without breaking the rows.
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    }

    void signingRefusesABadSecretKey()
    {
        // A marker value: it must still be there after both calls, which shows that a failed
        // signing leaves the output alone.
        QByteArray signature = "untouched";
        QVERIFY(!signUpdateInfo("x", keys.secretKey.left(63), &signature));
        QVERIFY(!signUpdateInfo("x", QByteArray(), &signature));
        QCOMPARE(signature, QByteArray("untouched"));
    }

    void keyFromHex_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray key = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        QTest::newRow("lower case") << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") << key;
        QTest::newRow("upper case") << QStringLiteral("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF") << key;
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("63 digits") << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeef") << QByteArray();
        QTest::newRow("65 digits") << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff0") << QByteArray();
        QTest::newRow("a non-hex digit") << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeefg") << QByteArray();
        // The blank replaces a digit, so the text is still 64 characters long and a test of the
        // length alone would let it through. QByteArray::fromHex skips characters that are not
        // hex, so it would not report the blank either.
        QTest::newRow("inner blank") << QStringLiteral("00112233445566778899aabbccddeeff 0112233445566778899aabbccddeeff") << QByteArray();
        // The last character is an Arabic-Indic one. Qt's QChar::isDigit accepts it, so the test
        // for hex digits has to be limited to ASCII.
        QTest::newRow("non-ASCII digit") << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeef١") << QByteArray();
    }

    void keyFromHex()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        // Each malformed text gives an empty array, the same result as empty text, so a bad
        // setting is never a partly decoded key.
        QCOMPARE(publicKeyFromHex(hex), bytes);
    }

    // The build's own setting: empty, or a key that decodes.
    void buildKeyIsWellFormed()
    {
        const QString hex = QStringLiteral(ORVANTA_BUILD_UPDATE_PUBLIC_KEY);
        // Empty is allowed because a build may have no key; checkUpdateInfo() then refuses with
        // "no update key". A mistyped one also decodes to nothing, so the text itself is tested
        // for emptiness first to tell the two apart.
        QVERIFY(hex.isEmpty() || publicKeyFromHex(hex).size() == kUpdatePublicKeyBytes);
    }
};

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(UpdateInfoTest)
#include "tst_updateinfo.moc"
