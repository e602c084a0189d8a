// Tests of IniFile's reading: which lines make sections and keys, what a value is, which
// sections exist, integers, line ends and encodings.
#include "settings/inifile.h"

#include "inifilehelpers.h"

#include <QTemporaryDir>
#include <QTest>

// Drives IniFile's read side from tables of small files. Qt Test calls a function ending in _data
// for its rows, then runs the function of the same name without the suffix once per row. That
// function writes the row's bytes to a file in the shared folder, opens an IniFile on it and
// compares the answer with the row. The string and integer reads pass a default that marks
// "nothing found", so a single column covers both a value and its absence. The existence test also
// writes, but checks the result in memory without asking for a save.
class IniFileTest : public QObject
{
    Q_OBJECT

private slots:
    // The pairing goes by name alone: rename a test without its _data partner and its QFETCH calls
    // find no data.
    void reading_data();
    void reading();
    void existence_data();
    void existence();
    void integers_data();
    void integers();
    void encodings_data();
    void encodings();

private:
    // Shared by the four tests, which stay apart by using a file name of their own. Rows of one
    // test overwrite the same file, so no row may count on what an earlier one left.
    QTemporaryDir m_dir;
};

// A row whose expected value is kDefault says that the key must not be found. Plain literals
// streamed into a row become QString, so the content column needs its explicit QByteArray to match
// the column's type.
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
    // Case is ignored beyond ASCII too: folding only A to Z would leave Ç and ç, Ã and ã different
    // and miss both names.
    QTest::newRow("accented names in another case")
        << QByteArray("[Opção]\r\nAcção=1\r\n") << "OPÇÃO" << "acÇÃo" << "1";
    // The names passed to ReadString are trimmed as well, not just those in the file.
    QTest::newRow("blanks around the names asked for") << main << " Main\t" << "\tName " << "Orvanta";
    QTest::newRow("missing key") << main << "Main" << "Other" << kDefault;
    QTest::newRow("missing section") << main << "Other" << "Name" << kDefault;
    QTest::newRow("key of another section") << main + "[Other]\r\nOnly=1\r\n" << "Main" << "Only"
                                            << kDefault;
    QTest::newRow("empty file") << QByteArray() << "Main" << "Name" << kDefault;

    QTest::newRow("blanks around the key ignored")
        << QByteArray("[Main]\r\n \t Name \t=x\r\n") << "Main" << "Name" << "x";
    // Only the key is trimmed. The value starts right after the = and runs to the line end, so the
    // blank before a and the blank and tab after b are part of it.
    QTest::newRow("value raw: blanks around it kept")
        << QByteArray("[Main]\r\nName = a  b \t\r\n") << "Main" << "Name" << " a  b \t";
    QTest::newRow("value is everything after the first =")
        << QByteArray("[Main]\r\nExpr=a=b==c=\r\n") << "Main" << "Expr" << "a=b==c=";
    QTest::newRow("quotes kept") << QByteArray("[Main]\r\nQ=\"x\"\r\n") << "Main" << "Q"
                                 << "\"x\"";
    // The doubled backslashes belong to C++; the file holds C:\new\t, and a reader that knew
    // escapes would turn \n and \t into a line feed and a tab.
    QTest::newRow("backslashes are no escapes")
        << QByteArray("[Main]\r\nP=C:\\new\\t\r\n") << "Main" << "P" << "C:\\new\\t";
    QTest::newRow("hint with its long part")
        << QByteArray("[frmPrimeFactors]\r\nActTestPrime.Hint=Testar|Testa se o número é primo\r\n")
        << "frmPrimeFactors" << "ActTestPrime.Hint" << "Testar|Testa se o número é primo";
    QTest::newRow("format directives untouched")
        << QByteArray("[Messages]\r\n12=%s%% feito\r\n") << "Messages" << "12" << "%s%% feito";
    // A semicolon or # marks a comment only at the start of a line, after blanks at most.
    QTest::newRow("semicolon inside a value") << QByteArray("[Main]\r\nV=a;b # c\r\n") << "Main"
                                              << "V" << "a;b # c";
    // Expected is "" and not kDefault, so reading() also demands that ValueExists is true: an
    // empty value differs from a missing key.
    QTest::newRow("empty value is a value") << QByteArray("[Main]\r\nEmpty=\r\n") << "Main"
                                            << "Empty" << "";
    QTest::newRow("key ends at its line") << QByteArray("[Main]\r\nA=1\r\nB=2") << "Main" << "A"
                                          << "1";
    QTest::newRow("last line without a line end") << QByteArray("[Main]\r\nA=1\r\nB=2") << "Main"
                                                  << "B" << "2";

    QTest::newRow("line above the first section ignored")
        << QByteArray("Name=top\r\n[Main]\r\nOther=1\r\n") << "Main" << "Name" << kDefault;
    // The whole text of the line is asked for as a key, to show that it was not stored as a key
    // without a value.
    QTest::newRow("line without = ignored")
        << QByteArray("[Main]\r\nJust some text\r\nName=1\r\n") << "Main" << "Just some text"
        << kDefault;
    QTest::newRow("key after a line without =")
        << QByteArray("[Main]\r\nJust some text\r\nName=1\r\n") << "Main" << "Name" << "1";
    QTest::newRow("first of a repeated key")
        << QByteArray("[Main]\r\nName=first\r\nNAME=second\r\n") << "Main" << "Name" << "first";
    // [a] repeats [A] with another section between them. Lookups treat the two as one section,
    // searched in file order: k gives 1 and not 3, while only, absent from the first, is still
    // found as 4.
    const QByteArray twice = "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\nonly=4\r\n";
    QTest::newRow("repeated section: first occurrence's key") << twice << "A" << "k" << "1";
    QTest::newRow("repeated section: key only in the second") << twice << "A" << "only" << "4";
    QTest::newRow("repeated section: other section between untouched") << twice << "B" << "k"
                                                                        << "2";
    QTest::newRow("comment with = is no key")
        << QByteArray("[Main]\r\n;Name=commented\r\nName=real\r\n") << "Main" << "Name" << "real";
    // The key asked for includes the #, because a reader that took the comment for a key would
    // store it under that name and a lookup of Name would not show it.
    QTest::newRow("hash comment with = is no key")
        << QByteArray("[Main]\r\n  #Name=commented\r\n") << "Main" << "#Name" << kDefault;

    QTest::newRow("section line with blanks around and inside")
        << QByteArray("  [ Main ]\t \r\nName=1\r\n") << "Main" << "Name" << "1";
    QTest::newRow("section line with trailing blanks")
        << QByteArray("[Main]   \r\nName=1\r\n") << "Main" << "Name" << "1";
    // Blanks inside a name count: the two between the words must be matched by two, though case is
    // still ignored.
    QTest::newRow("section name with inner blanks")
        << QByteArray("[Prime  Factors]\r\nName=1\r\n") << "prime  factors" << "Name" << "1";
    QTest::newRow("text after ] makes no section line")
        << QByteArray("[A]\r\n[Main] ; note\r\nName=1\r\n") << "Main" << "Name" << kDefault;
    // Same file as the row above, seen from the other side: [Main] ; note is a stray line, so
    // section A goes on and Name=1 belongs to it.
    QTest::newRow("keys below a non-section line stay in the section before")
        << QByteArray("[A]\r\n[Main] ; note\r\nName=1\r\n") << "A" << "Name" << "1";
    // The name reaches to the last ] of the line; stopping at the first would give a[b and leave
    // text after it.
    QTest::newRow("brackets inside a section name")
        << QByteArray("[a[b]c]\r\nName=1\r\n") << "a[b]c" << "Name" << "1";
    QTest::newRow("empty section name") << QByteArray("[]\r\nName=1\r\n") << "" << "Name" << "1";
    // The section test has to come before the split at =, or this line would become a key named [a
    // with the value b].
    QTest::newRow("= inside a section line") << QByteArray("[a=b]\r\nName=1\r\n") << "a=b" << "Name"
                                             << "1";
}

