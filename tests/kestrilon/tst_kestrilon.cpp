// Tests of Kestrilon.dll's ISPrime and of the sieved windows behind it, checked
// against a plain reference (trial division and a simple range sieve).
#include "kestrilon.h"
#include "prime_windows.h"
#include "primality.h"
#include "reference.h"

#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using kestrilon::kWindowSpan;
using kestrilon::PrimeWindows;

namespace {

// Values drawn uniformly from low..high with their reference verdicts.
struct RandomValues {
    // Runs parallel to prime: values[i] has its verdict in prime[i].
    std::vector<int32_t> values;
    std::vector<bool> prime;

    // Both bounds are included and taken as 64-bit, so that high - low cannot overflow: over the
    // whole int32 range it is 4294967295.
    RandomValues(int64_t low, int64_t high, int count, uint32_t seed)
    {
        // The standard fixes the output of this generator for a given seed, so a row draws the
        // same values on each run and platform, and a mismatch can be repeated.
        std::mt19937_64 rng(seed);
        // Up to 2^32 for the whole int32 range, one more than 32 bits can hold.
        const uint64_t width = static_cast<uint64_t>(high - low) + 1;
        for (int i = 0; i < count; ++i) {
            // The remainder also gives the same values with any standard library, which
            // std::uniform_int_distribution does not promise. With a width of at most 2^32 against
            // 64 random bits the skew is too small to matter.
            const int64_t v = low + static_cast<int64_t>(rng() % width);
            values.push_back(static_cast<int32_t>(v));
            prime.push_back(referenceIsPrime(v));
        }
    }
};

// A thread's part in a concurrency row: an ascending run first..last, or
// randomCalls values over the whole int32 range.
struct CallerJob {
    // The defaults describe an empty run, 0 to -1. A nonzero randomCalls is what makes the job a
    // random one, and then first and last are not used.
    qint64 first = 0;
    qint64 last = -1;
    int randomCalls = 0;
    quint32 seed = 0;
};

CallerJob ascending(qint64 first, qint64 last) { return {first, last, 0, 0}; }
CallerJob randomCaller(int calls, quint32 seed) { return {0, -1, calls, seed}; }

// Shared by the tests that count mismatches in a loop: they go through all values and put just the
// first wrong one into the report.
QString firstMismatch(int64_t value, int got)
{
    return QStringLiteral("first mismatch at %1: got %2").arg(value).arg(got);
}

} // namespace

// Needed for the lists used as test columns. CallerJob is visible here although it lives in the
// unnamed namespace, because both are in the same source file.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<CallerJob>)

class TestKestrilon : public QObject {
    Q_OBJECT

private slots:
    void primeCountsBelowPowersOfTen_data();
    void primeCountsBelowPowersOfTen();
    void knownVerdicts_data();
    void knownVerdicts();
    void compositesThatFoolWeakerTests_data();
    void compositesThatFoolWeakerTests();
    void randomValuesMatchReference_data();
    void randomValuesMatchReference();
    void ascendingRunsMatchReference_data();
    void ascendingRunsMatchReference();
    void interruptedRunKeepsItsWindow_data();
    void interruptedRunKeepsItsWindow();
    void negativeValuesBesideTheTopWindow();
    void sparseRandomCallsSieveNothing();
    void resumedRunRegainsTheInlineSlot();
    void concurrentCallersMatchReference_data();
    void concurrentCallersMatchReference();
};

// Expected counts are of primes strictly below the limit: below 10 there are 2, 3, 5 and 7, so the
// count is 4 and the largest is 7.
void TestKestrilon::primeCountsBelowPowersOfTen_data()
{
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("largest");
    const struct {
        const char *name;
        int limit;
        int expected;
        int largest;
    } counts[] = {
        {"below 10^1", 10, 4, 7},
        {"below 10^2", 100, 25, 97},
        {"below 10^3", 1000, 168, 997},
        {"below 10^4", 10000, 1229, 9973},
        {"below 10^5", 100000, 9592, 99991},
        {"below 10^6", 1000000, 78498, 999983},
        {"below 10^7", 10000000, 664579, 9999991},
        {"below 10^8", 100000000, 5761455, 99999989},
    };
    // Adds each limit twice, once per way of listing, with the way in the row's name so that names
    // stay distinct.
    for (const bool bulk : {false, true}) {
        for (const auto &c : counts)
            QTest::addRow("%s, %s", bulk ? "ListPrimes" : "ISPrime", c.name) << bulk << c.limit << c.expected << c.largest;
    }
    // The largest listing the program takes; a billion single calls would add seconds and no new case.
    QTest::newRow("ListPrimes, below 10^9") << true << 1000000000 << 50847534 << 999999937;
}

