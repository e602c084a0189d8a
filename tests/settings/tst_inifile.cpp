// Tests of IniFile: what it reads, where its writes land, what it keeps, its encodings, its
// failures, and files that try to hurt it.
#include "settings/inifile.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Bytes from a literal, NUL bytes included.
template <qsizetype N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + path.toUtf8() + '>';
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// What a reader gets back from a written value: its text up to the first line break.
QString firstLine(const QString &value)
{
    qsizetype end = 0;
    while (end < value.size() && value[end] != u'\r' && value[end] != u'\n')
        ++end;
    return value.first(end);
}

QString unableToWrite(const QString &path)
{
    return "Unable to write to " + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Runs UpdateFile() and returns the exception's text, or an empty string when it succeeded.
QString updateError(IniFile &ini)
{
    try {
        ini.UpdateFile();
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

const QString kDefault = QStringLiteral("<default>");

// Not a value any row expects, so that a default is told from a value.
constexpr int kDefaultNumber = -12345;

// Sections and keys of a generated file: "[S<n>]" holding "Key=<n>".
QByteArray numberedSections(int count, const QByteArray &padding = QByteArray())
{
    QByteArray text;
    for (int n = 0; n < count; ++n)
        text += "[S" + QByteArray::number(n) + "]\r\nKey=" + QByteArray::number(n) + padding
            + "\r\n";
    return text;
}

} // namespace

class IniFileTest : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void existence_data();
    void existence();
    void integers_data();
    void integers();
    void writeIntegerText_data();
    void writeIntegerText();
    void encodings_data();
    void encodings();
    void saving_data();
    void saving();
    void saveErrors_data();
    void saveErrors();
    void neverWritesInPlace();
    void unreadableFileNeverReplaced_data();
    void unreadableFileNeverReplaced();
    void hostileFiles_data();
    void hostileFiles();
    void largeFileManyWrites();

private:
    QTemporaryDir m_dir;
};

void IniFileTest::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray main = "[Main]\r\nName=Orvanta\r\n";
    QTest::newRow("key in its section") << main << "Main" << "Name" << "Orvanta";
    QTest::newRow("section name in another case") << main << "mAIN" << "Name" << "Orvanta";
    QTest::newRow("key name in another case") << main << "Main" << "NAME" << "Orvanta";
    QTest::newRow("accented names in another case")
        << QByteArray("[Opção]\r\nAcção=1\r\n") << "OPÇÃO" << "acÇÃo" << "1";
    QTest::newRow("blanks around the names asked for") << main << " Main\t" << "\tName " << "Orvanta";
    QTest::newRow("missing key") << main << "Main" << "Other" << kDefault;
    QTest::newRow("missing section") << main << "Other" << "Name" << kDefault;
    QTest::newRow("key of another section") << main + "[Other]\r\nOnly=1\r\n" << "Main" << "Only"
                                            << kDefault;
    QTest::newRow("empty file") << QByteArray() << "Main" << "Name" << kDefault;

    QTest::newRow("blanks around the key ignored")
        << QByteArray("[Main]\r\n \t Name \t=x\r\n") << "Main" << "Name" << "x";
    QTest::newRow("value raw: blanks around it kept")
        << QByteArray("[Main]\r\nName = a  b \t\r\n") << "Main" << "Name" << " a  b \t";
    QTest::newRow("value is everything after the first =")
        << QByteArray("[Main]\r\nExpr=a=b==c=\r\n") << "Main" << "Expr" << "a=b==c=";
    QTest::newRow("quotes kept") << QByteArray("[Main]\r\nQ=\"x\"\r\n") << "Main" << "Q"
                                 << "\"x\"";
    QTest::newRow("backslashes are no escapes")
        << QByteArray("[Main]\r\nP=C:\\new\\t\r\n") << "Main" << "P" << "C:\\new\\t";
    QTest::newRow("hint with its long part")
        << QByteArray("[frmPrimeFactors]\r\nActTestPrime.Hint=Testar|Testa se o número é primo\r\n")
        << "frmPrimeFactors" << "ActTestPrime.Hint" << "Testar|Testa se o número é primo";
    QTest::newRow("format directives untouched")
        << QByteArray("[Messages]\r\n12=%s%% feito\r\n") << "Messages" << "12" << "%s%% feito";
    QTest::newRow("semicolon inside a value") << QByteArray("[Main]\r\nV=a;b # c\r\n") << "Main"
                                              << "V" << "a;b # c";
    QTest::newRow("empty value is a value") << QByteArray("[Main]\r\nEmpty=\r\n") << "Main"
                                            << "Empty" << "";
    QTest::newRow("key ends at its line") << QByteArray("[Main]\r\nA=1\r\nB=2") << "Main" << "A"
                                          << "1";
    QTest::newRow("last line without a line end") << QByteArray("[Main]\r\nA=1\r\nB=2") << "Main"
                                                  << "B" << "2";

    QTest::newRow("line above the first section ignored")
        << QByteArray("Name=top\r\n[Main]\r\nOther=1\r\n") << "Main" << "Name" << kDefault;
    QTest::newRow("line without = ignored")
        << QByteArray("[Main]\r\nJust some text\r\nName=1\r\n") << "Main" << "Just some text"
        << kDefault;
    QTest::newRow("key after a line without =")
        << QByteArray("[Main]\r\nJust some text\r\nName=1\r\n") << "Main" << "Name" << "1";
    QTest::newRow("first of a repeated key")
        << QByteArray("[Main]\r\nName=first\r\nNAME=second\r\n") << "Main" << "Name" << "first";
    const QByteArray twice = "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\nonly=4\r\n";
    QTest::newRow("repeated section: first occurrence's key") << twice << "A" << "k" << "1";
    QTest::newRow("repeated section: key only in the second") << twice << "A" << "only" << "4";
    QTest::newRow("repeated section: other section between untouched") << twice << "B" << "k"
                                                                        << "2";
    QTest::newRow("comment with = is no key")
        << QByteArray("[Main]\r\n;Name=commented\r\nName=real\r\n") << "Main" << "Name" << "real";
    QTest::newRow("hash comment with = is no key")
        << QByteArray("[Main]\r\n  #Name=commented\r\n") << "Main" << "#Name" << kDefault;

    QTest::newRow("section line with blanks around and inside")
        << QByteArray("  [ Main ]\t \r\nName=1\r\n") << "Main" << "Name" << "1";
    QTest::newRow("section line with trailing blanks")
        << QByteArray("[Main]   \r\nName=1\r\n") << "Main" << "Name" << "1";
    QTest::newRow("section name with inner blanks")
        << QByteArray("[Prime  Factors]\r\nName=1\r\n") << "prime  factors" << "Name" << "1";
    QTest::newRow("text after ] makes no section line")
        << QByteArray("[A]\r\n[Main] ; note\r\nName=1\r\n") << "Main" << "Name" << kDefault;
    QTest::newRow("keys below a non-section line stay in the section before")
        << QByteArray("[A]\r\n[Main] ; note\r\nName=1\r\n") << "A" << "Name" << "1";
    QTest::newRow("brackets inside a section name")
        << QByteArray("[a[b]c]\r\nName=1\r\n") << "a[b]c" << "Name" << "1";
    QTest::newRow("empty section name") << QByteArray("[]\r\nName=1\r\n") << "" << "Name" << "1";
    QTest::newRow("= inside a section line") << QByteArray("[a=b]\r\nName=1\r\n") << "a=b" << "Name"
                                             << "1";
}

