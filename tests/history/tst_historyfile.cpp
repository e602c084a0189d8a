// Tests of the history file: its bytes (quoting, line ends, encodings) and saving it safely.
#include "history/historyencoding.h"
#include "history/historyfile.h"
#include "history/historymodel.h"
#include "history/historyrows.h"
#include "testkit/core/files.h"
#include "testkit/core/plantedname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With the default size of -1 fromUtf16 reads up to the terminating zero. A text that holds U+0000
// itself must give its length, as u"a\0b" does with 3; without it only "a" would arrive.
QString u16(const char16_t *text, qsizetype size = -1)
{
    return QString::fromUtf16(text, size);
}

// Also the first row of the saved table. The accented letters make the choice of encoding show in
// the bytes, and the space in the third title makes that field a quoted one.
const QStringList exampleTitles{"Valor", "Acção", "Tempo (hh:mm:ss.ms)", "Factorização"};

using testkit::readAll;

// QVERIFY2 returns from this helper only: by default a failed write marks the test as failed, but
// the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(testkit::writeFile(path, bytes), qPrintable(path));
}

// The tasks of the worked example: a prime test, a factorization and a listing.
const QList<QStringList> exampleTasks{
    {"17", "Primo?", "00:00:03.512", ""},
    {"12", "Factorização", "00:00:00.031", "2 x 2 x 3"},
    {"100", "Números primos", "00:00:01.016", ""},
};

// The worked example as the main window's history holds it.
void fillExample(HistoryModel &history)
{
    // Titles and tasks end up in one table. rows() has to give the titles first, as
    // exampleDocument compares it with the file that exampleRows() also has to produce.
    history.setTitles(exampleTitles);
    for (const QStringList &task : exampleTasks)
        AppendHistoryRow(&history, task);
}

// The same table as plain rows, for tests about the file rather than the table.
QList<QStringList> exampleRows()
{
    // The braces make the four titles one row rather than four. With the three tasks that gives 4
    // rows, so the file's count of rows includes the titles.
    return QList<QStringList>{exampleTitles} + exampleTasks;
}

using testkit::FileSizeLimit;

// Ways to make a save fail, each at another point: the path cannot exist, the bytes cannot all be
// written, or the text cannot be converted. saveFailureKeepsOldFile() turns each into a setup.
enum class Failure { ParentIsFile, FileSizeLimit, UnknownCharacterSet };

using testkit::kCannotDropRights;
using testkit::runUnprivileged;

using testkit::lstatKind;
using testkit::Planted;

// POSIX calls such as chmod take bytes in the file system's encoding, not a QString.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

// Lets the data tables hold these types as columns. The macro specializes a Qt template, so it has
// to stand outside the anonymous namespace, and before the first use of the types in a table.
Q_DECLARE_METATYPE(HistoryEncoding)
Q_DECLARE_METATYPE(Failure)

class HistoryFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: fieldQuoting_data() fills the table, then fieldQuoting()
    // runs once for each row. A _data slot whose name doesn't match its test gives it no rows.
    void fieldQuoting_data();
    void fieldQuoting();
    void rowsFittedToColumnCount_data();
    void rowsFittedToColumnCount();
    void exampleDocument_data();
    void exampleDocument();
    void codepageBytes_data();
    void codepageBytes();
    void unknownCharacterSetThrows();
    void encodingFromCodeset_data();
    void encodingFromCodeset();
    void saveWrites_data();
    void saveWrites();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void saveInFolderWithoutWriteRights();
    void saveOverWhatOthersPlanted_data();
    void saveOverWhatOthersPlanted();
};