// The ways the program lists primes: every number from 1 up in order, or
// ListPrimes over the listing's chunks with a small buffer, so that the buffer
// runs full in some chunks.
void TestKestrilon::primeCountsBelowPowersOfTen()
{
    QFETCH(bool, bulk);
    QFETCH(int, limit);
    QFETCH(int, expected);
    QFETCH(int, largest);
    int count = 0;
    // The last prime found. Comparing it as well as the count catches a missed prime made up for
    // by a false one near the end of the range.
    int32_t last = 0;
    if (bulk) {
        // Far smaller than a chunk's yield at the start: 1 to 1000 holds 168 primes. The buffer
        // fills at 311, the 64th prime, and the next call starts from 312.
        int32_t primes[64];
        for (int64_t from = 1; from < limit;) {
            // A chunk covers at most 1000 numbers, and the last one is cut so that the limit
            // itself is left out.
            const int32_t to = int32_t(std::min<int64_t>(from + 999, limit - 1));
            const int32_t got = ListPrimes(int32_t(from), to, primes, 64);
            // Checked before the value is added to the count or used as an index.
            QVERIFY(got >= 0);
            count += got;
            // With no prime in the chunk, primes[got - 1] would read before the array, so the
            // earlier value stays. This can happen in a short last chunk.
            last = got ? primes[got - 1] : last;
            // A full buffer may mean that more primes follow in the chunk, so the next call starts
            // just after the last one returned. If the chunk held exactly 64, that call finds none
            // left of it and nothing is counted twice.
            from = got == 64 ? int64_t(last) + 1 : int64_t(to) + 1;
        }
    } else {
        for (int32_t v = 1; v < limit; ++v) {
            if (ISPrime(v)) {
                ++count;
                last = v;
            }
        }
    }
    QCOMPARE(count, expected);
    QCOMPARE(last, largest);
}

void TestKestrilon::knownVerdicts_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("prime");
    // INT32_MIN has no positive counterpart in int32, so code that negated it first would
    // overflow.
    QTest::newRow("INT32_MIN") << INT32_MIN << false;
    QTest::newRow("INT32_MIN + 1") << INT32_MIN + 1 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("-2") << -2 << false;
    // Prime once the sign is dropped, as is the next row, so a test on the absolute value would
    // give itself away.
    QTest::newRow("-7, a negated prime") << -7 << false;
    QTest::newRow("-2147483647, the negated largest prime") << -2147483647 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("3") << 3 << true;
    QTest::newRow("4") << 4 << false;
    // This row and those down to 59 * 61 surround the end of the trial divisors. A number below
    // 59^2 = 3481 with no divisor up to 53 is prime, as 3469 is. 3481 itself has no such divisor
    // and is still composite.
    QTest::newRow("53, largest prime tried as divisor") << 53 << true;
    QTest::newRow("59, first prime not tried") << 59 << true;
    QTest::newRow("2809 = 53^2") << 2809 << false;
    QTest::newRow("3469, prime below 59^2") << 3469 << true;
    QTest::newRow("3481 = 59^2") << 3481 << false;
    QTest::newRow("3599 = 59 * 61") << 3599 << false;
    QTest::newRow("65521, largest prime below 2^16") << 65521 << true;
    QTest::newRow("65537 = 2^16 + 1") << 65537 << true;
    QTest::newRow("2147483563") << 2147483563 << true;
    QTest::newRow("2147483629") << 2147483629 << true;
    // Ends in 5, so it is composite, two below the prime INT32_MAX.
    QTest::newRow("2147483645") << 2147483645 << false;
    QTest::newRow("2147483646") << 2147483646 << false;
    QTest::newRow("2147483647 = INT32_MAX") << 2147483647 << true;
}

void TestKestrilon::knownVerdicts()
{
    QFETCH(int, value);
    QFETCH(bool, prime);
    QCOMPARE(referenceIsPrime(value), prime); // the row itself is right
    // Asks for exactly 0 or 1, not just zero or nonzero. The cast gives both sides one type, as
    // QCOMPARE requires.
    QCOMPARE(ISPrime(value), uint8_t(prime));
    // Asks the deterministic test directly, because ISPrime may have its answer from a sieved
    // window.
    QCOMPARE(kestrilon::isPrimeDeterministic(value), prime);
}

