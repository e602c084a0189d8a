// Tests of IniFile on files that try to hurt it (binary garbage, NUL bytes, huge lines, keys
// and sections repeated a million times, tens of megabytes of sections), and of many writes
// into a large file before one save.
#include "settings/inifile.h"

#include "inifilehelpers.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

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

class IniFileHostileTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileFiles_data();
    void hostileFiles();
    void largeFileManyWrites();
};

void IniFileHostileTest::hostileFiles_data()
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

void IniFileHostileTest::hostileFiles()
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
void IniFileHostileTest::largeFileManyWrites()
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

QTEST_GUILESS_MAIN(IniFileHostileTest)

#include "tst_inifilehostile.moc"
