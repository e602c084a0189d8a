// Tests of Kestrilon.dll's counting exports, CountPrimes and CountPrimeSpans, against prime
// counts known from the literature and against the plain reference sieve: ranges, spans at
// every edge of int32, bad arguments, and several callers at once.
#include "kestrilon.h"
#include "reference.h"

#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

namespace {

// The lower bound is raised to 0 because no negative number is prime, so a range such as
// -1000..1000 needs a sieve of 1001 entries only.
int32_t referenceCount(int64_t first, int64_t last)
{
    first = std::max<int64_t>(first, 0);
    // A range wholly below 0, or one given backwards, ends here. Without this, last - first + 1
    // could go negative and become a huge size_t in referenceRange.
    if (first > last)
        return 0;
    const std::vector<bool> prime = referenceRange(first, last);
    return int32_t(std::count(prime.begin(), prime.end(), true));
}

// The counts CountPrimeSpans must give, one reference sieve for the whole range.
std::vector<int32_t> referenceSpans(int64_t from, int64_t to, int64_t span, int64_t capacity)
{
    std::vector<int32_t> counts;
    if (from > to)
        return counts;
    // The sieve starts at 0 at the lowest, while the spans still start at from, so spans of
    // negative numbers keep their places in the result.
    const int64_t first = std::max<int64_t>(from, 0);
    const std::vector<bool> prime = first <= to ? referenceRange(first, to) : std::vector<bool>();
    // All of this runs in 64 bits: start + span may pass INT32_MAX without wrapping, and the loop
    // still ends when to is INT32_MAX. The span must be positive for start to advance.
    for (int64_t start = from; start <= to && int64_t(counts.size()) < capacity; start += span) {
        // The last span is cut at to. For 1..1000000 in spans of 65536, the 16th starts at 983041
        // and holds 16960 numbers.
        const int64_t end = std::min(to, start + span - 1);
        int32_t n = 0;
        // Starting at first skips the negative part of a span. A span wholly below 0 runs no step
        // here, so an empty sieve is never indexed.
        for (int64_t v = std::max(start, first); v <= end; ++v)
            n += prime[size_t(v - first)];
        // A span without primes is stored as 0 rather than left out, so slot k stands for the span
        // starting at from + k * span.
        counts.push_back(n);
    }
    return counts;
}

} // namespace

