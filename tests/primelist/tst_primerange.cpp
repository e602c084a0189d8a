// PrimeRange, the prime list a listing leaves: filled by the listing loop, its rows read what
// the loop found, at the edges of its blocks, spans and pieces and past its end, whether the
// engine counts them by formula or in spans or lists them through ListPrimes or ISPrime; a
// block is listed again once however often it is read, and the last block of a listed range
// never; a block whose ranks the engine's list disagrees with reads 0.
#include "tasks/engine.h"
#include "primelist/primerange.h"
#include "testkit/core/fakeengine.h"
#include "testkit/core/listinto.h"
#include "testkit/core/primes.h"

#include <QTest>

#include <memory>
#include <vector>

namespace {

enum class Engine { Reference, ReferenceInBulk, EverythingPrime, Kestrilon, KestrilonWithoutFormula,
                    KestrilonWithoutCounting, KestrilonIsPrimeOnly };

// The real libraries, from the build's output folder.
const PrimeEngine *kestrilon()
{
    return testkit::librariesOf(QStringLiteral(ENGINES_FOLDER));
}

PrimeEngine engineOf(Engine engine)
{
    switch (engine) {
    case Engine::Reference:
        return fake::reference();
    case Engine::ReferenceInBulk:
        return fake::referenceInBulk();
    case Engine::EverythingPrime:
        return {&fake::everythingPrime, &fake::referenceFindFactors};
    case Engine::Kestrilon:
    case Engine::KestrilonWithoutFormula:
    case Engine::KestrilonWithoutCounting:
    case Engine::KestrilonIsPrimeOnly:
        break;
    }
    PrimeEngine real = kestrilon() ? *kestrilon() : PrimeEngine{};
    if (engine != Engine::Kestrilon) {
        real.countPrimesTo = nullptr;
        real.nthPrime = nullptr;
    }
    if (engine != Engine::Kestrilon && engine != Engine::KestrilonWithoutFormula)
        real.countPrimeSpans = nullptr;
    if (engine == Engine::KestrilonIsPrimeOnly)
        real.listPrimes = nullptr;
    return real;
}

// Numbers the hooked engine was asked about.
struct Asked
{
    qint64 calls = 0;
    int32_t lowest = 0;
    int32_t highest = 0;
};
Asked g_asked;

// How the ranked fake's NthPrime breaks its word for one rank.
enum class RankLie { None, PlusOne, Previous, BlockOn, Failed, Refused };
RankLie g_rankLie = RankLie::None;
int32_t g_lyingRank = 0;

int32_t ORVANTA_CALL rankedNthPrime(int32_t rank)
{
    static const std::vector<qint32> primes = testkit::sievedPrimes(200000);
    const auto honest = [](int32_t r) { return r >= 1 && r <= int32_t(primes.size()) ? primes[size_t(r - 1)] : 0; };
    if (rank != g_lyingRank)
        return honest(rank);
    switch (g_rankLie) {
    case RankLie::None: return honest(rank);
    case RankLie::PlusOne: return honest(rank) + 1;
    case RankLie::Previous: return honest(rank - 1);
    case RankLie::BlockOn: return honest(rank + PrimeRange::kBlock);
    case RankLie::Failed: return KESTRILON_FAILED;
    case RankLie::Refused: return KESTRILON_NO_PRIME;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Engine)
Q_DECLARE_METATYPE(RankLie)

class PrimeRangeTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { fake::beforeIsPrime = nullptr; }

    void rowsReadWhatTheLoopFound_data();
    void rowsReadWhatTheLoopFound();
    void everyRowReadsBack_data();
    void everyRowReadsBack();
    void blockListedOnceLastBlockNever_data();
    void blockListedOnceLastBlockNever();
    void countsTheEngineDisagreesWith_data();
    void countsTheEngineDisagreesWith();
    void ranksTheEngineDisagreesWith_data();
    void ranksTheEngineDisagreesWith();
};

void PrimeRangeTest::rowsReadWhatTheLoopFound_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("value"); // 0: no such row