// The expected rule: a cell is quoted when it holds a comma, a double quote or a character from
// U+0001 to U+0020. The rows stand on both sides of each limit: U+0000 and U+0021 stay bare, as do
// U+007F and U+00A0, although one is a control character and the other a space.
void HistoryFileTest::fieldQuoting_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain word") << "Primo?" << "Primo?";
    QTest::newRow("empty cell") << "" << "";
    QTest::newRow("inner spaces") << "2 x 2 x 3" << "\"2 x 2 x 3\"";
    QTest::newRow("leading space") << " 5" << "\" 5\"";
    QTest::newRow("comma") << "1,5" << "\"1,5\"";
    QTest::newRow("inner double quotes doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    // The one quote is doubled to two and then enclosed by two more, giving four.
    QTest::newRow("lone double quote") << "\"" << "\"\"\"\"";
    QTest::newRow("tab") << "a\tb" << "\"a\tb\"";
    QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
    QTest::newRow("U+0001 lowest quoting") << u16(u"a\u0001b") << u16(u"\"a\u0001b\"");
    QTest::newRow("U+001F") << u16(u"a\u001Fb") << u16(u"\"a\u001Fb\"");
    QTest::newRow("U+0000 below the range") << u16(u"a\0b", 3) << u16(u"a\0b", 3);
    QTest::newRow("U+0021 just above space") << "a!b" << "a!b";
    QTest::newRow("U+007F delete") << u16(u"a\u007Fb") << u16(u"a\u007Fb");
    QTest::newRow("U+00A0 no-break space") << u16(u"a\u00A0b") << u16(u"a\u00A0b");
    QTest::newRow("e acute") << "Número" << "Número";
    QTest::newRow("letter x") << "2x2x3" << "2x2x3";
    QTest::newRow("semicolon, apostrophe, colon, full stop") << "a;b'c:d.e" << "a;b'c:d.e";
}

void HistoryFileTest::fieldQuoting()
{
    QFETCH(QString, cell);
    QFETCH(QString, field);

    // The tested cell stands between a plain cell and an empty one, and not in the first row, so a
    // quoting error that swallows a separator or a line end shows as well.
    const QList<QStringList> rows{{"A", "B", "C", "D"}, {"x", cell, "", "y"}};

    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow: "\xBF2" would be read as one escape. For the cell 1,5 the last line is
    // x,"1,5",,y.
    const QByteArray expected = "\xEF\xBB\xBF" "2 r\r\n4 c\r\nA,B,C,D\r\nx,"
        + field.toUtf8() + ",,y\r\n";
    QCOMPARE(historyFileBytes(rows, 4, "r", "c", HistoryEncoding::utf8WithBom()), expected);
}

// Each line must have one comma fewer than there are columns, whatever the row's length, and the
// second count must be the number of columns asked for, not the number of cells found.
void HistoryFileTest::rowsFittedToColumnCount_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QString>("text");

    // One cell in three columns: "a", then two empty fields, so two commas and nothing after the
    // last.
    QTest::newRow("short row padded with empty fields")
        << QList<QStringList>{{"a"}} << 3 << "1 r\r\n3 c\r\na,,\r\n";
    QTest::newRow("row without cells padded")
        << QList<QStringList>{{}} << 2 << "1 r\r\n2 c\r\n,\r\n";
    // Cutting goes by cells, not by commas in the finished line: "c,d" is the third cell and goes
    // as a whole, leaving a,b.
    QTest::newRow("long row cut, quoting field dropped whole")
        << QList<QStringList>{{"a", "b", "c,d", "e"}} << 2 << "1 r\r\n2 c\r\na,b\r\n";
    QTest::newRow("ragged rows each fitted")
        << QList<QStringList>{{"T1", "T2", "T3"}, {"1"}, {"1", "2", "3", "4"}, {"x y", ""}} << 3
        << "4 r\r\n3 c\r\nT1,T2,T3\r\n1,,\r\n1,2,3\r\n\"x y\",,\r\n";
    QTest::newRow("quoted cell followed by an empty padding field")
        << QList<QStringList>{{"\""}} << 2 << "1 r\r\n2 c\r\n\"\"\"\",\r\n";
    QTest::newRow("no rows: only the counts")
        << QList<QStringList>{} << 4 << "0 r\r\n4 c\r\n";
    // Without columns a row still gives its line end, so the two rows give two empty lines after
    // the counts.
    QTest::newRow("no columns: one empty line per row")
        << QList<QStringList>{{"a"}, {}} << 0 << "2 r\r\n0 c\r\n\r\n\r\n";
    // The count is raised to 0 before it is written too: the second line reads "0 c", not "-1 c".
    QTest::newRow("negative count written as no columns")
        << QList<QStringList>{{"a", "b"}} << -1 << "1 r\r\n0 c\r\n\r\n";
}

