// Tests of ValueStore: values read back exactly whatever their order, through escapes,
// checkpoints and page boundaries, at a few values and at tens of millions.
#include "primelist/valuestore.h"

#include <QHash>
#include <QTest>

#include <limits>

using Values = QList<qint32>;

namespace {

constexpr qint32 kMin32 = std::numeric_limits<qint32>::min();
constexpr qint32 kMax32 = std::numeric_limits<qint32>::max();
constexpr int kCheckpoint = ValueStore::kCheckpointInterval;

// Appends without clearing first, so a store that already holds values goes on from its last one.
void fill(ValueStore &store, const Values &values)
{
    for (qint32 v : values)
        store.append(v);
}

// Every value through at(), and the rest of the list through a reader from every start.
void verifyReadsBack(const ValueStore &store, const Values &values)
{
    // Comes first so that a wrong count ends the helper before at() is asked for an item the store
    // may not have.
    QCOMPARE(store.count(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(store.at(i), values[i]);
    // Goes up to and including size(), where the reader must start out exhausted. The reads grow
    // with the square of the length: 1000 values take about 500,000 reader steps.
    for (qsizetype first = 0; first <= values.size(); ++first) {
        ValueStore::Reader reader = store.reader(first);
        for (qsizetype i = first; i < values.size(); ++i) {
            QVERIFY(reader.hasNext());
            // index() is checked before next() because it names the item about to be returned, not
            // the last one read.
            QCOMPARE(reader.index(), i);
            QCOMPARE(reader.next(), values[i]);
        }
        QVERIFY(!reader.hasNext());
    }
}

// Deterministic prime-like gaps: mostly small and even, now and then one above 254.
class GapSource
{
public:
    qint32 next()
    {
        // The product wraps modulo 2^64. The low bits of such a generator repeat after short
        // periods, so r takes the top 31 bits.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        const quint32 r = quint32(m_state >> 33);
        if (r % 250000 == 0)
            return 256 + 2 * qint32(r % 20);
        // Gives an even gap from 2 to 96: r = 48 gives 2 and r = 95 gives 96. With an average near
        // 49, 30 million gaps add up to about 1.47 billion, below the int32 maximum of
        // 2,147,483,647.
        return 2 + 2 * qint32(r % 48);
    }

private:
    // The fixed start makes two fresh sources give the same gaps, so tensOfMillions can replay the
    // list instead of keeping it.
    quint64 m_state = 12345;
};

} // namespace

class TestValueStore : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void checkpoints_data();
    void checkpoints();
    void pageBoundaries_data();
    void pageBoundaries();
    void clearReleasesAndRestarts();
    void smallListCostsLittle();
    void tensOfMillions();
};

void TestValueStore::roundTrip_data()
{
    QTest::addColumn<Values>("values");
    // Expected size: a step of 0 to 254 up from the previous value, or from 0 for the first, costs
    // one byte; a larger step or one downwards costs five.
    QTest::addColumn<qint64>("codedBytes");

    QTest::newRow("empty") << Values{} << qint64(0);
    QTest::newRow("primes below 100, one byte each")
        << Values{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71,
                  73, 79, 83, 89, 97}
        << qint64(25);
    QTest::newRow("gap of 254 is still one byte") << Values{0, 254, 508} << qint64(3);
    QTest::newRow("gap of 255 escapes") << Values{0, 255, 256} << qint64(1 + 5 + 1);
    QTest::newRow("first value above 254 escapes") << Values{1000000007} << qint64(5);
    QTest::newRow("large gaps") << Values{1000, 1300, 100000, 100001} << qint64(5 + 5 + 5 + 1);
    QTest::newRow("repeated factors") << Values{2, 2, 3, 3, 3, 7} << qint64(6);
    QTest::newRow("lone zero") << Values{0} << qint64(1);
    QTest::newRow("lone minus one") << Values{-1} << qint64(5);
    QTest::newRow("decreasing") << Values{10, 9, 8, 0} << qint64(1 + 5 + 5 + 5);
    QTest::newRow("negative, then small steps") << Values{-5, -3, 0, 2} << qint64(5 + 1 + 1 + 1);
    // The step from minimum to maximum is 2^32 - 1, too large for int32, so this row also covers
    // the step arithmetic. Only the last step, from maximum to maximum, is 0 and takes one byte.
    QTest::newRow("int32 extremes")
        << Values{kMin32, kMax32, kMin32, 0, kMax32, kMax32} << qint64(5 * 5 + 1);
    QTest::newRow("small step onto int32 max") << Values{kMax32 - 254, kMax32} << qint64(5 + 1);
    QTest::newRow("small steps up from int32 min") << Values{kMin32, kMin32 + 1, -2147483000}
                                                   << qint64(5 + 1 + 5);
}

void TestValueStore::roundTrip()
{
    QFETCH(Values, values);
    QFETCH(qint64, codedBytes);

    ValueStore store;
    fill(store, values);
    verifyReadsBack(store, values);
    QCOMPARE(store.encodedBytes(), codedBytes);
    QCOMPARE(store.isEmpty(), values.isEmpty());
    if (!values.isEmpty())
        QCOMPARE(store.last(), values.last());
}

void TestValueStore::checkpoints_data()
{
    // Items that break the run of small gaps, around the first checkpoints.
    QTest::addColumn<QList<int>>("escapedItems");

    QTest::newRow("no escapes") << QList<int>{};
    QTest::newRow("escape at checkpoint items") << QList<int>{0, kCheckpoint, 2 * kCheckpoint, 4 * kCheckpoint};
    QTest::newRow("escape just before checkpoints") << QList<int>{kCheckpoint - 1, 2 * kCheckpoint - 1, 3 * kCheckpoint - 1};
    QTest::newRow("escape just after checkpoints") << QList<int>{kCheckpoint + 1, 3 * kCheckpoint + 1};
    QTest::newRow("run of escapes across a checkpoint")
        << QList<int>{kCheckpoint - 3, kCheckpoint - 2, kCheckpoint - 1, kCheckpoint, kCheckpoint + 1, kCheckpoint + 2};
}

void TestValueStore::checkpoints()
{
    QFETCH(QList<int>, escapedItems);

    // Counting up by 1, except that escaped items jump down below zero.
    Values values;
    qint32 v = 100;
    for (int i = 0; i < 5 * kCheckpoint + 3; ++i) {
        // v stands still on an escaped item. In a run of escapes -i - 1 falls by one each time, so
        // each of them is still a step down and takes the long code.
        if (escapedItems.contains(i))
            values.append(-i - 1);
        else
            values.append(++v);
    }
    ValueStore store;
    fill(store, values);
    verifyReadsBack(store, values);
}

void TestValueStore::pageBoundaries_data()
{
    // Where the 5-byte escape code starts, relative to the end of a page of coded bytes.
    QTest::addColumn<qint64>("escapeOffset");

    const qint64 page = ValueStore::kPageBytes;
    // At page - 5 the escape fills the last five bytes of the page; at page - 4 its fifth byte is
    // the first of the next page.
    QTest::newRow("fits at the end of the first page") << page - 5;
    QTest::newRow("split 4 + 1 over the first boundary") << page - 4;
    QTest::newRow("split 2 + 3 over the first boundary") << page - 2;
    QTest::newRow("split 1 + 4 over the first boundary") << page - 1;
    QTest::newRow("starts the second page") << page;
    QTest::newRow("split over the second boundary") << 2 * page - 3;
}

void TestValueStore::pageBoundaries()
{
    QFETCH(qint64, escapeOffset);

    // One byte per item up to the escape, then one byte per item again.
    Values values;
    qint32 v = 0;
    // Each step of 1 is one coded byte, so item number and byte offset are equal and the escape
    // starts exactly at escapeOffset.
    for (qint64 i = 0; i < escapeOffset; ++i)
        values.append(v += 1);
    const qsizetype escaped = values.size();
    values.append(v += 100000);
    for (int i = 0; i < 1000; ++i)
        values.append(v += 2);

    ValueStore store;
    fill(store, values);
    QCOMPARE(store.encodedBytes(), qint64(values.size()) + 4);

    // Begins more than one checkpoint interval before the escape, so at() is tried on both sides
    // of a checkpoint and across the page boundary without visiting every item.
    for (qsizetype i = std::max<qsizetype>(0, escaped - kCheckpoint - 2); i < values.size(); ++i)
        QCOMPARE(store.at(i), values[i]);
    ValueStore::Reader reader = store.reader();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (reader.next() != values[i])
            QFAIL(qPrintable(QStringLiteral("item %1 read wrongly").arg(i)));
    }
    QVERIFY(!reader.hasNext());
}