    // The nth primes, from primesieve's -n.
    const struct
    {
        const char *name;
        Engine engine;
    } engines[] = {{"ISPrime", Engine::Reference},
                   {"ListPrimes", Engine::ReferenceInBulk},
                   {"Kestrilon.dll", Engine::Kestrilon},
                   {"Kestrilon.dll counting spans", Engine::KestrilonWithoutFormula},
                   {"Kestrilon.dll without counting", Engine::KestrilonWithoutCounting},
                   {"Kestrilon.dll, ISPrime only", Engine::KestrilonIsPrimeOnly}};
    const struct
    {
        const char *name;
        int row;
        int value;
    } rows[] = {{"first", 0, 2},           {"last of block 0", 4095, 38873}, {"first of block 1", 4096, 38891},
                {"last of block 1", 8191, 84017}, {"first of the last block", 8192, 84047},
                {"last", 9591, 99991},     {"one past the last", 9592, 0}};
    for (const auto &engine : engines) {
        for (const auto &row : rows)
            QTest::addRow("%s, 100000: %s", engine.name, row.name) << engine.engine << 100000 << 9592 << row.row << row.value;
    }
    QTest::newRow("Kestrilon.dll, 10^7: last of a block") << Engine::Kestrilon << 10000000 << 664579 << 655359 << 9850081;
    QTest::newRow("Kestrilon.dll, 10^7: first of block 160") << Engine::Kestrilon << 10000000 << 664579 << 655360 << 9850129;
    QTest::newRow("Kestrilon.dll, 10^7: last") << Engine::Kestrilon << 10000000 << 664579 << 664578 << 9999991;
    // Counted in spans of 2^22 numbers, listed again from a span's start a 2^20 at a time.
    QTest::newRow("Kestrilon.dll counting spans, 10^7: last of span 0") << Engine::KestrilonWithoutFormula << 10000000 << 664579 << 295946 << 4194301;
    QTest::newRow("Kestrilon.dll counting spans, 10^7: first of span 1") << Engine::KestrilonWithoutFormula << 10000000 << 664579 << 295947 << 4194319;
    QTest::newRow("Kestrilon.dll counting spans, 10^7: last of span 1's first piece")
        << Engine::KestrilonWithoutFormula << 10000000 << 664579 << 364194 << 5242877;
    QTest::newRow("Kestrilon.dll counting spans, 10^7: first of its second piece")
        << Engine::KestrilonWithoutFormula << 10000000 << 664579 << 364195 << 5242883;
    QTest::newRow("Kestrilon.dll counting spans, 10^7: last of span 1") << Engine::KestrilonWithoutFormula << 10000000 << 664579 << 564162 << 8388593;
    QTest::newRow("Kestrilon.dll counting spans, 10^7: first of the last span")
        << Engine::KestrilonWithoutFormula << 10000000 << 664579 << 564163 << 8388617;
    // Counted by formula: each block starts at the prime NthPrime gives for its first rank.
    const struct
    {
        const char *name;
        int row;
        int value;
    } ranked[] = {{"first", 0, 2},
                  {"last of block 0", 4095, 38873},
                  {"first of block 1", 4096, 38891},
                  {"last of block 6102", 24997887, 472839979},
                  {"first of block 6103", 24997888, 472840013},
                  {"last before the last block", 50843647, 999919489},
                  {"first of the last block", 50843648, 999919523},
                  {"last but one", 50847532, 999999929},
                  {"last", 50847533, 999999937},
                  {"one past the last", 50847534, 0}};
    for (const auto &row : ranked) {
        QTest::addRow("Kestrilon.dll, 999999999: %s", row.name)
            << Engine::Kestrilon << 999999999 << 50847534 << row.row << row.value;
    }
    QTest::newRow("Kestrilon.dll, 1: none") << Engine::Kestrilon << 1 << 0 << 0 << 0;
    QTest::newRow("Kestrilon.dll, 2: only 2") << Engine::Kestrilon << 2 << 1 << 0 << 2;
    // Rows are what the engine said, not what a prime is.
    QTest::newRow("everything prime: first") << Engine::EverythingPrime << 10000 << 10000 << 0 << 1;
    QTest::newRow("everything prime: first of block 1") << Engine::EverythingPrime << 10000 << 10000 << 4096 << 4097;
    QTest::newRow("everything prime: last of block 1") << Engine::EverythingPrime << 10000 << 10000 << 8191 << 8192;
    QTest::newRow("everything prime: one past") << Engine::EverythingPrime << 10000 << 10000 << 10000 << 0;
}