void HistoryFileTest::rowsFittedToColumnCount()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, columnCount);
    QFETCH(QString, text);

    QCOMPARE(historyFileText(rows, columnCount, "r", "c"), text);
    // The bytes are that text and nothing else.
    QCOMPARE(historyFileBytes(rows, columnCount, "r", "c", HistoryEncoding::utf8WithBom()),
             "\xEF\xBB\xBF" + text.toUtf8());
}

// The letters of the example have the same codes in Windows-1252 and ISO-8859-15, so one fixture
// serves both. Where the sets differ, as in the euro sign, codepageBytes() tells them apart.
void HistoryFileTest::exampleDocument_data()
{
    QTest::addColumn<HistoryEncoding>("encoding");
    QTest::addColumn<QString>("fixture");

    QTest::newRow("UTF-8 with BOM") << HistoryEncoding::utf8WithBom() << "example-utf8.txt";
    QTest::newRow("Windows-1252") << HistoryEncoding::codepage("CP1252") << "example-cp1252.txt";
    QTest::newRow("ISO-8859-15 has the same bytes here")
        << HistoryEncoding::codepage("ISO-8859-15") << "example-cp1252.txt";
}

void HistoryFileTest::exampleDocument()
{
    QFETCH(HistoryEncoding, encoding);
    QFETCH(QString, fixture);

    // Goes through the model instead of exampleRows(), so the model's own rows and column count
    // are tested together with the file's bytes.
    HistoryModel history;
    fillExample(history);
    const QByteArray expected = readAll(QStringLiteral(ORVANTA_TEST_DATA "/") + fixture);
    QCOMPARE(historyFileBytes(history.rows(), history.columnCount(), "linhas", "colunas", encoding),
             expected);
}

// Calls for the bytes of encode() alone, without counts or quoting. A character the set lacks must
// not end the conversion or throw: what follows it still has to appear.
void HistoryFileTest::codepageBytes_data()
{
    QTest::addColumn<HistoryEncoding>("encoding");
    QTest::addColumn<QString>("text");
    // Characters a set lacks may become a similar one or '?', depending on what the
    // locale's transliteration knows: each row lists what is acceptable.
    QTest::addColumn<QByteArrayList>("acceptable");

    const HistoryEncoding cp1252 = HistoryEncoding::codepage("CP1252");
    const HistoryEncoding latin1 = HistoryEncoding::codepage("ISO-8859-1");
    const HistoryEncoding latin2 = HistoryEncoding::codepage("ISO-8859-2");
    const HistoryEncoding latin9 = HistoryEncoding::codepage("ISO-8859-15");

    QTest::newRow("CP1252 Acção") << cp1252 << "Acção" << QByteArrayList{"Ac\xE7\xE3o"};
    QTest::newRow("CP1252 euro sign") << cp1252 << "€" << QByteArrayList{"\x80"};
    QTest::newRow("CP1252 lacks l with stroke") << cp1252 << "<ł>" << QByteArrayList{"<l>", "<?>"};
    QTest::newRow("CP1252 lacks Omega") << cp1252 << "<Ω>" << QByteArrayList{"<O>", "<?>"};
    QTest::newRow("CP1252 lacks CJK: default character, text goes on")
        << cp1252 << "a中b中" << QByteArrayList{"a?b?"};
    // The character is a surrogate pair, two units in the QString, yet it must give one question
    // mark and not two.
    QTest::newRow("CP1252 character beyond the BMP") << cp1252 << "x😀y"
                                                      << QByteArrayList{"x?y"};
    QTest::newRow("ISO-8859-15 euro sign") << latin9 << "€" << QByteArrayList{"\xA4"};
    QTest::newRow("ISO-8859-15 oe ligature") << latin9 << "œ" << QByteArrayList{"\xBD"};
    QTest::newRow("ISO-8859-2 l with stroke") << latin2 << "ł" << QByteArrayList{"\xB3"};
    // Each euro sign becomes three bytes, so 1000 units give 3000 bytes: an output buffer sized by
    // the length of the input would be too small.
    QTest::newRow("ISO-8859-1 euro signs spelt out")
        << latin1 << QString(1000, QChar(0x20AC)) << QByteArrayList{QByteArray("EUR").repeated(1000)};
    // No byte order mark is expected here, although historyFileBytes() starts with one for the
    // same encoding: encode() converts text only.
    QTest::newRow("UTF-8 keeps every character") << HistoryEncoding::utf8WithBom() << "ł中😀"
                                                << QByteArrayList{"ł中😀"};
}