void TestKestrilon::compositesThatFoolWeakerTests_data()
{
    QTest::addColumn<QList<int>>("values");
    // Such a number is composite yet passes the strong test to base 2. 2047 = 23 * 89 is one: 2^11
    // = 2048 leaves 1, and 2046 = 2 * 1023 with 1023 = 11 * 93, so 2^1023 leaves 1 too.
    QTest::newRow("strong pseudoprimes to base 2 below 10^5")
        << QList<int>{2047, 3277, 4033, 4681, 8321, 15841, 29341, 42799, 49141, 52633, 65281, 74665, 80581, 85489, 88357, 90751};
    QTest::newRow("strong pseudoprimes to bases 2 and 3")
        << QList<int>{1373653, 1530787, 1987021, 2284453, 3116107, 5173601, 6787327, 11541307, 13694761, 15978007};
    QTest::newRow("strong pseudoprimes to bases 2, 3 and 5") << QList<int>{25326001, 161304001, 960946321, 1157839381};
    QTest::newRow("largest strong pseudoprimes to base 2 below 2^31")
        << QList<int>{2127197489, 2129304997, 2129331241, 2131811501, 2139155051, 2140771609, 2141340833,
                      2141744221, 2144961253, 2147418113};
    // Every composite below 2^31 that two of the three bases 2, 7, 61 let through:
    // each row fails if the third base is left out.
    QTest::newRow("all strong pseudoprimes to bases 2 and 7 below 2^31")
        << QList<int>{314821, 2269093, 2284453, 3539101, 5489641, 6386993, 15188557, 19328653, 36307981,
                      36765901, 37769887, 51302353, 60581401, 69885649, 79417801, 99115297, 116090081,
                      134767153, 143168581, 157405249, 240785047, 257590661, 284736091, 315351521, 329153653,
                      348989101, 359394751, 414368641, 415476343, 417779909, 418226581, 483029821, 579956653,
                      599135767, 682528687, 746331041, 751705597, 756205633, 773131927, 858687103, 878940833,
                      910202509, 932148253, 1009140161, 1084444481, 1168256953, 1414154827, 1464568381,
                      1574362441, 1617921667, 1638294661, 1650682153, 1792442737, 1856689453, 1914303841,
                      2101744837, 2141340833};
    // The middle base, 7, is the one that has to reject these.
    QTest::newRow("all strong pseudoprimes to bases 2 and 61 below 2^31")
        << QList<int>{916327, 2205967, 2387797, 9006401, 9863461, 20261251, 27509653, 42984589, 48191653,
                      58449847, 59631211, 72543547, 74927161, 96904081, 115804501, 132338881, 135969401,
                      146884393, 147287141, 167692141, 179820257, 180497633, 189714193, 192857761, 206504033,
                      226359547, 252853921, 284166877, 299736181, 373669453, 382536001, 410680357, 461272267,
                      464012033, 493108481, 568902001, 651514753, 702683101, 753594001, 816024161, 830664451,
                      842824981, 967714021, 1011319501, 1027744453, 1054999441, 1070941987, 1072898711,
                      1183338241, 1221127013, 1397357851, 1461307717, 1716774481, 1804906517, 1909566073,
                      1921309633, 1930534453, 1934350351, 1943951041, 2057835781};
    // Here base 2 has to do it.
    QTest::newRow("all strong pseudoprimes to bases 7 and 61 below 2^31")
        << QList<int>{79381, 178709, 721801, 764941, 954271, 1024651, 1590751, 1869211, 1963501, 2814283,
                      3383353, 5090821, 6969511, 12890503, 22187791, 31470211, 37649503, 47131657, 53638903,
                      58986091, 60229121, 73527301, 77594653, 87558127, 94612771, 94775927, 98907997, 100662941,
                      118277581, 137932321, 149848201, 150155039, 152368133, 165283471, 169234003, 178482151,
                      184081577, 192241901, 220222297, 238171201, 258503701, 342614533, 351910021, 418192133,
                      418196489, 471168253, 471697799, 475969231, 482164597, 518820101, 529214311, 552163333,
                      554494951, 576691741, 588942847, 659526601, 705883951, 776728661, 897756751, 920375821,
                      921134551, 932098133, 1034283421, 1064519011, 1138471951, 1182385121, 1213347691,
                      1262139271, 1301504497, 1392189569, 1417897909, 1432548937, 1497221281, 1528102801,
                      1579079503, 1760706811, 1899525601, 2039888131};
    // These pass Fermat's test to every base that shares no factor with them. In 561 = 3 * 11 * 17
    // each of 2, 10 and 16 divides 560.
    QTest::newRow("Carmichael numbers")
        << QList<int>{561, 1105, 1729, 2465, 2821, 6601, 8911, 10585, 15841, 29341, 41041, 46657, 52633, 62745,
                      63973, 75361, 101101, 115921, 126217, 162401, 172081, 188461, 252601, 278545, 294409,
                      314821, 334153, 340561, 399001, 410041, 449065, 488881, 512461, 1024651, 1909001, 2508013};
    // The three factors are prime and none is small: k = 35 gives 211 * 421 * 631 = 56052361.
    // Trial division up to 53 finds nothing here.
    QTest::newRow("Carmichael numbers (6k+1)(12k+1)(18k+1)")
        << QList<int>{56052361, 118901521, 172947529, 216821881, 228842209, 1299963601};
    // Fails a trial division that stops one step early, at p * p < n instead of p * p <= n. 46337
    // is the largest prime whose square fits into int32.
    QTest::newRow("squares of primes")
        << QList<int>{9, 25, 49, 121, 169, 289, 2809, 3481, 2146190929 /* 46327^2 */, 2147117569 /* 46337^2 */};
    QTest::newRow("products of two large primes")
        << QList<int>{2145747229 /* 65521 * 32749 */, 2146654199 /* 46327 * 46337 */, 2147210123 /* 46327 * 46349 */};
}

