// Tests of IniFile on files that try to hurt it, each as large as the size read (binary
// garbage, NUL bytes, one giant line, keys and sections repeated, distinct sections or keys
// filling the file), and of many writes into a large file before one save.
#include "settings/inifile.h"

#include "inifilehelpers.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

constexpr qsizetype kLimit = IniFile::kLargestFile;

// Sections and keys of a generated file: "[S<n>]" holding "Key=<n>".
QByteArray numberedSections(int count, const QByteArray &padding = QByteArray())
{
    QByteArray text;
    for (int n = 0; n < count; ++n)
        text += "[S" + QByteArray::number(n) + "]\r\nKey=" + QByteArray::number(n) + padding
            + "\r\n";
    return text;
}

// head, then as many numbered lines as fit before tail, then line breaks up to exactly the
// size read. `line` turns a number into a line, line end included.
QByteArray filled(const QByteArray &head, const std::function<QByteArray(int)> &line,
                  const QByteArray &tail = QByteArray())
{
    QByteArray text = head;
    for (int n = 0;; ++n) {
        const QByteArray next = line(n);
        if (text.size() + next.size() + tail.size() > kLimit)
            break;
        text += next;
    }
    text += QByteArray(kLimit - text.size() - tail.size(), '\n') + tail;
    return text;
}

// A line of head, filler and tail exactly as long as the size read allows after before and
// after it.
QByteArray giantLine(const QByteArray &before, const QByteArray &head, char filler,
                     const QByteArray &after)
{
    const qsizetype fill = kLimit - before.size() - head.size() - after.size();
    return before + head + QByteArray(fill, filler) + after;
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
    QByteArray garbage(kLimit, Qt::Uninitialized);
    quint64 state = 88172645463325252ULL;
    for (char &byte : garbage) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        byte = char(state);
    }
    QTest::newRow("binary garbage") << garbage << Reads{};
    const QByteArray tail = "\r\n[Tail]\r\nk=v\r\n";
    QTest::newRow("binary garbage, then a section")
        << garbage.first(kLimit - tail.size()) + tail << Reads{{"Tail", "k", "v"}};
    QTest::newRow("NUL bytes in names, values and lines")
        << bytes("[A\0]\r\nk\0=a\0b\r\n\0\0\0\r\nj=\0\r\n")
        << Reads{{QString::fromUtf16(u"A\0", 2), QString::fromUtf16(u"k\0", 2),
                  QString::fromUtf16(u"a\0b", 3)},
                 {QString::fromUtf16(u"A\0", 2), "j", QString::fromUtf16(u"\0", 1)}};
    QTest::newRow("NUL bytes only") << QByteArray(kLimit, '\0') << Reads{};

    const QByteArray valueLine = giantLine("[A]\r\n", "k=", 'v', "\r\nj=2\r\n");
    QTest::newRow("one line holding a value")
        << valueLine << Reads{{"A", "k", QString(kLimit - 14, u'v')}, {"A", "j", "2"}};
    QTest::newRow("one line without = or line break")
        << giantLine("[A]\r\nk=1\r\n", "", 'x', "") << Reads{{"A", "k", "1"}};
    QTest::newRow("one key name")
        << giantLine("[A]\r\n", "", 'K', "=1\r\nj=2")
        << Reads{{"A", QString(kLimit - 12, u'k'), "1"}, {"A", "j", "2"}};
    QTest::newRow("[ without ]") << giantLine("[A]\r\nk=1\r\n", "", '[', "")
                                 << Reads{{"A", "k", "1"}};
    QTest::newRow("line breaks") << giantLine("[A]\r\n", "", '\n', "k=1")
                                 << Reads{{"A", "k", "1"}};
    QTest::newRow("one key repeated")
        << filled("[A]\r\n", [](int) { return QByteArray("k=1\r\n"); }, "k=2\r\n")
        << Reads{{"A", "k", "1"}};
    QTest::newRow("one section repeated")
        << filled("[A]\r\nk=1\r\n", [](int) { return QByteArray("[a]\r\n"); }, "j=2\r\n")
        << Reads{{"A", "k", "1"}, {"A", "j", "2"}};
    QTest::newRow("distinct sections with a key each")
        << filled({}, [](int n) {
               const QByteArray number = QByteArray::number(n);
               return "[S" + number + "]\r\nKey=" + number + "\r\n";
           })
        << Reads{{"S0", "Key", "0"}, {"s20000", "KEY", "20000"}, {"S40000", "Key", "40000"}};
    QTest::newRow("distinct one-line sections")
        << filled("[A]\r\nk=1\r\n", [](int n) { return "[" + QByteArray::number(n, 36) + "]\n"; })
        << Reads{{"A", "k", "1"}};
    QTest::newRow("distinct keys")
        << filled("[A]\r\n", [](int n) { return QByteArray::number(n, 36) + "=" + QByteArray::number(n) + "\n"; })
        << Reads{{"A", "0", "0"}, {"A", "ZZZ", QString::number(36 * 36 * 36 - 1)}};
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

    // Grown past the size read by the added section, the file no longer reads.
    const bool fits = saved.size() <= kLimit;
    const IniFile reread(path);
    QCOMPARE(reread.ReadString("added", "K", kDefault), fits ? "written" : kDefault);
    for (const QStringList &read : std::as_const(reads))
        QCOMPARE(reread.ReadString(read[0], read[1], kDefault), fits ? read[2] : kDefault);
}

// Thousands of writes into a file near the size read before one save: writes that each
// cost a pass over the file would run for minutes here, and this test would time out.
void IniFileHostileTest::largeFileManyWrites()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("large.ini");
    const int sections = 40000;
    const QByteArray content = numberedSections(sections);
    QVERIFY(content.size() <= kLimit);
    QVERIFY(writeFile(path, content));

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
    QCOMPARE(saved.ReadString("S1", "Key", kDefault), "1");
}

QTEST_GUILESS_MAIN(IniFileHostileTest)

#include "tst_inifilehostile.moc"