// Checks a row through two methods that must agree: ReadString returns the value or the default,
// and ValueExists says which of the two it was.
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
    // Derived from the expected column, so no row may use the text of kDefault as a real value.
    QCOMPARE(ini.ValueExists(section, key), expected != kDefault);
}

// A section counts as existing when it holds at least one key, in whichever of its occurrences;
// its line alone is not enough.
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
    // The first [A] is empty, so a check that stopped at the first occurrence would answer false.
    QTest::newRow("key only in a later occurrence")
        << QByteArray("[A]\r\n[B]\r\n[A]\r\nk=1\r\n") << "A" << true;
    QTest::newRow("missing section") << QByteArray("[A]\r\nk=1\r\n") << "B" << false;
    QTest::newRow("name of a key, not a section") << QByteArray("[A]\r\nB=1\r\n") << "B" << false;
}

// Asks before and after a write on the same object. The first answer must be taken before
// WriteString, which would make it true for every row.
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
    // No UpdateFile() has run, so both answers come from the pending write. Its value is empty and
    // the key is asked for in another case, and neither may hide it.
    QVERIFY(ini.SectionExists(section));
    QVERIFY(ini.ValueExists(section, "WRITTEN"));
}

// Rows expecting none hold text that must be refused as a whole: ReadInteger returns the default
// rather than the number a prefix would give, as with 12abc or 1.5.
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
    // Range is judged by the value, not by the digit count: this text is longer than the largest
    // int and still means 1.
    QTest::newRow("many leading zeros") << "000000000000000000001" << 1;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("one above the largest") << "2147483648" << none;
    // Written as a subtraction because 2147483648 is no int literal, so its negation would not
    // start out as an int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("one below the smallest") << "-2147483649" << none;
    // Too large for 64 bits as well, so a wide accumulator without an overflow check could wrap
    // back into range.
    QTest::newRow("far beyond the range") << "99999999999999999999999999" << none;
    QTest::newRow("hex after 0x") << "0x1F" << 31;
    QTest::newRow("hex after 0X, lower-case digits") << "0X1f" << 31;
    QTest::newRow("hex after $") << "$FF" << 255;
    QTest::newRow("hex after $, lower-case digits") << "$ff" << 255;
    // The sign comes before the hex mark: -0x10 is minus 16, while 0x-5 further down is refused.
    QTest::newRow("negative hex after 0x") << "-0x10" << -16;
    QTest::newRow("negative hex after $") << "-$10" << -16;
    QTest::newRow("plus before hex") << "+$10" << 16;
    QTest::newRow("largest in hex") << "0x7FFFFFFF" << 2147483647;
    // The magnitude 0x80000000 is 2147483648, which fits only with the minus sign; the next row
    // has the same digits without it and gets the default.
    QTest::newRow("smallest in hex") << "-0x80000000" << int(-2147483647 - 1);
    QTest::newRow("hex one above the largest") << "0x80000000" << none;
    // Hex is a number and not a bit pattern: $FFFFFFFF is 4294967295, out of range, and is not
    // wrapped to -1.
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
    // Unicode counts these as digits, and QChar::digitValue() would read them as 4 and 2; only 0
    // to 9 are accepted.
    QTest::newRow("Arabic-Indic digits") << "\u0664\u0662" << none;
    QTest::newRow("fullwidth digits") << "\uFF14\uFF12" << none;
    // QString::trimmed() would strip U+00A0, so ReadInteger's idea of a blank is narrower than
    // Qt's.
    QTest::newRow("no-break space around") << "\u00A042" << none;
}

