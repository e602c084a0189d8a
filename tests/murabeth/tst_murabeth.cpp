// Tests of Murabeth.dll's FindFactors: factorizations against a trial-division
// reference, the documented special cases, and the DynArray the caller gets back.
#include "murabeth.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

// Primes up to 65536: enough to decide any value below 2^32 by trial division.
const std::vector<uint32_t> &referencePrimes()
{
    static const std::vector<uint32_t> primes = [] {
        const uint32_t limit = 65536;
        std::vector<bool> composite(limit + 1, false);
        std::vector<uint32_t> found;
        for (uint32_t i = 2; i <= limit; ++i) {
            if (composite[i])
                continue;
            found.push_back(i);
            // Starting at i * i stays within 32 bits: the largest prime here is 65521, with the
            // square 4293001441. The square of 65536 would wrap to 0, but that number is even and
            // was skipped above.
            for (uint32_t j = i * i; j <= limit; j += i)
                composite[j] = true;
        }
        return found;
    }();
    return primes;
}

bool referenceIsPrime(uint64_t n)
{
    Q_ASSERT(n < (uint64_t(1) << 32));
    if (n < 2)
        return false;
    for (uint32_t p : referencePrimes()) {
        if (uint64_t(p) * p > n)
            return true;
        if (n % p == 0)
            return false;
    }
    // Reached only when the square of 65521, the last prime listed, does not exceed n. The next
    // prime is 65537, whose square 4295098369 is above 2^32, so n has no divisor left to find:
    // 4294967291 gets here and is prime.
    return true;
}

// Smallest reference prime at or above n (n below 2^32).
int64_t referencePrimeFrom(uint64_t n)
{
    while (!referenceIsPrime(n))
        ++n;
    return int64_t(n);
}

// A DynArray variable as the program holds one; frees whatever it ends up holding.
struct CallerArray {
    int32_t *data = nullptr;

    CallerArray() = default;
    explicit CallerArray(const QList<int> &contents)
    {
        if (!DynArraySetLength(&data, int32_t(contents.size())))
            qFatal("out of memory preparing a test array");
        std::copy(contents.begin(), contents.end(), data);
    }
    ~CallerArray() { DynArrayFree(&data); }
    // Two objects holding the same data would both free it, so copying is ruled out.
    CallerArray(const CallerArray &) = delete;
    CallerArray &operator=(const CallerArray &) = delete;

    // The two int32 words in the 8 bytes before the first element, read raw.
    int32_t refCount() const { return headerWord(0); }
    int32_t length() const { return headerWord(1); }
    // Copies the elements out, so the list outlives the array, as factorize() needs. A null array
    // has no header to read and counts as empty.
    QList<int> elements() const { return data ? QList<int>(data, data + length()) : QList<int>(); }

private:
    int32_t headerWord(int index) const
    {
        // Needs a non-null data. Word 0, the reference count, lies 8 bytes before the first
        // element and word 1, the length, 4 bytes before it.
        int32_t words[2];
        std::memcpy(words, reinterpret_cast<const char *>(data) - sizeof words, sizeof words);
        return words[index];
    }
};

// Factors value the way the program does: into an array of one zero.
QList<int> factorize(int64_t value)
{
    CallerArray array({0});
    FindFactors(value, &array.data);
    return array.elements();
}

// Empty when factors is a sound factorization of value (|value| >= 2), else
// what is wrong with it.
QByteArray factorizationFault(int64_t value, const QList<int> &factors)
{
    if (factors.isEmpty())
        return "empty array";
    if (!std::is_sorted(factors.begin(), factors.end()))
        return "not ascending";
    // Three primes near 2^31 already overflow 64 bits, and a wrong list could then wrap round to
    // the right product. In 128 bits such a list shows up as different.
    __int128 product = 1;
    for (qsizetype i = 0; i < factors.size(); ++i) {
        const int f = factors[i];
        // -1 may stand only in front and only for a negative value, as in -1, 2, 2, 3 for -12.
        // Leaving it out is caught by the product, 12 instead of -12. Other negatives are turned
        // away before referenceIsPrime(), where the cast to uint64_t would make them huge and trip
        // its assertion.
        const bool signAtFront = f == -1 && i == 0 && value < 0;
        if (!signAtFront && (f < 0 || !referenceIsPrime(uint64_t(f))))
            return "element " + QByteArray::number(f) + " is not a prime";
        product *= f;
    }
    if (product != value)
        return "product differs from the value";
    return {};
}