void IniFileTest::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath("reading.ini");
    QVERIFY(writeFile(path, content));
    const IniFile ini(path);
    QCOMPARE(ini.ReadString(section, key, kDefault), expected);
    QCOMPARE(ini.ValueExists(section, key), expected != kDefault);
}

void IniFileTest::existence_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("sectionExists");

    QTest::newRow("section with a key") << QByteArray("[A]\r\nk=1\r\n") << "a" << true;
    QTest::newRow("section with an empty value") << QByteArray("[A]\r\nk=\r\n") << "A" << true;
    QTest::newRow("section line alone") << QByteArray("[A]\r\n[B]\r\nk=1\r\n") << "A" << false;
    QTest::newRow("section of comments and text only")
        << QByteArray("[A]\r\n; k=1\r\ntext\r\n") << "A" << false;
    QTest::newRow("key only in a later occurrence")
        << QByteArray("[A]\r\n[B]\r\n[A]\r\nk=1\r\n") << "A" << true;
    QTest::newRow("missing section") << QByteArray("[A]\r\nk=1\r\n") << "B" << false;
    QTest::newRow("name of a key, not a section") << QByteArray("[A]\r\nB=1\r\n") << "B" << false;
}

void IniFileTest::existence()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(bool, sectionExists);

    const QString path = m_dir.filePath("existence.ini");
    QVERIFY(writeFile(path, content));
    IniFile ini(path);
    QCOMPARE(ini.SectionExists(section), sectionExists);
    // Writing a key makes any section exist.
    ini.WriteString(section, "written", "");
    QVERIFY(ini.SectionExists(section));
    QVERIFY(ini.ValueExists(section, "WRITTEN"));
}