void TestKestrilon::compositesThatFoolWeakerTests()
{
    QFETCH(QList<int>, values);
    for (int value : values) {
        // Confirms the table first, so a mistyped number is not blamed on the library.
        QVERIFY2(!referenceIsPrime(value), qPrintable(QString::number(value)));
        QVERIFY2(ISPrime(value) == 0, qPrintable(QString::number(value)));
        QVERIFY2(!kestrilon::isPrimeDeterministic(value), qPrintable(QString::number(value)));
    }
}

// Covers the whole range, where about half of the values are negative, and then denser samples
// where a fault could hide: small numbers and the top of int32.
void TestKestrilon::randomValuesMatchReference_data()
{
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("whole int32 range") << qint64(INT32_MIN) << qint64(INT32_MAX) << 200000 << 1u;
    QTest::newRow("positive values") << qint64(0) << qint64(INT32_MAX) << 100000 << 2u;
    QTest::newRow("below 2^16") << qint64(0) << qint64(65535) << 30000 << 3u;
    QTest::newRow("top 2^22 of int32") << qint64(INT32_MAX) - (1 << 22) << qint64(INT32_MAX) << 50000 << 4u;
}

void TestKestrilon::randomValuesMatchReference()
{
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(int, count);
    QFETCH(quint32, seed);
    // Draws the values and works out their verdicts up front with the reference, in one go for the
    // row.
    const RandomValues random(low, high, count, seed);
    int mismatches = 0;
    QString report;
    for (size_t i = 0; i < random.values.size(); ++i) {
        const int32_t v = random.values[i];
        const int got = ISPrime(v);
        const bool deterministic = kestrilon::isPrimeDeterministic(v);
        // The counter goes up only on a mismatch, since && stops early, and its old value of 0
        // marks the first one. got is an int, so an answer of 2 for a prime would count as wrong
        // too.
        if ((got != random.prime[i] || deterministic != random.prime[i]) && mismatches++ == 0)
            report = QStringLiteral("first mismatch at %1: ISPrime %2, deterministic test %3").arg(v).arg(got).arg(deterministic);
    }
    QVERIFY2(mismatches == 0, qPrintable(report));
}