void HistoryFileTest::codepageBytes()
{
    QFETCH(HistoryEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QByteArrayList, acceptable);

    const QByteArray bytes = encoding.encode(text);
    // One match among the acceptable results is enough. On failure the bytes are shown in hex,
    // since they need not be valid UTF-8.
    QVERIFY2(acceptable.contains(bytes), bytes.toHex(' ').constData());
}

void HistoryFileTest::unknownCharacterSetThrows()
{
    // Empty cells, so that only the unknown set can make it fail.
    const QList<QStringList> rows{{"", "", "", ""}};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             historyFileBytes(rows, 4, "linhas", "colunas",
                                              HistoryEncoding::codepage("NO-SUCH-SET-42")));
}

// Three outcomes: a spelling of UTF-8 gives UTF-8 with the mark, plain ASCII or no codeset at all
// gives CP1252, and another set is kept under its own name.
void HistoryFileTest::encodingFromCodeset_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<HistoryEncoding>("expected");

    const HistoryEncoding utf8 = HistoryEncoding::utf8WithBom();
    const HistoryEncoding cp1252 = HistoryEncoding::codepage("CP1252");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << utf8;
    QTest::newRow("utf8 spelt otherwise") << QByteArray("utf8") << utf8;
    QTest::newRow("C locale ASCII") << QByteArray("ANSI_X3.4-1968") << cp1252;
    QTest::newRow("plain ASCII name") << QByteArray("ASCII") << cp1252;
    QTest::newRow("no codeset") << QByteArray() << cp1252;
    QTest::newRow("Latin-9 locale") << QByteArray("ISO-8859-15")
                                    << HistoryEncoding::codepage("ISO-8859-15");
    QTest::newRow("Cyrillic locale") << QByteArray("KOI8-R") << HistoryEncoding::codepage("KOI8-R");
}

void HistoryFileTest::encodingFromCodeset()
{
    QFETCH(QByteArray, codeset);
    QFETCH(HistoryEncoding, expected);

    const HistoryEncoding actual = HistoryEncoding::fromCodeset(codeset);
    // The name is compared as well as the kind, since every code page gives the same answer to
    // isUtf8().
    QCOMPARE(actual.isUtf8(), expected.isUtf8());
    QCOMPARE(actual.codepageName(), expected.codepageName());
}

// An empty oldContent means that no file exists before the save, not that an empty one does.
void HistoryFileTest::saveWrites_data()
{
    QTest::addColumn<QByteArray>("oldContent");
    QTest::addColumn<bool>("relativeName");

    QTest::newRow("new file, absolute name") << QByteArray() << false;
    // Longer than the new text, so old bytes left after its end would make the comparison fail.
    QTest::newRow("longer old file replaced whole") << QByteArray(4096, 'z') << false;
    QTest::newRow("relative name resolves against the current directory")
        << QByteArray("old") << true;
}

void HistoryFileTest::saveWrites()
{
    QFETCH(QByteArray, oldContent);
    QFETCH(bool, relativeName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Historical.txt");
    if (!oldContent.isEmpty())
        writeFile(path, oldContent);

    const QList<QStringList> rows = exampleRows();
    const HistoryEncoding encoding = HistoryEncoding::codepage("CP1252");
    if (relativeName) {
        // The current directory belongs to the whole process. It is put back on success and on an
        // exception alike, otherwise the later tests would run in a folder that QTemporaryDir has
        // deleted.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        try {
            SaveHistoryFile("Historical.txt", rows, 4, "linhas", "colunas", encoding);
        } catch (...) {
            QDir::setCurrent(previous);
            // Passed on so that a failed save still fails the test.
            throw;
        }
        QDir::setCurrent(previous);
    } else {
        SaveHistoryFile(path, rows, 4, "linhas", "colunas", encoding);
    }

    QCOMPARE(readAll(path), readAll(ORVANTA_TEST_DATA "/example-cp1252.txt"));
    // Nothing left behind but the file itself.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Historical.txt"});
}