void IniFileTest::integers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    const int none = kDefaultNumber;
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("negative") << "-42" << -42;
    QTest::newRow("plus sign") << "+42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("many leading zeros") << "000000000000000000001" << 1;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("one above the largest") << "2147483648" << none;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("one below the smallest") << "-2147483649" << none;
    QTest::newRow("far beyond the range") << "99999999999999999999999999" << none;
    QTest::newRow("hex after 0x") << "0x1F" << 31;
    QTest::newRow("hex after 0X, lower-case digits") << "0X1f" << 31;
    QTest::newRow("hex after $") << "$FF" << 255;
    QTest::newRow("hex after $, lower-case digits") << "$ff" << 255;
    QTest::newRow("negative hex after 0x") << "-0x10" << -16;
    QTest::newRow("negative hex after $") << "-$10" << -16;
    QTest::newRow("plus before hex") << "+$10" << 16;
    QTest::newRow("largest in hex") << "0x7FFFFFFF" << 2147483647;
    QTest::newRow("smallest in hex") << "-0x80000000" << int(-2147483647 - 1);
    QTest::newRow("hex one above the largest") << "0x80000000" << none;
    QTest::newRow("hex all ones is no -1") << "$FFFFFFFF" << none;
    QTest::newRow("blanks around") << "  42  " << 42;
    QTest::newRow("tabs around") << "\t-7\t" << -7;
    QTest::newRow("blanks around hex") << " $10 " << 16;

    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks only") << "   " << none;
    QTest::newRow("sign only") << "-" << none;
    QTest::newRow("0x only") << "0x" << none;
    QTest::newRow("$ only") << "$" << none;
    QTest::newRow("blank inside") << "4 2" << none;
    QTest::newRow("blank after the sign") << "- 5" << none;
    QTest::newRow("two signs") << "--5" << none;
    QTest::newRow("sign after the hex mark") << "0x-5" << none;
    QTest::newRow("letters after digits") << "12abc" << none;
    QTest::newRow("hex digits without a mark") << "1F" << none;
    QTest::newRow("not a hex digit") << "0xG" << none;
    QTest::newRow("two hex marks") << "$$1" << none;
    QTest::newRow("x without 0") << "x10" << none;
    QTest::newRow("fraction") << "1.5" << none;
    QTest::newRow("exponent") << "1e3" << none;
    QTest::newRow("thousands separator") << "1,000" << none;
    QTest::newRow("word") << "abc" << none;
    QTest::newRow("Arabic-Indic digits") << "\u0664\u0662" << none;
    QTest::newRow("fullwidth digits") << "\uFF14\uFF12" << none;
    QTest::newRow("no-break space around") << "\u00A042" << none;
}

void IniFileTest::integers()
{
    QFETCH(QString, value);
    QFETCH(int, expected);

    const QString path = m_dir.filePath("integers.ini");
    QVERIFY(writeFile(path, "[N]\r\nValue=" + value.toUtf8() + "\r\n"));
    const IniFile ini(path);
    QCOMPARE(ini.ReadInteger("N", "Value", kDefaultNumber), expected);
}

void IniFileTest::writeIntegerText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("positive") << 1200 << QByteArray("1200");
    QTest::newRow("negative") << -5 << QByteArray("-5");
    QTest::newRow("largest") << 2147483647 << QByteArray("2147483647");
    QTest::newRow("smallest") << int(-2147483647 - 1) << QByteArray("-2147483648");
}

void IniFileTest::writeIntegerText()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);

    const QString path = m_dir.filePath("writeinteger.ini");
    QVERIFY(writeFile(path, "[N]\r\nValue=old\r\n"));
    {
        IniFile ini(path);
        ini.WriteInteger("N", "Value", value);
        QCOMPARE(ini.ReadInteger("N", "Value", kDefaultNumber), value);
        ini.UpdateFile();
    }
    QCOMPARE(readAll(path), "[N]\r\nValue=" + text + "\r\n");
    QCOMPARE(IniFile(path).ReadInteger("N", "Value", kDefaultNumber), value);
}

