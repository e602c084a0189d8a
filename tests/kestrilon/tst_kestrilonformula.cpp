// Tests of Kestrilon.dll's counts by formula, CountPrimesTo and NthPrime: known values, the
// plain reference sieve at every edge of int32, ranks without a prime, callers on several
// threads, and no thread of the library's own left behind or spinning afterwards.
#include "kestrilon.h"
#include "reference.h"

#include <QDir>
#include <QTest>

#include <cstdint>
#include <ctime>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Linux keeps one directory per thread of the process under /proc/self/task, so the number of
// entries is the number of threads, the calling one included.
int threadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// This clock adds up the time of all threads in the process, so a thread spinning in the
// background shows even while the caller sleeps.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The primes of first..last by the reference sieve.
std::vector<int32_t> referencePrimesIn(int64_t first, int64_t last)
{
    const std::vector<bool> prime = referenceRange(first, last);
    std::vector<int32_t> found;
    // v is 64 bits wide so that the loop can step past a last of INT32_MAX and end. Each v kept is
    // at most last, so it fits int32_t as long as last does.
    for (int64_t v = first; v <= last; ++v) {
        if (prime[size_t(v - first)])
            found.push_back(int32_t(v));
    }
    return found;
}

} // namespace

// Fixed tables check both functions at known points, and the window test then ties them to each
// other and to the sieve. The last two tests look at what happens between threads and after the
// calls.
class TestKestrilonFormula : public QObject {
    Q_OBJECT

private slots:
    void knownCounts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::newRow("INT32_MIN") << INT32_MIN << 0;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 2;
        QTest::newRow("4") << 4 << 2;
        const int known[] = {4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534};
        qint64 power = 10;
        // The cast is exact for every row, as 10^9 fits an int. Only the step after the last row
        // goes beyond, and power is 64 bits wide for that.
        for (int k = 1; k <= 9; ++k, power *= 10)
            QTest::addRow("10^%d", k) << int(power) << known[k - 1];
        // 10^9 is composite, so the count is the same as in the row for 10^9.
        QTest::newRow("999,999,999") << 999999999 << 50847534;
        // INT32_MAX is itself a prime, so the count is one lower just below it.
        QTest::newRow("INT32_MAX - 1") << INT32_MAX - 1 << KESTRILON_PRIMES_IN_INT32 - 1;
        QTest::newRow("INT32_MAX") << INT32_MAX << KESTRILON_PRIMES_IN_INT32;
    }
    void knownCounts()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        QCOMPARE(CountPrimesTo(n), count);
    }

    void knownPrimes_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("prime");
        QTest::newRow("INT32_MIN") << INT32_MIN << KESTRILON_NO_PRIME;
        QTest::newRow("-1") << -1 << KESTRILON_NO_PRIME;
        // Ranks start at 1, so 0 and the negatives have no prime.
        QTest::newRow("0") << 0 << KESTRILON_NO_PRIME;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("3") << 3 << 5;
        QTest::newRow("25,000,000") << 25000000 << 472882027;
        // 50847534 is also the count of primes up to 10^9, so this rank and the next fall on
        // either side of 10^9.
        QTest::newRow("the last below 10^9") << 50847534 << 999999937;
        QTest::newRow("the first above 10^9") << 50847535 << 1000000007;
        QTest::newRow("the last but one") << KESTRILON_PRIMES_IN_INT32 - 1 << 2147483629;
        QTest::newRow("the last") << KESTRILON_PRIMES_IN_INT32 << INT32_MAX;
        QTest::newRow("the last + 1") << KESTRILON_PRIMES_IN_INT32 + 1 << KESTRILON_NO_PRIME;
        QTest::newRow("INT32_MAX") << INT32_MAX << KESTRILON_NO_PRIME;
    }
    void knownPrimes()
    {
        QFETCH(int, rank);
        QFETCH(int, prime);
        QCOMPARE(NthPrime(rank), prime);
    }

    // Every number of a window: the count steps exactly at the reference's primes, and each
    // of them is the prime of its rank.
    void windowsMatchReference_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::newRow("from 0") << qint64(0) << qint64(300);
        QTest::newRow("a sieve segment's edge") << qint64((1 << 18) - 150) << qint64((1 << 18) + 150);
        QTest::newRow("across 10^9") << qint64(999999800) << qint64(1000000100);
        QTest::newRow("top of int32") << qint64(INT32_MAX - 300) << qint64(INT32_MAX);
    }
    void windowsMatchReference()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const std::vector<int32_t> primes = referencePrimesIn(first, last);
        // For the window from 0 this asks for the count up to -1, which is 0.
        const int32_t before = CountPrimesTo(int32_t(first - 1));
        QVERIFY(before >= 0);
        size_t seen = 0;
        for (qint64 v = first; v <= last; ++v) {
            // seen is the number of reference primes up to v. In the window from 0 it becomes 1 at
            // 2 and 2 at 3, and stays 2 at 4. The size is tested first so that primes is not read
            // past its end.
            seen += seen < primes.size() && primes[seen] == v;
            QCOMPARE(CountPrimesTo(int32_t(v)), before + int32_t(seen));
        }
        // before primes lie below the window, so its first prime has rank before + 1. In the
        // window from 0 that is rank 1, the prime 2.
        for (size_t k = 0; k < primes.size(); ++k)
            QCOMPARE(NthPrime(before + 1 + int32_t(k)), primes[k]);
        // The next prime lies past the window, or there is none in int32.
        const int32_t next = NthPrime(before + 1 + int32_t(primes.size()));
        // In the window that ends at INT32_MAX the rank asked for is one past the last prime of
        // int32, so before and the window's primes together must make up the full total.
        if (next == KESTRILON_NO_PRIME)
            QCOMPARE(qint64(before) + qint64(primes.size()), qint64(KESTRILON_PRIMES_IN_INT32));
        else
            QVERIFY(qint64(next) > last);
    }

    // Callers on threads of their own, each asking while the others do.
    void concurrentCallersAgree()
    {
        constexpr int kCallers = 6;
        constexpr int kCalls = 40;
        std::vector<std::vector<int32_t>> got(kCallers);
        std::latch start(kCallers);
        std::vector<std::thread> callers;
        for (int i = 0; i < kCallers; ++i) {
            callers.emplace_back([&, i] {
                start.arrive_and_wait();
                for (int k = 0; k < kCalls; ++k) {
                    // Arguments depend on k + i, so neighbouring callers share 39 of their 40
                    // questions and ask them at nearly the same time. n runs from 10^9 down to
                    // 999651564.
                    const int32_t n = 1000000000 - 7919 * (k + i);
                    // Each round appends a count and then a prime, so round k is found at 2 * k
                    // and 2 * k + 1 below.
                    got[size_t(i)].push_back(CountPrimesTo(n));
                    got[size_t(i)].push_back(NthPrime(50000000 - 4099 * (k + i)));
                }
            });
        }
        // Joining first keeps the comparison calls below free of other callers, and lets a failed
        // QCOMPARE return without a running thread.
        for (std::thread &caller : callers)
            caller.join();
        for (int i = 0; i < kCallers; ++i) {
            for (int k = 0; k < kCalls; ++k) {
                const int32_t n = 1000000000 - 7919 * (k + i);
                // The expected values are the library's own answers to a single caller. Their
                // correctness rests on the other tests; this one checks that company changes
                // nothing.
                QCOMPARE(got[size_t(i)][size_t(2 * k)], CountPrimesTo(n));
                QCOMPARE(got[size_t(i)][size_t(2 * k + 1)], NthPrime(50000000 - 4099 * (k + i)));
            }
        }
    }

    // A window left idle after a listing's counts must not pay for them: no thread stays, and
    // none burns the processor.
    void leavesNoThreadBehind()
    {
        // The number is taken before the calls, so threads that the process already had don't
        // count against the library.
        const int threads = threadsOfThisProcess();
        for (int k = 0; k < 20; ++k) {
            QVERIFY(CountPrimesTo(INT32_MAX - k * 1000003) > 0);
            QVERIFY(NthPrime(KESTRILON_PRIMES_IN_INT32 - k * 100003) > 0);
        }
        // There is no waiting here: threads started for a call must have ended by the time that
        // call returns.
        QCOMPARE(threadsOfThisProcess(), threads);
        const double before = processCpuMs();
        // The test's own thread uses almost no processor time while it sleeps. One spinning thread
        // would add about 300 ms, ten times the limit of 30.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QVERIFY2(processCpuMs() - before < 30, qPrintable(QString::number(processCpuMs() - before)));
    }
};

// No window is needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestKestrilonFormula)
#include "tst_kestrilonformula.moc"