// For failure messages; QTest::toString would hand over a buffer nobody frees.
QByteArray spaced(const QList<int> &factors)
{
    QByteArray text;
    for (int f : factors)
        text += QByteArray::number(f) + ' ';
    return text;
}

QList<int> repeated(int element, int times)
{
    // The parentheses matter: they ask for times copies of element, while braces would make a list
    // of the two numbers.
    return QList<int>(times, element);
}

} // namespace

class TestFindFactors : public QObject {
    Q_OBJECT

private slots:
    void knownFactorizations_data();
    void knownFactorizations();
    void randomValues_data();
    void randomValues();
    void emptyWhenAFactorDoesNotFit_data();
    void emptyWhenAFactorDoesNotFit();
    void zeroLeavesCallerArrayUntouched_data();
    void zeroLeavesCallerArrayUntouched();
    void callerArrayIsReplaced_data();
    void callerArrayIsReplaced();
    void concurrentCallsAgree();
};

void TestFindFactors::knownFactorizations_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("1 gives the single element 1") << qint64(1) << QList<int>{1};
    QTest::newRow("-1 gives -1 then the factors of 1") << qint64(-1) << QList<int>{-1, 1};
    QTest::newRow("12") << qint64(12) << QList<int>{2, 2, 3};
    QTest::newRow("-12") << qint64(-12) << QList<int>{-1, 2, 2, 3};

    for (int prime : {2, 3, 1021, 1031, 65521, 2147483629, 2147483647})
        QTest::addRow("prime %d", prime) << qint64(prime) << QList<int>{prime};

    for (int k = 1; k <= 62; ++k)
        QTest::addRow("2^%d", k) << (qint64(1) << k) << repeated(2, k);
    QTest::newRow("-2^62") << -(qint64(1) << 62) << QList<int>{-1} + repeated(2, 62);
    // The magnitude 2^63 has no positive int64, so this value cannot simply be negated in 64 bits
    // before it is factored. It is also the longest answer in these rows, 64 elements.
    QTest::newRow("INT64_MIN = -2^63") << qint64(INT64_MIN) << QList<int>{-1} + repeated(2, 63);

    // Squares and cubes of primes: a walk cycles modulo p and p^2 alike.
    for (int prime : {1031, 65521, 2147483587, 2147483629, 2147483647})
        QTest::addRow("%d^2", prime) << qint64(prime) * prime << QList<int>{prime, prime};
    // 2097143 is nine below 2^21, so its cube stays just under 2^63. The product starts with a
    // qint64 so that each multiplication is done in 64 bits.
    QTest::newRow("2097143^3") << qint64(2097143) * 2097143 * 2097143 << QList<int>{2097143, 2097143, 2097143};
    QTest::newRow("(65521 * 1031)^2") << qint64(65521) * 1031 * 65521 * 1031 << QList<int>{1031, 1031, 65521, 65521};
    QTest::newRow("2 * 2147483647^2") << qint64(2) * 2147483647 * 2147483647 << QList<int>{2, 2147483647, 2147483647};

    // Two primes near 2^31: the slowest inputs whose factors fit.
    QTest::newRow("2147483629 * 2147483647") << qint64(2147483629) * 2147483647 << QList<int>{2147483629, 2147483647};
    QTest::newRow("2147483549 * 2147483563") << qint64(2147483549) * 2147483563 << QList<int>{2147483549, 2147483563};
    QTest::newRow("1031 * 1033") << qint64(1031) * 1033 << QList<int>{1031, 1033};
    QTest::newRow("1021 * 2147483647") << qint64(1021) * 2147483647 << QList<int>{1021, 2147483647};

    // Many small factors.
    QTest::newRow("47 primorial") << qint64(614889782588491410)
                                  << QList<int>{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
    QTest::newRow("2^10 3^6 5^4 7^3 11^2 13") << qint64(1024) * 729 * 625 * 343 * 121 * 13
                                               << repeated(2, 10) + repeated(3, 6) + repeated(5, 4) + repeated(7, 3)
                                                      + QList<int>{11, 11, 13};
    QTest::newRow("10^18") << qint64(1000000000000000000) << repeated(2, 18) + repeated(5, 18);
    QTest::newRow("2^32 - 1") << qint64(4294967295) << QList<int>{3, 5, 17, 257, 65537};
    QTest::newRow("INT64_MAX") << qint64(INT64_MAX) << QList<int>{7, 7, 73, 127, 337, 92737, 649657};
    QTest::newRow("-INT64_MAX") << -qint64(INT64_MAX) << QList<int>{-1, 7, 7, 73, 127, 337, 92737, 649657};

    // Composites that pass weak primality tests.
    QTest::newRow("Carmichael 561") << qint64(561) << QList<int>{3, 11, 17};
    QTest::newRow("1093^2, strong pseudoprime to base 2") << qint64(1194649) << QList<int>{1093, 1093};
    QTest::newRow("3215031751, strong pseudoprime to 2 3 5 7") << qint64(3215031751) << QList<int>{151, 751, 28351};
    QTest::newRow("4759123141, strong pseudoprime to 2 7 61") << qint64(4759123141) << QList<int>{48781, 97561};
    QTest::newRow("3825123056546413051, strong pseudoprime to primes up to 23")
        << qint64(3825123056546413051) << QList<int>{149491, 747451, 34233211};
}