void IniFileTest::encodings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("LF line ends") << QByteArray("[A]\nk=1\nj=2\n") << "A" << "j" << "2";
    QTest::newRow("CR LF line ends") << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << "A" << "j" << "2";
    QTest::newRow("lone CR line ends") << QByteArray("[A]\rk=1\rj=2\r") << "A" << "j" << "2";
    QTest::newRow("lone CR ends a value") << QByteArray("[A]\r\nk=1\rj=2\r\n") << "A" << "k" << "1";
    QTest::newRow("mixed line ends") << QByteArray("[A]\nk=1\r\n[B]\rj=2") << "B" << "j" << "2";
    QTest::newRow("CR CR LF: blank line between")
        << QByteArray("[A]\r\r\nk=1\r\r\n") << "A" << "k" << "1";

    QTest::newRow("UTF-8 without BOM") << QByteArray("[A]\r\nk=Acção €\r\n") << "A" << "k"
                                       << "Acção €";
    QTest::newRow("UTF-8 with BOM, section on the first line")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=Acção\r\n") << "A" << "k" << "Acção";
    QTest::newRow("UTF-8 beyond the BMP") << QByteArray("[A]\r\nk=\xF0\x9F\x98\x80\r\n") << "A"
                                          << "k" << "😀";
    QTest::newRow("Windows-1252 Acção")
        << QByteArray("[A]\r\nk=Ac\xE7\xE3o\r\n") << "A" << "k" << "Acção";
    QTest::newRow("Windows-1252 names")
        << QByteArray("[Op\xE7\xE3o]\r\nAc\xE7\xE3o=1\r\n") << "OPÇÃO" << "ACÇÃO" << "1";
    QTest::newRow("Windows-1252 0x80 to 0x9F")
        << QByteArray("[A]\r\nk=\x80\x85\x8A\x91\x92\x99\x9F\r\n") << "A" << "k"
        << "€…Š‘’™Ÿ";
    QTest::newRow("Windows-1252 unassigned bytes")
        << QByteArray("[A]\r\nk=\x81\x8D\x8F\x90\x9D\r\n") << "A" << "k"
        << "\u0081\u008D\u008F\u0090\u009D";
    QTest::newRow("Windows-1252 0xA0 to 0xFF")
        << QByteArray("[A]\r\nk=\xA0\xA9\xFF\r\n") << "A" << "k" << "\u00A0©ÿ";
    QTest::newRow("one bad byte makes the whole file Windows-1252")
        << QByteArray("[A]\r\nk=Acção\r\nj=\xE7\r\n") << "A" << "k" << "AcÃ§Ã£o";
    QTest::newRow("overlong UTF-8 read as Windows-1252")
        << QByteArray("[A]\r\nk=\xC0\xAF\r\n") << "A" << "k" << "À¯";
    QTest::newRow("UTF-8 surrogate read as Windows-1252")
        << QByteArray("[A]\r\nk=\xED\xA0\x80\r\n") << "A" << "k" << "í\u00A0€";
    QTest::newRow("beyond U+10FFFF read as Windows-1252")
        << QByteArray("[A]\r\nk=\xF4\x90\x80\x80\r\n") << "A" << "k" << "ô\u0090€€";
    QTest::newRow("sequence cut by the end of the file")
        << QByteArray("[A]\r\nk=\xC3") << "A" << "k" << "Ã";
    QTest::newRow("BOM then Windows-1252")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=Ac\xE7\xE3o\r\n") << "A" << "k" << "Acção";
}

void IniFileTest::encodings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath("encodings.ini");
    QVERIFY(writeFile(path, content));
    QCOMPARE(IniFile(path).ReadString(section, key, kDefault), expected);
}