void PrimeRangeTest::rowsReadWhatTheLoopFound()
{
    QFETCH(Engine, engine);
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(int, row);
    QFETCH(int, value);
    const PrimeEngine primes = engineOf(engine);
    QVERIFY2(primes.isPrime, "Kestrilon.dll did not load");
    PrimeRange range(primes);
    testkit::listInto(range, n, primes);
    QCOMPARE(range.count(), qsizetype(count));

    qint32 read[3] = {-1, -1, -1};
    if (value == 0) {
        QCOMPARE(range.read(row, read, 3), qsizetype(0));
        return;
    }
    QCOMPARE(range.at(row), value);
    // A run read from the row starts with it, whatever block it starts in.
    QCOMPARE(range.read(row, read, 3), std::min<qsizetype>(3, count - row));
    QCOMPARE(read[0], value);
    QCOMPARE(range.at(row), value);
}

void PrimeRangeTest::everyRowReadsBack_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("piece"); // primes appended at a time; 0: as the listing loop hands them
    QTest::newRow("ISPrime, 300000") << Engine::Reference << 300000 << 0;
    QTest::newRow("ListPrimes, 300000") << Engine::ReferenceInBulk << 300000 << 0;
    QTest::newRow("Kestrilon.dll, 10^7") << Engine::Kestrilon << 10000000 << 0;
    QTest::newRow("Kestrilon.dll counting spans, 10^7") << Engine::KestrilonWithoutFormula << 10000000 << 0;
    QTest::newRow("Kestrilon.dll without counting, 10^7") << Engine::KestrilonWithoutCounting << 10000000 << 0;
    QTest::newRow("Kestrilon.dll ISPrime only, 10^6") << Engine::KestrilonIsPrimeOnly << 1000000 << 0;
    // A turn of the window system hands the list a part of a batch.
    QTest::newRow("ListPrimes, 300000, one prime at a time") << Engine::ReferenceInBulk << 300000 << 1;
    QTest::newRow("ListPrimes, 300000, 4095 at a time") << Engine::ReferenceInBulk << 300000 << 4095;
    QTest::newRow("ListPrimes, 300000, 10000 at a time") << Engine::ReferenceInBulk << 300000 << 10000;
}

// Read in runs that start anywhere in a block and cross its edges.
void PrimeRangeTest::everyRowReadsBack()
{
    QFETCH(Engine, engine);
    QFETCH(int, n);
    QFETCH(int, piece);
    const PrimeEngine primes = engineOf(engine);
    QVERIFY2(primes.isPrime, "Kestrilon.dll did not load");
    PrimeRange range(primes);
    const std::vector<qint32> expected = testkit::sievedPrimes(n);
    if (piece == 0) {
        testkit::listInto(range, n, primes);
    } else {
        for (size_t i = 0; i < expected.size(); i += size_t(piece))
            range.append(expected.data() + i, qsizetype(std::min(expected.size() - i, size_t(piece))));
    }
    QCOMPARE(range.count(), qsizetype(expected.size()));

    std::vector<qint32> read;
    std::vector<qint32> run(1000);
    for (qsizetype first = 0; first < range.count();) {
        const qsizetype got = range.read(first, run.data(), qsizetype(run.size()));
        QVERIFY(got > 0);
        read.insert(read.end(), run.begin(), run.begin() + got);
        first += got;
    }
    QVERIFY(read == expected);
}

void PrimeRangeTest::blockListedOnceLastBlockNever_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("rows");
    // What ISPrime is asked when the rows are first read: how often, the lowest and highest number.
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // Block 0 holds the primes from 2 to 38873, block 1 from 38891 to 84017: each is asked
    // from its first prime to its last.
    QTest::newRow("in block 0") << 100 << 30 << 38872 << 2 << 38873;
    QTest::newRow("across the edge of blocks 0 and 1") << 4080 << 30 << 38872 + 45127 << 2 << 84017;
    QTest::newRow("in the last block") << 9560 << 32 << 0 << 0 << 0;
}

void PrimeRangeTest::blockListedOnceLastBlockNever()
{
    QFETCH(int, first);
    QFETCH(int, rows);
    QFETCH(int, calls);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    const PrimeEngine hooked{&fake::hookedIsPrime, &fake::referenceFindFactors};
    PrimeRange range(hooked);
    testkit::listInto(range, 100000, hooked);
    g_asked = {};
    fake::beforeIsPrime = [](int32_t value) {
        g_asked.lowest = g_asked.calls == 0 ? value : std::min(g_asked.lowest, value);
        g_asked.highest = std::max(g_asked.highest, value);
        ++g_asked.calls;
    };

    std::vector<qint32> run(size_t(rows), 0);
    QCOMPARE(range.read(first, run.data(), rows), qsizetype(rows));
    QCOMPARE(g_asked.lowest, lowest);
    QCOMPARE(g_asked.highest, highest);
    QCOMPARE(g_asked.calls, qint64(calls));

    // As a screen is painted again, row by row as a reader asks.
    QCOMPARE(range.read(first, run.data(), rows), qsizetype(rows));
    for (int row = first; row < first + rows; ++row)
        QCOMPARE(range.at(row), run[size_t(row - first)]);
    QCOMPARE(g_asked.calls, qint64(calls));
}