void HistoryFileTest::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<Failure>("failure");

    QTest::newRow("parent is a regular file") << Failure::ParentIsFile;
    QTest::newRow("file size limit reached while writing") << Failure::FileSizeLimit;
    QTest::newRow("unknown character set") << Failure::UnknownCharacterSet;
}

// Each case sets up target, the file to save, and kept, the file that must survive. The save runs
// with its error caught, and the checks wait until the size limit's block has ended.
void HistoryFileTest::saveFailureKeepsOldFile()
{
    QFETCH(Failure, failure);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldContent = "2 linhas\r\n4 colunas\r\nold,history,kept,\r\n";
    QString target = dir.filePath("Historical.txt");
    // The same file as the target except when the parent is a regular file.
    QString kept = target;
    HistoryEncoding encoding = HistoryEncoding::codepage("CP1252");
    // What the message must name: the file, and for a conversion failure the set.
    QStringList mentioned{QDir::toNativeSeparators(target)};

    switch (failure) {
    case Failure::ParentIsFile:
        // The old content goes into a regular file that the target's path uses as a folder, so
        // nothing can be created at the target and the file to watch is the parent.
        kept = dir.filePath("plain");
        target = kept + "/Historical.txt";
        mentioned = QStringList{QDir::toNativeSeparators(target)};
        break;
    case Failure::FileSizeLimit:
        break;
    case Failure::UnknownCharacterSet:
        // Naming an unknown set must not throw by itself: this line is outside the try block, and
        // the error is expected from SaveHistoryFile.
        encoding = HistoryEncoding::codepage("NO-SUCH-SET-42");
        mentioned << "NO-SUCH-SET-42";
        break;
    }
    // Must come before the limit is lowered: the old content is 40 bytes, more than the 16 allowed
    // during the save.
    writeFile(kept, oldContent);
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    const QList<QStringList> rows = exampleRows();
    QString message;
    bool limitActive = true;
    {
        // Small enough that the example document cannot be written in full.
        std::optional<FileSizeLimit> limit;
        // The optional lets one block serve all cases: it stays empty unless this case needs the
        // limit, and its object is destroyed with the block, before the checks below.
        if (failure == Failure::FileSizeLimit) {
            limit.emplace(rlim_t(16));
            // Only remembered here and checked after the block, so that no test macro reports
            // while the limit holds.
            limitActive = limit->isActive();
        }
        try {
            SaveHistoryFile(target, rows, 4, "linhas", "colunas", encoding);
        } catch (const std::runtime_error &error) {
            message = QString::fromUtf8(error.what());
        }
    }
    // Checked first: without the limit the save could succeed, and the next check would blame a
    // missing exception.
    QVERIFY2(limitActive, "could not lower the file size limit");
    QVERIFY2(!message.isEmpty(), "no exception thrown");
    for (const QString &part : std::as_const(mentioned))
        QVERIFY2(message.contains(part), qPrintable(message));
    // A reason follows the file's name.
    QVERIFY2(message.size() > message.indexOf(mentioned.first()) + mentioned.first().size() + 3,
             qPrintable(message));
    QCOMPARE(readAll(kept), oldContent);
    // No temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), entriesBefore);
}

// The folder's other cases (read-only file, no file) are those of saveAtomically and tested
// with it; here, that the history asks for the overwrite in place.
void HistoryFileTest::saveInFolderWithoutWriteRights()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Historical.txt");
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Longer than the new file: the overwrite in place must cut it.
    writeFile(path, QByteArray(4096, 'z'));
    // Writable by everyone because the save may run as the user nobody, to whom only the rights of
    // others apply.
    QVERIFY(QFile::setPermissions(path, readable | writable));
    // Anyone may enter the folder and read it; nobody may add to it.
    QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));

    const QList<QStringList> rows = exampleRows();
    const HistoryEncoding encoding = HistoryEncoding::codepage("CP1252");
    // Root passes over permission bits, so the save has to run without its rights for the folder
    // to refuse a new file. A true result from the lambda arrives as 0.
    const int result = runUnprivileged([&] {
        try {
            SaveHistoryFile(path, rows, 4, "linhas", "colunas", encoding);
            return true;
        } catch (const std::runtime_error &) {
            return false;
        }
    });
    // Done before anything below can leave the test: without the right to write in the folder,
    // QTemporaryDir could not delete the file in it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (result == kCannotDropRights)
        QSKIP("running as root and cannot become the user nobody, so the folder's rights cannot be tested");
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), readAll(ORVANTA_TEST_DATA "/example-cp1252.txt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Historical.txt"});
}