void IniFileTest::saving_data()
{
    QTest::addColumn<QByteArray>("before");
    // Each write: section, key, value.
    QTest::addColumn<QList<QStringList>>("writes");
    QTest::addColumn<QByteArray>("after");

    using Writes = QList<QStringList>;

    QTest::newRow("nothing written: file unchanged")
        << QByteArray("; c\n[A]\r\nk = 1 \rstray\n") << Writes{}
        << QByteArray("; c\n[A]\r\nk = 1 \rstray\n");
    QTest::newRow("no file, nothing written: empty file") << QByteArray() << Writes{}
                                                          << QByteArray();
    QTest::newRow("value replaced in place")
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << Writes{{"A", "k", "9"}}
        << QByteArray("[A]\r\nk=9\r\nj=2\r\n");
    QTest::newRow("replaced: key's spelling and blanks kept")
        << QByteArray("[A]\r\n  Key \t= old\r\n") << Writes{{"a", "KEY", "new"}}
        << QByteArray("[A]\r\n  Key \t=new\r\n");
    QTest::newRow("replaced: line end kept")
        << QByteArray("[A]\nk=1\rj=2\n") << Writes{{"A", "k", "9"}, {"A", "j", "8"}}
        << QByteArray("[A]\nk=9\rj=8\n");
    QTest::newRow("replaced: last line without a line end")
        << QByteArray("[A]\r\nk=1") << Writes{{"A", "k", "22"}} << QByteArray("[A]\r\nk=22");
    QTest::newRow("replaced: first of a repeated key only")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << Writes{{"A", "k", "9"}}
        << QByteArray("[A]\r\nk=9\r\nk=2\r\n");
    QTest::newRow("replaced: key in a later occurrence of its section")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n[A]\r\nonly=2\r\n") << Writes{{"A", "only", "9"}}
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n[A]\r\nonly=9\r\n");
    QTest::newRow("replaced twice: last value")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "k", "2"}, {"A", "k", "3"}}
        << QByteArray("[A]\r\nk=3\r\n");
    QTest::newRow("replaced with the empty value")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "k", ""}} << QByteArray("[A]\r\nk=\r\n");

    QTest::newRow("new key after the section's last key, before trailing blank and comment")
        << QByteArray("[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n\r\n; about B\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new key after a comment between keys")
        << QByteArray("[A]\r\nk=1\r\n; note\r\nj=2\r\n[B]\r\n") << Writes{{"A", "new", "3"}}
        << QByteArray("[A]\r\nk=1\r\n; note\r\nj=2\r\nnew=3\r\n[B]\r\n");
    QTest::newRow("new key after a stray line of its section")
        << QByteArray("[A]\r\nk=1\r\nmore text\r\n\r\n[B]\r\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nmore text\r\nnew=2\r\n\r\n[B]\r\n");
    QTest::newRow("new key in a section without keys: right after its line")
        << QByteArray("[A]\r\n\r\n; c\r\n[B]\r\n") << Writes{{"a", "new", "1"}}
        << QByteArray("[A]\r\nnew=1\r\n\r\n; c\r\n[B]\r\n");
    QTest::newRow("new key in the last section")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n");
    QTest::newRow("new key after a last line without a line end")
        << QByteArray("[A]\r\nk=1") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n");
    QTest::newRow("new key after a replaced last line without a line end")
        << QByteArray("[A]\r\nk=") << Writes{{"A", "new", "2"}, {"A", "k", "1"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n");
    QTest::newRow("new key in an LF file ends with CR LF")
        << QByteArray("[A]\nk=1\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\nk=1\nnew=2\r\n");
    QTest::newRow("new keys in their written order, names as given")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n")
        << Writes{{"A", " N1 ", "1"}, {"A", "n2", "2"}, {"A", "N1", "one"}, {"A", "N3", "3"}}
        << QByteArray("[A]\r\nk=1\r\nN1=one\r\nn2=2\r\nN3=3\r\n[B]\r\n");
    QTest::newRow("new key in the first occurrence of a repeated section")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n[A]\r\nj=2\r\n") << Writes{{"A", "new", "3"}}
        << QByteArray("[A]\r\nk=1\r\nnew=3\r\n[B]\r\n[A]\r\nj=2\r\n");
    QTest::newRow("section found in another case: no second section line")
        << QByteArray("[Main]\r\n") << Writes{{"MAIN", "k", "v"}} << QByteArray("[Main]\r\nk=v\r\n");

    QTest::newRow("new section at the end after a blank line")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section: file ends with a blank line already")
        << QByteArray("[A]\r\nk=1\r\n\r\n") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section: last line holds only blanks")
        << QByteArray("[A]\r\nk=1\r\n \t\n") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n \t\n[B]\r\nx=1\r\n");
    QTest::newRow("new section: last line without a line end")
        << QByteArray("[A]\r\nk=1") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section in an empty file") << QByteArray() << Writes{{" B ", " x ", "1"}}
                                                  << QByteArray("[B]\r\nx=1\r\n");
    QTest::newRow("new section after lines above any section")
        << QByteArray("; settings\r\nk=top\r\n") << Writes{{"A", "k", "1"}}
        << QByteArray("; settings\r\nk=top\r\n\r\n[A]\r\nk=1\r\n");
    QTest::newRow("new section after a new key in the last section")
        << QByteArray("[A]\r\nk=1") << Writes{{"B", "x", "1"}, {"A", "j", "2"}}
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("two new sections, keys written in turns")
        << QByteArray() << Writes{{"B", "x", "1"}, {"C", "y", "2"}, {"b", "z", "3"}}
        << QByteArray("[B]\r\nx=1\r\nz=3\r\n\r\n[C]\r\ny=2\r\n");

    QTest::newRow("value with a line break written with it")
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << Writes{{"A", "k", "x\r\ny"}}
        << QByteArray("[A]\r\nk=x\r\ny\r\nj=2\r\n");
    QTest::newRow("new key with a value of several lines")
        << QByteArray("[A]\r\n") << Writes{{"A", "k", "x\ny\nz"}}
        << QByteArray("[A]\r\nk=x\ny\nz\r\n");

    QTest::newRow("everything else byte for byte")
        << bytes("\xEF\xBB\xBF; Orvanta\r\ntop=above any section\n\r\n"
                 "[A]\t \r\n"
                 "; k=commented\r\n"
                 "# hash=comment\n"
                 "  k  =  spaced value  \r\n"
                 "unknown=kept\r"
                 "stray line\r\n"
                 "k=duplicate\r\n"
                 "nul=a\0b\r\n"
                 "\r\n"
                 "[ B ]\n"
                 "x=1\n"
                 "[A]\r\n"
                 "later=yes\r\n"
                 "\t\r\n"
                 "; end")
        << Writes{{"A", "K", "new value"}, {"A", "added", "v"}, {"b", "x", "2"}}
        << bytes("\xEF\xBB\xBF; Orvanta\r\ntop=above any section\n\r\n"
                 "[A]\t \r\n"
                 "; k=commented\r\n"
                 "# hash=comment\n"
                 "  k  =new value\r\n"
                 "unknown=kept\r"
                 "stray line\r\n"
                 "k=duplicate\r\n"
                 "nul=a\0b\r\n"
                 "added=v\r\n"
                 "\r\n"
                 "[ B ]\n"
                 "x=2\n"
                 "[A]\r\n"
                 "later=yes\r\n"
                 "\t\r\n"
                 "; end");

    QTest::newRow("BOM kept, UTF-8 written")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << Writes{{"A", "k", "Acção"}}
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=Acção\r\n");
    QTest::newRow("no BOM: none added")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "k", "€"}}
        << QByteArray("[A]\r\nk=€\r\n");
    QTest::newRow("Windows-1252 file written as UTF-8")
        << QByteArray("; Op\xE7\xE3o\r\n[A]\r\nk=Ac\xE7\xE3o \x80\r\n") << Writes{{"A", "j", "1"}}
        << QByteArray("; Opção\r\n[A]\r\nk=Acção €\r\nj=1\r\n");
}