void IniFileTest::integers()
{
    QFETCH(QString, value);
    QFETCH(int, expected);

    const QString path = m_dir.filePath("integers.ini");
    // Written as UTF-8 so that the rows with digits outside ASCII reach the reader intact. The
    // empty row gives "Value=", a key that exists but holds no number.
    QVERIFY(writeFile(path, "[N]\r\nValue=" + value.toUtf8() + "\r\n"));
    const IniFile ini(path);
    QCOMPARE(ini.ReadInteger("N", "Value", kDefaultNumber), expected);
}

// Covers how bytes become lines and text. A file is read as UTF-8 when all of it is valid,
// otherwise as Windows-1252 from start to end.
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
    // The first CR ends the line and the CR LF after it ends an empty one, which must not close
    // section A.
    QTest::newRow("CR CR LF: blank line between")
        << QByteArray("[A]\r\r\nk=1\r\r\n") << "A" << "k" << "1";

    QTest::newRow("UTF-8 without BOM") << QByteArray("[A]\r\nk=Acção €\r\n") << "A" << "k"
                                       << "Acção €";
    // The BOM has to be dropped before lines are looked at; left in front of [A], it would stop
    // the first line from being a section line.
    QTest::newRow("UTF-8 with BOM, section on the first line")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=Acção\r\n") << "A" << "k" << "Acção";
    QTest::newRow("UTF-8 beyond the BMP") << QByteArray("[A]\r\nk=\xF0\x9F\x98\x80\r\n") << "A"
                                          << "k" << "😀";
    // 0xE7 opens a three-byte UTF-8 sequence but 0xE3 cannot continue it, so the file is not UTF-8
    // and the bytes read as ç and ã.
    QTest::newRow("Windows-1252 Acção")
        << QByteArray("[A]\r\nk=Ac\xE7\xE3o\r\n") << "A" << "k" << "Acção";
    QTest::newRow("Windows-1252 names")
        << QByteArray("[Op\xE7\xE3o]\r\nAc\xE7\xE3o=1\r\n") << "OPÇÃO" << "ACÇÃO" << "1";
    // This range tells Windows-1252 from Latin-1, which has control characters here in place of €
    // and the others.
    QTest::newRow("Windows-1252 0x80 to 0x9F")
        << QByteArray("[A]\r\nk=\x80\x85\x8A\x91\x92\x99\x9F\r\n") << "A" << "k"
        << "€…Š‘’™Ÿ";
    // Bytes without a character in Windows-1252 become the code point of the same number, so they
    // are neither lost nor merged into one replacement character.
    QTest::newRow("Windows-1252 unassigned bytes")
        << QByteArray("[A]\r\nk=\x81\x8D\x8F\x90\x9D\r\n") << "A" << "k"
        << "\u0081\u008D\u008F\u0090\u009D";
    QTest::newRow("Windows-1252 0xA0 to 0xFF")
        << QByteArray("[A]\r\nk=\xA0\xA9\xFF\r\n") << "A" << "k" << "\u00A0©ÿ";
    // The lone 0xE7 in j changes how k reads: its valid pairs C3 A7 and C3 A3 turn into Ã§ and Ã£.
    QTest::newRow("one bad byte makes the whole file Windows-1252")
        << QByteArray("[A]\r\nk=Acção\r\nj=\xE7\r\n") << "A" << "k" << "AcÃ§Ã£o";
    // C0 AF would be a two-byte form of the slash, which strict UTF-8 forbids; a lenient decoder
    // would return "/".
    QTest::newRow("overlong UTF-8 read as Windows-1252")
        << QByteArray("[A]\r\nk=\xC0\xAF\r\n") << "A" << "k" << "À¯";
    // These bytes would decode to U+D800, half of a surrogate pair and no character by itself.
    QTest::newRow("UTF-8 surrogate read as Windows-1252")
        << QByteArray("[A]\r\nk=\xED\xA0\x80\r\n") << "A" << "k" << "í\u00A0€";
    // Would be U+110000, one past the last code point. The bytes read singly as ô, U+0090, € and
    // €.
    QTest::newRow("beyond U+10FFFF read as Windows-1252")
        << QByteArray("[A]\r\nk=\xF4\x90\x80\x80\r\n") << "A" << "k" << "ô\u0090€€";
    QTest::newRow("sequence cut by the end of the file")
        << QByteArray("[A]\r\nk=\xC3") << "A" << "k" << "Ã";
    // A BOM does not force UTF-8: it is still dropped, and the rest is judged by its own bytes.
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

// Needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(IniFileTest)

#include "tst_inifile.moc"