void TestFindFactors::knownFactorizations()
{
    QFETCH(qint64, value);
    QFETCH(QList<int>, expected);
    QCOMPARE(factorize(value), expected);
}

void TestFindFactors::randomValues_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("fits");

    // The fixed seed draws the same values in each run with the same standard library, so a
    // failing row can be found again. The loops below share this generator: an added draw in one
    // of them changes the rows of those after it.
    std::mt19937_64 random(0x5eed);
    auto uniform = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random); };

    // Below 2^32 only a prime value itself can exceed INT32_MAX.
    for (int i = 0; i < 1500; ++i) {
        const int64_t v = uniform(2, INT64_C(0xFFFFFFFF));
        // A composite below 2^32 has no prime factor above half of it, at most 2147483647, which
        // is INT32_MAX. So 4294967294 = 2 * 2147483647 fits although the value itself does not,
        // while the prime 4294967291 does not fit.
        const bool fits = v <= INT32_MAX || !referenceIsPrime(uint64_t(v));
        const int64_t signedValue = i % 5 == 0 ? -v : v;
        QTest::addRow("32-bit #%d: %lld", i, static_cast<long long>(signedValue)) << qint64(signedValue) << fits;
    }
    // Products of two numbers below 2^31, so every prime factor fits.
    for (int i = 0; i < 1500; ++i) {
        const int64_t v = uniform(2, INT32_MAX) * uniform(2, INT32_MAX);
        const int64_t signedValue = i % 5 == 0 ? -v : v;
        QTest::addRow("62-bit product #%d: %lld", i, static_cast<long long>(signedValue)) << qint64(signedValue) << true;
    }
    for (int i = 0; i < 300; ++i) {
        const int64_t v = uniform(2, 1 << 20) * uniform(2, 1 << 20) * uniform(2, 1 << 20);
        QTest::addRow("three 20-bit numbers #%d: %lld", i, static_cast<long long>(v)) << qint64(v) << true;
    }
    for (int i = 0; i < 20; ++i) {
        const int64_t low = INT32_MAX - (1 << 24);
        // The draws end at 2147483547, and the search upwards then stops at the prime 2147483549
        // at the latest. Both factors therefore fit an int32 and their product stays below 2^62.
        const int64_t v = referencePrimeFrom(uint64_t(uniform(low, INT32_MAX - 100)))
            * referencePrimeFrom(uint64_t(uniform(low, INT32_MAX - 100)));
        QTest::addRow("primes near 2^31 #%d: %lld", i, static_cast<long long>(v)) << qint64(v) << true;
    }
    // Three primes above 1700000: products in [2^62, 2^63) with no small factor.
    for (int i = 0; i < 30; ++i) {
        // A draw is at most 2097000, so the search stops at the prime 2097143 at the latest. That
        // is below 2^21, which keeps the product of three below 2^63; a higher upper bound could
        // overflow it.
        const int64_t v = referencePrimeFrom(uint64_t(uniform(1700000, 2097000)))
            * referencePrimeFrom(uint64_t(uniform(1700000, 2097000)))
            * referencePrimeFrom(uint64_t(uniform(1700000, 2097000)));
        QTest::addRow("three primes near 2^21 #%d: %lld", i, static_cast<long long>(v)) << qint64(v) << true;
    }
    // A factor below 2^31 times a prime above INT32_MAX: found, then refused.
    for (int i = 0; i < 100; ++i) {
        // The draws stop at 4294967280 because the largest prime below 2^32 is 4294967291: from
        // any higher start than that the search would run into the assertion in
        // referenceIsPrime(). With q below 2^32 and the other factor below 2^31, the product below
        // stays under 2^63.
        const int64_t q = referencePrimeFrom(uint64_t(uniform(INT64_C(1) << 31, INT64_C(0xFFFFFFF0))));
        const int64_t v = uniform(2, INT32_MAX) * q;
        QTest::addRow("times a prime above INT32_MAX #%d: %lld", i, static_cast<long long>(v)) << qint64(v) << false;
    }
}