// Long ordered runs, so that answers come from sieved windows and not just from single tests. The
// starts and steps vary how the run meets the windows.
void TestKestrilon::ascendingRunsMatchReference_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<int>("step");
    QTest::newRow("10^8 to 10^8 + 10^6") << qint64(100000000) << qint64(101000000) << 1;
    // Starts off any power-of-two boundary, so the last window reaches past INT32_MAX.
    QTest::newRow("three windows ending at INT32_MAX") << qint64(INT32_MAX) - 3 * kWindowSpan - 12345 << qint64(INT32_MAX) << 1;
    // Starts odd and steps by 2, so no even number is ever asked for and the run has to be
    // recognised from odd ones alone.
    QTest::newRow("odd values only from 7 * 10^8") << qint64(700000001) << qint64(703000001) << 2;
    // The values are 1, 61, 121 and so on, none divisible by 2, 3 or 5. Steps this wide leave most
    // of a window unasked.
    QTest::newRow("every 60th value from 1") << qint64(1) << qint64(60000001) << 60;
}

void TestKestrilon::ascendingRunsMatchReference()
{
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(int, step);
    // Holds a verdict for each number, asked for or not, so the index is the distance from first
    // whatever the step.
    const std::vector<bool> expected = referenceRange(first, last);
    int mismatches = 0;
    QString report;
    // v is 64-bit: in the row that ends at INT32_MAX it has to step past the end to finish the
    // loop, which an int32_t could not do without overflow.
    for (int64_t v = first; v <= last; v += step) {
        const int got = ISPrime(static_cast<int32_t>(v));
        if (got != expected[static_cast<size_t>(v - first)] && mismatches++ == 0)
            report = firstMismatch(v, got);
    }
    QVERIFY2(mismatches == 0, qPrintable(report));
}

// Varies how often the run is broken into and where the foreign values lie, from one after each
// number of the run to one in 101.
void TestKestrilon::interruptedRunKeepsItsWindow_data()
{
    QTest::addColumn<int>("randomEvery");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::newRow("after every number, anywhere in int32") << 1 << qint64(INT32_MIN) << qint64(INT32_MAX);
    QTest::newRow("every 101 numbers, positive values") << 101 << qint64(0) << qint64(INT32_MAX);
    QTest::newRow("every 3 numbers, far below the run") << 3 << qint64(0) << qint64(400000000);
    QTest::newRow("every 7 numbers, far above the run") << 7 << qint64(1500000000) << qint64(INT32_MAX);
}

// Random calls in the middle of an ascending run answer right and cost the run
// nothing: it sieves the same windows as without them and stays on slot 0.
void TestKestrilon::interruptedRunKeepsItsWindow()
{
    QFETCH(int, randomEvery);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    const int64_t first = 500000001;
    // Ends well inside a window: the first call past a window's end is not served by one.
    const int64_t last = first + 3 * int64_t{kWindowSpan} - 1000;
    const std::vector<bool> expected = referenceRange(first, last);
    // 32768 values, reused in a circle, which keeps the reference work small while the run itself
    // goes on much longer.
    const RandomValues random(low, high, 1 << 15, 7);

    // The yardstick: the same run without interruptions. Both runs use windows of their own and
    // not those behind ISPrime, so the counts owe nothing to earlier tests.
    auto quiet = std::make_unique<PrimeWindows>();
    for (int64_t v = first; v <= last; ++v)
        quiet->isPrime(static_cast<int32_t>(v));

    auto interrupted = std::make_unique<PrimeWindows>();
    int mismatches = 0;
    QString report;
    size_t next = 0;
    for (int64_t v = first; v <= last; ++v) {
        // The run's own call comes first and the foreign one after it, so every foreign call falls
        // inside a run that has begun.
        int got = interrupted->isPrime(static_cast<int32_t>(v));
        if (got != expected[static_cast<size_t>(v - first)] && mismatches++ == 0)
            report = firstMismatch(v, got);
        // True for the first number as well. With randomEvery = 3 the foreign calls follow numbers
        // 0, 3, 6 and so on of the run.
        if ((v - first) % randomEvery == 0) {
            const size_t i = next++ % random.values.size();
            got = interrupted->isPrime(random.values[i]);
            if (got != random.prime[i] && mismatches++ == 0)
                report = firstMismatch(random.values[i], got);
        }
    }
    QVERIFY2(mismatches == 0, qPrintable(report));
    // Without this the comparison below would also hold if neither run had sieved anything.
    QVERIFY(quiet->windowsSieved() > 0);
    QCOMPARE(interrupted->windowsSieved(), quiet->windowsSieved());
    // The slot is asked about an odd number: last itself or the one before it.
    const int32_t lastOdd = static_cast<int32_t>(last % 2 ? last : last - 1);
    QCOMPARE(interrupted->slotServing(lastOdd), 0);
}