// The folder's mode decides who could have planted the name: 01777 lets anyone create files, with
// the sticky bit, while 0700 lets in only the owner. The same link is therefore replaced in the
// first and followed in the second.
void HistoryFileTest::saveOverWhatOthersPlanted_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<int>("folderMode"); // of the folder Close writes in
    QTest::addColumn<bool>("saved");     // else refused with the error

    QTest::newRow("another user's link to a private file: the link replaced")
        << Planted::OthersLink << 0755 << true;
    QTest::newRow("own link in a folder anyone may write: the link replaced")
        << Planted::OwnLinkInOpenFolder << 01777 << true;
    QTest::newRow("own link in a private folder: written through")
        << Planted::OwnLink << 0700 << true;
    QTest::newRow("FIFO: refused") << Planted::Fifo << 0700 << false;
    // The case that writes in place, where opening a FIFO would wait for a reader.
    QTest::newRow("FIFO in a folder the user cannot write: refused")
        << Planted::Fifo << 0555 << false;
}

// Close in a folder where someone else may have put something under the file's name: the
// user's private file that a link leads to changes only through the user's own link, and a
// FIFO fails the save at once.
void HistoryFileTest::saveOverWhatOthersPlanted()
{
    QFETCH(Planted, planted);
    QFETCH(int, folderMode);
    QFETCH(bool, saved);

    testkit::PlantedName planting("Historical.txt", "private.txt", "the user's own private file\n");
    PLANT_OR_SKIP(planting, planted, folderMode);
    // Unwritable to the user only as somebody other than root.
    const bool dropRights = (folderMode & 0200) == 0;
    if (dropRights)
        QVERIFY(::chmod(native(planting.root()).constData(), 0755) == 0);

    const QList<QStringList> rows = exampleRows();
    const HistoryEncoding encoding = HistoryEncoding::codepage("CP1252");
    // Runs in a child process, so a save that blocks on the FIFO gives kHung instead of stalling
    // the test run. The lambda's true arrives as 0 and false as 1; an error that doesn't name the
    // file exits with 2, which matches neither expected result.
    const int result = testkit::runInChild([&] {
        try {
            SaveHistoryFile(planting.path(), rows, 4, "linhas", "colunas", encoding);
            return true;
        } catch (const std::runtime_error &error) {
            // The error box names the file.
            if (!QString::fromUtf8(error.what()).contains(QDir::toNativeSeparators(planting.path())))
                _exit(2);
            return false;
        }
    }, dropRights, 20);

    if (result == kCannotDropRights)
        QSKIP("cannot become the user nobody");
    QVERIFY2(result != testkit::kHung, "Close waited for a reader of the FIFO");
    QCOMPARE(result, saved ? 0 : 1);
    const QByteArray history = readAll(ORVANTA_TEST_DATA "/example-cp1252.txt");
    // The one case where the private file may change: the link must still be a link, and the
    // history must be in the file it leads to.
    if (planted == Planted::OwnLink) {
        QVERIFY(lstatKind(planting.path(), S_IFLNK));
        QCOMPARE(readAll(planting.victim()), history);
    } else {
        QCOMPARE(readAll(planting.victim()), planting.secret());
        // The name itself is examined, without following a link: a replaced link must now be a
        // regular file, and a refused FIFO must still be a FIFO.
        QVERIFY(lstatKind(planting.path(), planted == Planted::Fifo ? S_IFIFO : S_IFREG));
        if (saved)
            QCOMPARE(readAll(planting.path()), history);
    }
    // Holds in the written-through case too: new content must not widen the private file's rights.
    QCOMPARE(testkit::modeOf(planting.victim()), 0600);
    // A temporary file left in the folder would show here as a second entry, after a refused save
    // as well.
    QCOMPARE(planting.sharedEntries(), QStringList{"Historical.txt"});
}

QTEST_GUILESS_MAIN(HistoryFileTest)

#include "tst_historyfile.moc"