void TestFindFactors::randomValues()
{
    QFETCH(qint64, value);
    QFETCH(bool, fits);
    const QList<int> factors = factorize(value);
    // This has to come before factorizationFault(), which reports an empty list as a fault, while
    // here it is the one right answer.
    if (!fits) {
        QVERIFY2(factors.isEmpty(), "got " + spaced(factors));
        return;
    }
    const QByteArray fault = factorizationFault(value, factors);
    QVERIFY2(fault.isEmpty(), fault + ": " + spaced(factors));
}

void TestFindFactors::emptyWhenAFactorDoesNotFit_data()
{
    QTest::addColumn<qint64>("value");

    QTest::newRow("2^31 + 11, the first prime above INT32_MAX") << qint64(2147483659);
    QTest::newRow("-(2^31 + 11)") << -qint64(2147483659);
    QTest::newRow("2^32 - 5") << qint64(4294967291);
    QTest::newRow("2^32 + 15") << qint64(4294967311);
    // Twenty factors of 2 fit and the last prime does not. The answer must be empty as a whole,
    // not the twenty twos found on the way.
    QTest::newRow("2^20 * (2^32 + 15)") << (qint64(1) << 20) * 4294967311;
    QTest::newRow("2^40 + 15") << qint64(1099511627791);
    QTest::newRow("2^61 - 1") << qint64(2305843009213693951);
    QTest::newRow("2^62 - 57") << qint64(4611686018427387847);
    QTest::newRow("2^63 - 25, the largest int64 prime") << qint64(9223372036854775783);
    QTest::newRow("-(2^63 - 25)") << -qint64(9223372036854775783);
    QTest::newRow("(2^31 + 11)^2") << qint64(2147483659) * 2147483659;
    QTest::newRow("(2^31 + 11) * (2^31 + 45)") << qint64(2147483659) * 2147483693;
    QTest::newRow("2147483629 * (2^32 - 5)") << qint64(2147483629) * 4294967291;
    QTest::newRow("3 * 5 * 7 * (2^40 + 15)") << qint64(105) * 1099511627791;
}

void TestFindFactors::emptyWhenAFactorDoesNotFit()
{
    QFETCH(qint64, value);
    // The array starts with one element, so a null pointer afterwards shows that the call cleared
    // it and not that it was null all along.
    CallerArray array({0});
    FindFactors(value, &array.data);
    QCOMPARE(array.data, nullptr);
}