void TestValueStore::clearReleasesAndRestarts()
{
    ValueStore store;
    for (qint32 v = 1; v <= 3'000'000; ++v)
        store.append(v);
    QVERIFY(store.memoryBytes() >= 3'000'000);

    store.clear();
    QCOMPARE(store.count(), 0);
    QCOMPARE(store.encodedBytes(), 0);
    QVERIFY2(store.memoryBytes() < 1024, qPrintable(QString::number(store.memoryBytes())));
    QVERIFY(!store.reader().hasNext());

    // Coding starts afresh: the first value is again taken as a step up from 0.
    fill(store, {5, 3, 4});
    verifyReadsBack(store, {5, 3, 4});
    // Had 3,000,000 stayed on as the previous value, 5 would be a step down and take five bytes,
    // for a total of 11 instead of 7.
    QCOMPARE(store.encodedBytes(), 1 + 5 + 1);
}

void TestValueStore::smallListCostsLittle()
{
    // A factor list in a list box must not hold a megabyte page.
    ValueStore store;
    fill(store, {2, 2, 3, 5, 5, 5});
    QVERIFY2(store.memoryBytes() < 16 * 1024, qPrintable(QString::number(store.memoryBytes())));
}

void TestValueStore::tensOfMillions()
{
    constexpr qsizetype total = 30'000'000;
    QHash<qsizetype, qint32> samples;
    // Picks items spread across the list, the first three at every thousandth checkpoint, and the
    // last two checkpoint intervals. Keeping all 30 million values would need 120 MB for the
    // values alone.
    const auto sampled = [](qsizetype i) {
        return i % 999'983 == 0 || i % (1000 * kCheckpoint) < 3 || i >= total - 2 * kCheckpoint;
    };

    ValueStore store;
    GapSource gaps;
    qint32 v = 2;
    qsizetype escapes = 0;
    for (qsizetype i = 0; i < total; ++i) {
        const qint32 gap = gaps.next();
        // Also right for the first value, which is coded as 2 + gap up from 0: no gap is 253 or
        // 254, so it escapes just when the gap itself does.
        escapes += gap > 254;
        v += gap;
        store.append(v);
        if (sampled(i))
            samples.insert(i, v);
    }
    QCOMPARE(store.count(), total);
    // Without an escape in the run, the size check below would say nothing about escaped items.
    QVERIFY(escapes > 0);
    QCOMPARE(store.encodedBytes(), total + 4 * escapes);
    // About one byte per value: partly filled pages and checkpoints add under 10 %.
    QVERIFY2(store.memoryBytes() < total * 110 / 100, qPrintable(QString::number(store.memoryBytes())));

    // The hash gives its keys in no set order, so at() jumps about the list instead of walking it.
    for (auto it = samples.cbegin(); it != samples.cend(); ++it) {
        if (store.at(it.key()) != it.value())
            QFAIL(qPrintable(QStringLiteral("at(%1) read wrongly").arg(it.key())));
    }

    GapSource again;
    v = 2;
    ValueStore::Reader reader = store.reader();
    for (qsizetype i = 0; i < total; ++i) {
        v += again.next();
        if (reader.next() != v)
            QFAIL(qPrintable(QStringLiteral("item %1 read wrongly").arg(i)));
    }
    QVERIFY(!reader.hasNext());
}

QTEST_GUILESS_MAIN(TestValueStore)

#include "tst_valuestore.moc"