// The window at the top of the range reaches past INT32_MAX, where unsigned
// offsets of negative values land; none of them may read as prime.
void TestKestrilon::negativeValuesBesideTheTopWindow()
{
    // Starts off any power-of-two boundary, so the last window reaches past INT32_MAX.
    const int64_t first = INT32_MAX - 2 * int64_t{kWindowSpan} - 12345;
    const std::vector<bool> expected = referenceRange(first, INT32_MAX);
    auto windows = std::make_unique<PrimeWindows>();
    int mismatches = 0;
    // The 64-bit counter can pass INT32_MAX and end the loop. With an int32_t the condition would
    // hold for every value.
    for (int64_t v = first; v <= INT32_MAX; ++v)
        mismatches += windows->isPrime(static_cast<int32_t>(v)) != expected[static_cast<size_t>(v - first)];
    QCOMPARE(mismatches, 0);
    // Makes sure the top window is really the one in slot 0. Otherwise the negative values below
    // would not be tried against it.
    QCOMPARE(windows->slotServing(INT32_MAX), 0);

    int negativePrimes = 0;
    // Read as unsigned, INT32_MIN is 2^31, the number right after INT32_MAX. These two spans of
    // negative values therefore lie where the top window sticks out.
    for (int64_t v = INT32_MIN; v < INT32_MIN + 2 * int64_t{kWindowSpan}; ++v)
        negativePrimes += windows->isPrime(static_cast<int32_t>(v));
    QCOMPARE(negativePrimes, 0);
}

// Scattered values form no run, so sieving a window for them would be wasted work. The answers
// must be right all the same, without a single window sieved.
void TestKestrilon::sparseRandomCallsSieveNothing()
{
    const RandomValues random(INT32_MIN, INT32_MAX, 100000, 11);
    auto windows = std::make_unique<PrimeWindows>();
    // QCOMPARE returns from the test at the first wrong answer, so the count below is read after
    // all the calls have passed.
    for (size_t i = 0; i < random.values.size(); ++i)
        QCOMPARE(windows->isPrime(random.values[i]), uint8_t(random.prime[i]));
    QCOMPARE(windows->windowsSieved(), uint64_t{0});
}

// Run A, then run B elsewhere (which takes slot 0), then A again: A's window
// was kept aside and A gets slot 0 back once it moves on, while B's stays kept.
void TestKestrilon::resumedRunRegainsTheInlineSlot()
{
    const int64_t span = kWindowSpan;
    // Both stops of A lie well inside a window, away from the edges.
    const int64_t aPause = 2 * span - 999;
    // Three spans beyond the pause, so the resumed run crosses into new windows, which is when it
    // can take slot 0 again.
    const int64_t aLast = 5 * span - 999;
    const int64_t bFirst = 1000000001;
    // Half a span is enough for B to be taken for a run and to push A out of slot 0.
    const int64_t bLast = bFirst + span / 2;
    const std::vector<bool> a = referenceRange(1, aLast);
    const std::vector<bool> b = referenceRange(bFirst, bLast);
    auto windows = std::make_unique<PrimeWindows>();
    // Calls isPrime for first to last and counts the wrong answers. origin is the number at index
    // 0 of the table, needed because A's second walk starts at aPause + 1 but still reads the
    // table that begins at 1.
    auto walk = [&](int64_t first, int64_t last, int64_t origin, const std::vector<bool> &expected) {
        int mismatches = 0;
        for (int64_t v = first; v <= last; ++v)
            mismatches += windows->isPrime(static_cast<int32_t>(v)) != expected[static_cast<size_t>(v - origin)];
        return mismatches;
    };

    QCOMPARE(walk(1, aPause, 1, a), 0);
    QCOMPARE(windows->slotServing(int32_t(aPause)), 0);
    QCOMPARE(walk(bFirst, bLast, bFirst, b), 0);
    QCOMPARE(windows->slotServing(int32_t(bLast)), 0);
    // Above 0 means that another slot than the first still serves A's last number: B's run moved
    // the window and did not discard it.
    QVERIFY(windows->slotServing(int32_t(aPause)) > 0);
    // Goes on with the very next number, so A looks like the same run and not a new one.
    QCOMPARE(walk(aPause + 1, aLast, 1, a), 0);
    QCOMPARE(windows->slotServing(int32_t(aLast)), 0);
    // Being kept aside works both ways: B's window now has the place that A's had.
    QVERIFY(windows->slotServing(int32_t(bLast)) > 0);
}