void IniFileTest::saving()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<QStringList>, writes);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (!before.isEmpty())
        QVERIFY(writeFile(path, before));

    // The last value written for each key, by lower-case section and key.
    QHash<QPair<QString, QString>, QString> last;
    {
        IniFile ini(path);
        for (const QStringList &write : std::as_const(writes)) {
            ini.WriteString(write[0], write[1], write[2]);
            last[{write[0].trimmed().toLower(), write[1].trimmed().toLower()}] = write[2];
        }
        // Reads see the writes before any save.
        for (const QStringList &write : std::as_const(writes)) {
            const QString value = last.value({write[0].trimmed().toLower(),
                                              write[1].trimmed().toLower()});
            QCOMPARE(ini.ReadString(write[0], write[1], kDefault), firstLine(value));
        }
        ini.UpdateFile();
    }
    QCOMPARE(readAll(path), after);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});

    // The saved file reads back the same.
    const IniFile saved(path);
    for (const QStringList &write : std::as_const(writes)) {
        const QString value = last.value({write[0].trimmed().toLower(), write[1].trimmed().toLower()});
        QCOMPARE(saved.ReadString(write[0], write[1], kDefault), firstLine(value));
    }
}

void IniFileTest::saveErrors_data()
{
    QTest::addColumn<QString>("name");     // relative to the test's folder
    QTest::addColumn<QString>("plainFile"); // a regular file made first, if any
    QTest::addColumn<bool>("relative");

    QTest::newRow("folder is a regular file") << "plain/settings.ini" << "plain" << false;
    QTest::newRow("folder missing") << "missing/settings.ini" << "" << false;
    QTest::newRow("relative name reported as a full path")
        << "plain/settings.ini" << "plain" << true;
}