// Each slot with a _data partner runs once per row of the table that the partner fills. The
// library's answers are compared with fixed counts or with the reference sieve above.
class TestKestrilonCount : public QObject {
    Q_OBJECT

private slots:
    void knownCounts_data()
    {
        // Bounds are held as qint64 so that the tests can subtract and add them without overflow.
        // They are narrowed to int32_t only in the calls.
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("count");
        // pi(10^k), and pi(2^31 - 1), from the tables of prime counts.
        const int known[] = {4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534};
        // The loop multiplies once more after its last row, reaching 10^10, which would overflow a
        // 32-bit int.
        qint64 power = 10;
        for (int k = 1; k <= 9; ++k, power *= 10)
            QTest::addRow("pi(10^%d)", k) << qint64(1) << power << known[k - 1];
        QTest::newRow("pi(2^31 - 1)") << qint64(0) << qint64(INT32_MAX) << 105097565;
        // The negatives, 0 and 1 add nothing, so the count equals that of the row before.
        QTest::newRow("every int32") << qint64(INT32_MIN) << qint64(INT32_MAX) << 105097565;
        QTest::newRow("negatives only") << qint64(INT32_MIN) << qint64(-1) << 0;
        QTest::newRow("0 and 1") << qint64(0) << qint64(1) << 0;
        QTest::newRow("2 alone") << qint64(2) << qint64(2) << 1;
        QTest::newRow("backwards") << qint64(100) << qint64(10) << 0;
        QTest::newRow("INT32_MAX alone, a prime") << qint64(INT32_MAX) << qint64(INT32_MAX) << 1;
        // 10^9 is itself composite, so subtracting the primes up to it leaves exactly those from
        // it on: 54250031.
        QTest::newRow("from 10^9 on") << qint64(1000000000) << qint64(INT32_MAX) << 105097565 - 50847534;
    }
    void knownCounts()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, count);
        QCOMPARE(CountPrimes(int32_t(from), int32_t(to)), count);
        // The spans add up to the same, whatever their length.
        std::vector<int32_t> spans(4096);
        // This length gives at most 1000 spans, well within the 4096 slots. For every int32, to -
        // from is 4294967295, so the span is 4294968 and 1000 spans cover the range.
        const int32_t span = int32_t(std::clamp<qint64>((to - from) / 1000 + 1, 1, INT32_MAX));
        const int32_t got = CountPrimeSpans(int32_t(from), int32_t(to), span, spans.data(), int32_t(spans.size()));
        QVERIFY(got >= 0);
        qint64 sum = 0;
        for (int32_t k = 0; k < got; ++k)
            sum += spans[size_t(k)];
        // The first number that the spans do not cover is from + got * span. It must lie past to,
        // or a tail was left out; a sum alone would miss a tail without primes.
        if (from <= to)
            QCOMPARE(qint64(from) + qint64(got) * span > to, true);
        QCOMPARE(sum, qint64(count));
    }

    void rangesMatchReference_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::newRow("across 0") << qint64(-1000) << qint64(1000);
        // The range holds numbers on both sides of 2^20, so a prime lost or counted twice at that
        // edge changes the result.
        QTest::newRow("a window's edge") << qint64((1 << 20) - 500) << qint64((1 << 20) + 500);
        QTest::newRow("near 10^9") << qint64(999000000) << qint64(1000000000);
        QTest::newRow("top of int32") << qint64(INT32_MAX - 2000000) << qint64(INT32_MAX);
    }
    void rangesMatchReference()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QCOMPARE(CountPrimes(int32_t(from), int32_t(to)), referenceCount(from, to));
    }

    void spansMatchReference_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("capacity");
        // 221 spans of one number each, so every count is 0 or 1. The first 22, for -20..1, are 0.
        QTest::newRow("one number a span") << qint64(-20) << qint64(200) << 1 << 1000;
        QTest::newRow("the last span short") << qint64(1) << qint64(1000000) << 65536 << 100;
        // The range would need 245 spans, but only the first 7 fit, covering 1..28672.
        QTest::newRow("cut by capacity") << qint64(1) << qint64(1000000) << 4096 << 7;
        // Long enough for the spans to be shared among threads.
        QTest::newRow("shared among threads") << qint64(1) << qint64(40000000) << (1 << 20) << 100;
        QTest::newRow("threads near 10^9") << qint64(960000001) << qint64(999999999) << 1000000 << 100;
        // 30000001 numbers make 30 full spans and a last one of 31 numbers that ends exactly on
        // INT32_MAX.
        QTest::newRow("threads up to INT32_MAX") << qint64(INT32_MAX - 30000000) << qint64(INT32_MAX) << 999999 << 100;
        // The span's nominal end lies far beyond int32, so it has to be cut to the 101 numbers
        // that remain.
        QTest::newRow("one span past INT32_MAX") << qint64(INT32_MAX - 100) << qint64(INT32_MAX) << INT32_MAX << 5;
        // 1001 negative numbers make 11 spans, and each count is 0.
        QTest::newRow("spans from INT32_MIN") << qint64(INT32_MIN) << qint64(INT32_MIN + 1000) << 100 << 20;
        QTest::newRow("empty") << qint64(5) << qint64(4) << 10 << 10;
    }
    void spansMatchReference()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, span);
        QFETCH(int, capacity);
        const std::vector<int32_t> expected = referenceSpans(from, to, span, capacity);
        // One slot more than asked: it must stay untouched.
        std::vector<int32_t> counts(size_t(capacity) + 1, -7);
        const int32_t got = CountPrimeSpans(int32_t(from), int32_t(to), span, counts.data(), capacity);
        // This check comes first because a failed QCOMPARE leaves the function. Once it holds, got
        // is at most capacity, and counts.begin() + got below stays inside the vector.
        QCOMPARE(got, int32_t(expected.size()));
        counts.resize(size_t(capacity));
        QCOMPARE(std::vector<int32_t>(counts.begin(), counts.begin() + got), expected);
    }

    void badArguments_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("buffer");
        QTest::addColumn<int>("result");
        QTest::newRow("span 0") << 0 << 10 << true << KESTRILON_BAD_ARGUMENT;
        QTest::newRow("negative span") << INT32_MIN << 10 << true << KESTRILON_BAD_ARGUMENT;
        QTest::newRow("negative capacity") << 10 << -1 << true << KESTRILON_BAD_ARGUMENT;
        QTest::newRow("no buffer") << 10 << 10 << false << KESTRILON_BAD_ARGUMENT;
        // Room for nothing is a valid request even with a null buffer. It yields 0 spans, not an
        // error.
        QTest::newRow("no room, no buffer") << 10 << 0 << false << 0;
    }
    void badArguments()
    {
        QFETCH(int, span);
        QFETCH(int, capacity);
        QFETCH(bool, buffer);
        QFETCH(int, result);
        std::vector<int32_t> counts(16, -7);
        QCOMPARE(CountPrimeSpans(1, 1000, span, buffer ? counts.data() : nullptr, capacity), result);
        // No row may write to the buffer. -7 can't be a count of primes, so a stray write would
        // show.
        QCOMPARE(counts, std::vector<int32_t>(16, -7));
    }

    // Callers on threads of their own, each counting while the others do.
    void concurrentCallersAgree()
    {
        constexpr int kCallers = 4;
        constexpr int32_t kSpan = 1 << 20;
        const int32_t first = 500000001;
        const int32_t last = 560000000;
        // 60000000 numbers in spans of 2^20 make 58 counts, so the capacity of 1000 cuts nothing.
        const std::vector<int32_t> expected = referenceSpans(first, last, kSpan, 1000);
        // Every slot exists before a thread starts, and each caller writes only to the slots of
        // its own index, so the results need no lock.
        std::vector<std::vector<int32_t>> got(kCallers, std::vector<int32_t>(expected.size()));
        std::vector<int32_t> totals(kCallers);
        // The latch holds each thread until all four have arrived, so that their calls overlap
        // instead of following one another.
        std::latch start(kCallers);
        std::vector<std::thread> callers;
        for (int i = 0; i < kCallers; ++i) {
            // i is copied because the loop goes on changing it. The rest is captured by reference
            // and outlives the threads, which are joined below.
            callers.emplace_back([&, i] {
                start.arrive_and_wait();
                CountPrimeSpans(first, last, kSpan, got[size_t(i)].data(), int32_t(expected.size()));
                totals[size_t(i)] = CountPrimes(first, last);
            });
        }
        // All threads are joined before the first QCOMPARE: a failed one returns from the
        // function, and destroying a thread that is still joinable ends the program.
        for (std::thread &caller : callers)
            caller.join();
        const int32_t total = referenceCount(first, last);
        for (int i = 0; i < kCallers; ++i) {
            QCOMPARE(got[size_t(i)], expected);
            QCOMPARE(totals[size_t(i)], total);
        }
    }
};

// The guiless main creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestKestrilonCount)
#include "tst_kestriloncount.moc"