void TestFindFactors::zeroLeavesCallerArrayUntouched_data()
{
    QTest::addColumn<QList<int>>("contents");

    QTest::newRow("null array") << QList<int>{};
    QTest::newRow("one zero, as the program passes it") << QList<int>{0};
    QTest::newRow("an earlier factorization") << QList<int>{2, 3, 5, 7, 11};
}

void TestFindFactors::zeroLeavesCallerArrayUntouched()
{
    QFETCH(QList<int>, contents);
    CallerArray array(contents);
    // Comparing the contents alone would miss a call that swaps the block for an equal one, so the
    // address is kept as well. The reference count, read only when there is a block, must still be
    // 1.
    int32_t *const before = array.data;
    FindFactors(0, &array.data);
    QCOMPARE(array.data, before);
    QCOMPARE(array.elements(), contents);
    if (array.data)
        QCOMPARE(array.refCount(), 1);
}

// What the caller reads back and frees, whatever it passed in; leaks show under
// -DORVANTA_SANITIZE=ON.
void TestFindFactors::callerArrayIsReplaced_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QList<int>>("expected");

    // befores and names run in parallel and share the index i, so a new starting array needs its
    // name at the same place.
    const QList<QList<int>> befores{{}, {0}, {9, 9, 9}, repeated(7, 100)};
    const QList<const char *> names{"null", "one zero", "3 elements", "100 elements"};
    for (qsizetype i = 0; i < befores.size(); ++i) {
        QTest::addRow("%s, then 12", names[i]) << befores[i] << qint64(12) << QList<int>{2, 2, 3};
        QTest::addRow("%s, then 2^62", names[i]) << befores[i] << (qint64(1) << 62) << repeated(2, 62);
        QTest::addRow("%s, then 1", names[i]) << befores[i] << qint64(1) << QList<int>{1};
        QTest::addRow("%s, then 2^31 + 11", names[i]) << befores[i] << qint64(2147483659) << QList<int>{};
    }
}

void TestFindFactors::callerArrayIsReplaced()
{
    QFETCH(QList<int>, before);
    QFETCH(qint64, value);
    QFETCH(QList<int>, expected);

    CallerArray array(before);
    FindFactors(value, &array.data);
    if (expected.isEmpty()) {
        QCOMPARE(array.data, nullptr);
        return;
    }
    // The header words read below lie in front of the block, so a null pointer has to end the test
    // here.
    QVERIFY(array.data);
    QCOMPARE(array.refCount(), 1);
    QCOMPARE(array.length(), int32_t(expected.size()));
    QCOMPARE(array.elements(), expected);
    // 8-byte header, so elements stay 8-aligned as the program expects.
    QCOMPARE(reinterpret_cast<uintptr_t>(array.data) % 8, uintptr_t(0));
}

void TestFindFactors::concurrentCallsAgree()
{
    std::mt19937_64 random(42);
    std::vector<int64_t> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(std::uniform_int_distribution<int64_t>(2, INT32_MAX)(random)
                         * std::uniform_int_distribution<int64_t>(2, INT32_MAX)(random));
    values.push_back(2147483659); // a refused one among them
    // Worked out on this thread before the others start and only read afterwards, so the threads
    // share it without a lock.
    std::vector<QList<int>> expected;
    for (int64_t v : values)
        expected.push_back(factorize(v));

    // The threads only count, and the comparison waits until they have ended: a QCOMPARE that
    // fails inside the lambda would return from the lambda alone. The counter is atomic because
    // several threads may raise it at once.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread walks the values from its own offset so calls overlap differently.
            for (size_t i = 0; i < values.size(); ++i) {
                // With 201 values the four threads start at 0, 50, 100 and 150. The last one
                // reaches value 200 after 51 steps and wraps to 0, so each thread still covers the
                // whole list.
                const size_t k = (i + size_t(t) * 50) % values.size();
                if (factorize(values[k]) != expected[k])
                    ++mismatches;
            }
        });
    // Each thread must be joined before the vector goes out of scope, since destroying a running
    // std::thread ends the program; the lambdas also use local variables of this function by
    // reference.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
}

QTEST_GUILESS_MAIN(TestFindFactors)
#include "tst_murabeth.moc"