void IniFileTest::saveErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, plainFile);
    QFETCH(bool, relative);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!plainFile.isEmpty())
        QVERIFY(writeFile(dir.filePath(plainFile), "kept"));
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    QString message;
    const QString previous = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(dir.path()));
    {
        IniFile ini(relative ? name : dir.filePath(name));
        ini.WriteString("A", "k", "1");
        message = updateError(ini);
    }
    QDir::setCurrent(previous);

    QCOMPARE(message, unableToWrite(dir.filePath(name)));
    if (!plainFile.isEmpty())
        QCOMPARE(readAll(dir.filePath(plainFile)), QByteArray("kept"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), entriesBefore);
}

// A writable file in a folder that forbids the temporary file is not overwritten in place: a
// settings file is replaced whole or not at all.
void IniFileTest::neverWritesInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const QByteArray oldContent = "[A]\r\nk=1\r\n";
    QVERIFY(writeFile(path, oldContent));
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(path, readable | writable));
    QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));

    const QString expected = unableToWrite(path);
    const int result = runUnprivileged([&] {
        IniFile ini(path);
        if (ini.ReadString("A", "k", kDefault) != "1")
            return false;
        ini.WriteString("A", "k", "2");
        return updateError(ini) == expected;
    });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (result == kCannotDropRights)
        QSKIP("running as root and cannot become the user nobody, so folder rights cannot be tested");
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), oldContent);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

void IniFileTest::unreadableFileNeverReplaced_data()
{
    QTest::addColumn<bool>("directory");

    QTest::newRow("path names a folder") << true;
    QTest::newRow("file larger than 256 MiB (sparse)") << false;
}

void IniFileTest::unreadableFileNeverReplaced()
{
    QFETCH(bool, directory);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const qint64 size = qint64(300) * 1024 * 1024;
    if (directory) {
        QVERIFY(QDir(dir.path()).mkdir("settings.ini"));
    } else {
        // Sections at its start, so that reading them would show it was read after all.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[A]\r\nk=1\r\n") > 0);
        QVERIFY(file.resize(size));
    }

    IniFile ini(path);
    QCOMPARE(ini.ReadString("A", "k", kDefault), kDefault);
    QVERIFY(!ini.SectionExists("A"));
    ini.WriteString("A", "k", "2");
    QCOMPARE(updateError(ini), unableToWrite(path));
    QCOMPARE(QFileInfo(path).isDir(), directory);
    if (!directory)
        QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"settings.ini"});
}