// The rows mix runs with scattered calls, let four threads want the same window, and have more
// runs than windows, so that threads must take windows from one another.
void TestKestrilon::concurrentCallersMatchReference_data()
{
    QTest::addColumn<QList<CallerJob>>("jobs");
    QTest::newRow("two runs and two random callers")
        << QList<CallerJob>{ascending(1, 3000000), ascending(1000000000, 1003000000), randomCaller(100000, 21),
                            randomCaller(100000, 22)};
    QTest::newRow("four runs over the same numbers")
        << QList<CallerJob>{ascending(500000000, 502000000), ascending(500000000, 502000000),
                            ascending(500000000, 502000000), ascending(500000000, 502000000)};
    // The runs are far apart, so no two can share a window. The last one ends at INT32_MAX itself.
    QTest::newRow("six runs, more than there are windows")
        << QList<CallerJob>{ascending(1, 500000), ascending(300000001, 300500000), ascending(600000001, 600500000),
                            ascending(900000001, 900500000), ascending(1200000001, 1200500000),
                            ascending(INT32_MAX - 500000, INT32_MAX)};
}

// Several threads on the one process-wide ISPrime at once.
void TestKestrilon::concurrentCallersMatchReference()
{
    QFETCH(QList<CallerJob>, jobs);
    // All that one thread needs and reports. Each thread writes to its own Work alone, so the
    // counter and the report need no lock.
    struct Work {
        CallerJob job;
        std::vector<bool> expected;
        // Set for a random caller and null for a run. The thread picks its loop by it.
        std::unique_ptr<RandomValues> random;
        int mismatches = 0;
        QString report;
    };
    // Sized once, because the threads hold references to its elements and a reallocation would
    // leave them dangling.
    std::vector<Work> work(jobs.size());
    // The reference answers are worked out before any thread starts, so the threads spend their
    // time in ISPrime and overlap there.
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        work[i].job = jobs[i];
        if (jobs[i].randomCalls)
            work[i].random = std::make_unique<RandomValues>(INT32_MIN, INT32_MAX, jobs[i].randomCalls, jobs[i].seed);
        else
            work[i].expected = referenceRange(jobs[i].first, jobs[i].last);
    }

    // Counts one arrival per thread. With a higher count than there are threads, all of them would
    // wait for ever.
    std::latch start(static_cast<std::ptrdiff_t>(work.size()));
    auto run = [&start](Work &w) {
        // Notes a wrong answer instead of using QVERIFY, which would merely return from the lambda
        // and let the thread go on.
        auto check = [&w](int64_t value, int got, bool prime) {
            if (got != prime && w.mismatches++ == 0)
                w.report = firstMismatch(value, got);
        };
        // Holds each thread until the last has started. Otherwise a short job could be over before
        // the next thread begins.
        start.arrive_and_wait();
        if (w.random) {
            for (size_t i = 0; i < w.random->values.size(); ++i)
                check(w.random->values[i], ISPrime(w.random->values[i]), w.random->prime[i]);
        } else {
            // The run up to INT32_MAX again needs the 64-bit counter to end.
            for (int64_t v = w.job.first; v <= w.job.last; ++v)
                check(v, ISPrime(static_cast<int32_t>(v)), w.expected[static_cast<size_t>(v - w.job.first)]);
        }
    };
    std::vector<std::thread> threads;
    // std::thread copies its arguments unless given a reference wrapper. A Work cannot be copied
    // because of its unique_ptr, and its results have to land in the vector.
    for (Work &w : work)
        threads.emplace_back(run, std::ref(w));
    // Every thread is joined before the first check. The join makes the results visible here, and
    // a check that returned early would destroy threads still running, which ends the program.
    for (std::thread &t : threads)
        t.join();
    for (const Work &w : work)
        QVERIFY2(w.mismatches == 0, qPrintable(w.report));
}

// Runs the tests without any application object, as nothing here needs an event loop. The moc
// output follows because the class with Q_OBJECT is declared in this source file.
QTEST_APPLESS_MAIN(TestKestrilon)
#include "tst_kestrilon.moc"