void PrimeRangeTest::countsTheEngineDisagreesWith_data()
{
    QTest::addColumn<QList<int>>("counts"); // of 1..100, 101..200 and 201..300 (25, 21, 16)
    QTest::addColumn<QList<int>>("rows");   // what they read: the primes, or 0 where none can be placed
    const std::vector<qint32> sieved = testkit::sievedPrimes(300);
    const QList<int> primes(sieved.begin(), sieved.end());
    QTest::newRow("true counts") << QList<int>({25, 21, 16}) << primes;
    QTest::newRow("one too many at the end: the last row stays 0")
        << QList<int>({25, 21, 17}) << primes + QList<int>({0});
    QTest::newRow("one too few in the first span: nothing can be placed")
        << QList<int>({24, 21, 16}) << QList<int>(61, 0);
    QTest::newRow("one too many in the middle: nothing can be placed")
        << QList<int>({25, 22, 16}) << QList<int>(63, 0);
}

// The list takes the counts on trust while listing; when a block is listed again and the engine
// finds other primes than it counted, no row shows a prime at another's place.
void PrimeRangeTest::countsTheEngineDisagreesWith()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, rows);
    PrimeRange range(fake::referenceInBulk());
    for (int span = 0; span < counts.size(); ++span)
        range.appendCounted(100 * (span + 1), counts.at(span));
    QCOMPARE(range.count(), qsizetype(rows.size()));

    QList<int> read(rows.size(), -1);
    QCOMPARE(range.read(0, read.data(), read.size()), qsizetype(rows.size()));
    QCOMPARE(read, rows);
}

void PrimeRangeTest::ranksTheEngineDisagreesWith_data()
{
    QTest::addColumn<RankLie>("lie");
    QTest::addColumn<int>("rank");       // the rank it lies about
    QTest::addColumn<QList<int>>("zero"); // the blocks of 100000's three that read 0
    QTest::newRow("true ranks") << RankLie::None << 4097 << QList<int>();
    QTest::newRow("block 1 starts at no prime") << RankLie::PlusOne << 4097 << QList<int>({0, 1});
    QTest::newRow("block 1 starts at block 0's last") << RankLie::Previous << 4097 << QList<int>({0, 1});
    QTest::newRow("block 1 starts at block 2's first") << RankLie::BlockOn << 4097 << QList<int>({0, 1});
    QTest::newRow("block 1's start failed") << RankLie::Failed << 4097 << QList<int>({0, 1});
    QTest::newRow("block 1's start refused") << RankLie::Refused << 4097 << QList<int>({0, 1});
    QTest::newRow("the last block starts at no prime") << RankLie::PlusOne << 8193 << QList<int>({1, 2});
    QTest::newRow("the first block starts past 2") << RankLie::Previous << 1 << QList<int>({0});
}

// The rows of a block found by rank are the primes the engine lists from the block's first
// prime to the next block's, or all 0: never a prime at another's place.
void PrimeRangeTest::ranksTheEngineDisagreesWith()
{
    QFETCH(RankLie, lie);
    QFETCH(int, rank);
    QFETCH(QList<int>, zero);
    g_rankLie = lie;
    g_lyingRank = rank;
    PrimeEngine engine = fake::referenceInBulk();
    engine.nthPrime = &rankedNthPrime;
    PrimeRange range(engine);
    range.appendRanked(100000, 9592);
    QCOMPARE(range.count(), qsizetype(9592));

    const std::vector<qint32> primes = testkit::sievedPrimes(100000);
    std::vector<qint32> read(primes.size(), -1);
    QCOMPARE(range.read(0, read.data(), qsizetype(read.size())), qsizetype(read.size()));
    for (size_t row = 0; row < read.size(); ++row) {
        const bool zeroed = zero.contains(int(row / PrimeRange::kBlock));
        if (read[row] != (zeroed ? 0 : primes[row]))
            QFAIL(qPrintable(QStringLiteral("row %1 reads %2").arg(row).arg(read[row])));
    }
    g_rankLie = RankLie::None;
}

QTEST_GUILESS_MAIN(PrimeRangeTest)

#include "tst_primerange.moc"