void IniFileTest::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // Keys that must read a given value, as section, key, value.
    QTest::addColumn<QList<QStringList>>("reads");

    using Reads = QList<QStringList>;

    // Deterministic bytes of every value, line breaks, brackets and = included.
    QByteArray garbage(4 * 1024 * 1024, Qt::Uninitialized);
    quint64 state = 88172645463325252ULL;
    for (char &byte : garbage) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        byte = char(state);
    }
    QTest::newRow("binary garbage") << garbage << Reads{};
    QTest::newRow("binary garbage, then a section")
        << garbage + "\r\n[Tail]\r\nk=v\r\n" << Reads{{"Tail", "k", "v"}};
    QTest::newRow("NUL bytes in names, values and lines")
        << bytes("[A\0]\r\nk\0=a\0b\r\n\0\0\0\r\nj=\0\r\n")
        << Reads{{QString::fromUtf16(u"A\0", 2), QString::fromUtf16(u"k\0", 2),
                  QString::fromUtf16(u"a\0b", 3)},
                 {QString::fromUtf16(u"A\0", 2), "j", QString::fromUtf16(u"\0", 1)}};
    QTest::newRow("a megabyte of NUL bytes") << QByteArray(1024 * 1024, '\0') << Reads{};

    QByteArray longValue(10 * 1024 * 1024, 'v');
    QTest::newRow("10 MB line holding a value")
        << "[A]\r\nk=" + longValue + "\r\nj=2\r\n"
        << Reads{{"A", "k", QString::fromLatin1(longValue)}, {"A", "j", "2"}};
    QTest::newRow("10 MB line without = or line break")
        << "[A]\r\nk=1\r\n" + QByteArray(10 * 1024 * 1024, 'x') << Reads{{"A", "k", "1"}};
    QTest::newRow("10 MB key name") << "[A]\r\n" + QByteArray(10 * 1024 * 1024, 'K') + "=1\r\nj=2"
                                    << Reads{{"A", QString(10 * 1024 * 1024, u'k'), "1"},
                                             {"A", "j", "2"}};
    QTest::newRow("10 MB of [ without ]") << "[A]\r\nk=1\r\n" + QByteArray(10 * 1024 * 1024, '[')
                                          << Reads{{"A", "k", "1"}};
    QTest::newRow("10 MB of line breaks") << "[A]\r\n" + QByteArray(10 * 1024 * 1024, '\n') + "k=1"
                                          << Reads{{"A", "k", "1"}};
    QTest::newRow("one key repeated a million times")
        << "[A]\r\n" + QByteArray("k=1\r\n").repeated(1000000) + "k=2\r\n"
        << Reads{{"A", "k", "1"}};
    QTest::newRow("one section repeated a million times")
        << "[A]\r\nk=1\r\n" + QByteArray("[a]\r\n").repeated(1000000) + "j=2\r\n"
        << Reads{{"A", "k", "1"}, {"A", "j", "2"}};
    QTest::newRow("100,000 sections")
        << numberedSections(100000)
        << Reads{{"S0", "Key", "0"}, {"s50000", "KEY", "50000"}, {"S99999", "Key", "99999"}};
    // About 50 MB.
    QTest::newRow("50 MB of sections")
        << numberedSections(500000, QByteArray(80, '.'))
        << Reads{{"S0", "Key", "0" + QString(80, u'.')},
                 {"S499999", "Key", "499999" + QString(80, u'.')}};
}

void IniFileTest::hostileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QStringList>, reads);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("hostile.ini");
    QVERIFY(writeFile(path, content));

    {
        IniFile ini(path);
        for (const QStringList &read : std::as_const(reads))
            QCOMPARE(ini.ReadString(read[0], read[1], kDefault), read[2]);
        QCOMPARE(ini.ReadString("No such section", "k", kDefault), kDefault);
        QCOMPARE(ini.ReadInteger("A", "No such key", kDefaultNumber), kDefaultNumber);
        QVERIFY(!ini.SectionExists("No such section"));
        // Writes and a save work on it too, and leave its own bytes as they were.
        ini.WriteString("Added", "k", "written");
        ini.UpdateFile();
    }
    const QByteArray saved = readAll(path);
    QVERIFY(saved.endsWith("[Added]\r\nk=written\r\n"));
    if (QString::fromUtf8(content).toUtf8() == content)
        QVERIFY(saved.startsWith(content));

    const IniFile reread(path);
    QCOMPARE(reread.ReadString("added", "K", kDefault), "written");
    for (const QStringList &read : std::as_const(reads))
        QCOMPARE(reread.ReadString(read[0], read[1], kDefault), read[2]);
}

// Thousands of writes into a large file before one save: writes that each cost a pass over
// the file would run for hours here, and this test would time out.
void IniFileTest::largeFileManyWrites()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("large.ini");
    const int sections = 200000;
    QVERIFY(writeFile(path, numberedSections(sections, QByteArray(200, '.'))));

    const int writes = 5000;
    {
        IniFile ini(path);
        for (int n = 0; n < writes; ++n) {
            const QString section = "S" + QString::number(n * (sections / writes));
            ini.WriteInteger(section, "Key", -n);
            ini.WriteInteger(section, "Added", n);
            ini.WriteInteger("New" + QString::number(n), "Key", n);
        }
        ini.UpdateFile();
    }

    const IniFile saved(path);
    for (int n = 0; n < writes; n += 499) {
        const QString section = "S" + QString::number(n * (sections / writes));
        QCOMPARE(saved.ReadInteger(section, "Key", kDefaultNumber), -n);
        QCOMPARE(saved.ReadInteger(section, "Added", kDefaultNumber), n);
        QCOMPARE(saved.ReadInteger("New" + QString::number(n), "Key", kDefaultNumber), n);
    }
    // A section between those written is as it was.
    QCOMPARE(saved.ReadString("S1", "Key", kDefault), "1" + QString(200, u'.'));
}

QTEST_GUILESS_MAIN(IniFileTest)

#include "tst_inifile.moc"
