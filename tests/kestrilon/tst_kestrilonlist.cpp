// Tests of Kestrilon.dll's ListPrimes, the bulk listing from ISPrime's sieved
// windows, against the plain reference: ranges, edges, bad arguments, threads.
#include "kestrilon.h"
#include "prime_windows.h"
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

// Primes of first..last by the reference, ascending and with both bounds included. An empty or
// wholly negative range gives an empty list. Values are narrowed to int32_t, so last must not
// exceed INT32_MAX.
std::vector<int32_t> referenceList(int64_t first, int64_t last)
{
    std::vector<int32_t> primes;
    // No prime is negative, so -100..30 becomes 0..30. A range that ends below 0 now has first >
    // last and returns at the next check.
    first = std::max<int64_t>(first, 0);
    if (first > last)
        return primes;
    const std::vector<bool> prime = referenceRange(first, last);
    for (int64_t v = first; v <= last; ++v) {
        if (prime[static_cast<size_t>(v - first)])
            primes.push_back(static_cast<int32_t>(v));
    }
    return primes;
}

// Every prime of from..to in calls of at most `capacity`, each call going on
// after the last prime of a full buffer, as the header tells callers to.
template <typename List>
std::vector<int32_t> listAll(List list, int64_t from, int64_t to, int32_t capacity, QString *fault)
{
    std::vector<int32_t> primes;
    // The capacity must be at least 1: a count equal to it is taken as a full buffer, whose last
    // element is then read.
    std::vector<int32_t> buffer(static_cast<size_t>(capacity));
    while (from <= to) {
        const int32_t got = list(int32_t(from), int32_t(to), buffer.data(), capacity);
        // The count is checked before it serves as an offset into the buffer. On a bad count the
        // primes gathered so far are still returned, so callers look at fault first.
        if (got < 0 || got > capacity) {
            *fault = QStringLiteral("%1 from ListPrimes(%2, %3, ..., %4)").arg(got).arg(from).arg(to).arg(capacity);
            break;
        }
        primes.insert(primes.end(), buffer.begin(), buffer.begin() + got);
        // A short count means the range is used up. An exactly full buffer proves nothing, so
        // another call follows, which may return 0: 1..100 at one prime a call takes 26 calls for
        // 25 primes, the last one asking for 98..100.
        if (got < capacity)
            break;
        // The sum is 64-bit because INT32_MAX is itself prime. After it, from becomes 2147483648,
        // which is above any int32 end and stops the loop; in 32 bits it would overflow.
        from = int64_t(buffer[size_t(got) - 1]) + 1;
    }
    return primes;
}

// The four-iterator mismatch stops at the end of the shorter list, so a missing tail shows as
// "nothing": {2, 3} against {2, 3, 5} reports 2 primes, expected 3, got nothing, expected 5. Equal
// lists are valid input too.
QString firstDifference(const std::vector<int32_t> &got, const std::vector<int32_t> &expected)
{
    const auto [a, b] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    return QStringLiteral("%1 primes, expected %2; first difference: got %3, expected %4")
        .arg(got.size())
        .arg(expected.size())
        .arg(a == got.end() ? QStringLiteral("nothing") : QString::number(*a))
        .arg(b == expected.end() ? QStringLiteral("nothing") : QString::number(*b));
}

// A thread's part in a concurrency row: ascending first..last through
// ListPrimes in chunks or through ISPrime, or short random ranges.
struct Caller {
    enum Kind { Listing, Single, ShortRanges } kind = Listing;
    // Both bounds are inclusive. For ShortRanges they are no numbers to test, only the bounds of a
    // loop counter: 1 to 20000 means 20000 random ranges.
    qint64 first = 0;
    qint64 last = 0;
};

} // namespace

// QTest keeps column values as metatypes. The macro belongs at global scope, after Caller is
// complete.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<Caller>)

class TestKestrilonList : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs each slot with the one of the same name plus _data and runs it once for each
    // row. The slot without such a partner runs once.
    void rangesMatchReference_data();
    void rangesMatchReference();
    void oneCall_data();
    void oneCall();
    void chunkedListingSievesEachWindowOnce_data();
    void chunkedListingSievesEachWindowOnce();
    void shortRandomRangesSieveNothing();
    void blocksReadAnywhereLeaveTheRunsWindows_data();
    void blocksReadAnywhereLeaveTheRunsWindows();
    void concurrentCallersMatchReference_data();
    void concurrentCallersMatchReference();
};

void TestKestrilonList::rangesMatchReference_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<int>("capacity");
    // As qint64 it gives expressions such as 3 * span + 5 the type of the from and to columns;
    // QTest does not convert a streamed value to its column's type.
    const qint64 span = kWindowSpan;
    QTest::newRow("1 to 100, room for all") << qint64(1) << qint64(100) << 100;
    QTest::newRow("1 to 100, one prime a call") << qint64(1) << qint64(100) << 1;
    // The single call returns 2 and fills the buffer, from becomes 3, and the loop ends without a
    // second call.
    QTest::newRow("0 to 2, one prime a call") << qint64(0) << qint64(2) << 1;
    QTest::newRow("from a negative value") << qint64(-100) << qint64(30) << 4;
    QTest::newRow("from INT32_MIN") << qint64(INT32_MIN) << qint64(1000) << 50;
    QTest::newRow("even bounds, 4 to 20") << qint64(4) << qint64(20) << 10;
    // A listing that holds odd numbers only and rounds its even end up instead of down would let
    // 12289 in.
    QTest::newRow("sieved, ending on an even number before the prime 12289") << qint64(1) << qint64(12288) << 4096;
    QTest::newRow("three windows and a bit from 1") << qint64(1) << 3 * span + 5 << 4096;
    // The range crosses the multiples 5, 6 and 7 of the span with 300 numbers to spare at both
    // ends. Seven primes a call make the resume points fall at uneven offsets.
    QTest::newRow("across power-of-two window edges") << 5 * span - 300 << 7 * span + 300 << 7;
    QTest::newRow("the last primes below 10^9") << qint64(999999000) << qint64(999999999) << 4096;
    QTest::newRow("below 10^9, one prime a call") << qint64(999999000) << qint64(999999999) << 1;
    QTest::newRow("three windows ending at INT32_MAX") << INT32_MAX - 3 * span - 12345 << qint64(INT32_MAX) << 4096;
    QTest::newRow("last thousand of int32, short") << qint64(INT32_MAX) - 1000 << qint64(INT32_MAX) << 16;
}

// Once through the library's process-wide windows and once through fresh ones,
// where the range decides alone which windows get sieved.
void TestKestrilonList::rangesMatchReference()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(int, capacity);
    const std::vector<int32_t> expected = referenceList(from, to);
    // Shared by both halves: the first QVERIFY2 leaves the function if it is set, so it is still
    // empty when the second listing starts.
    QString fault;

    const std::vector<int32_t> exported = listAll(&ListPrimes, from, to, capacity, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY2(exported == expected, qPrintable(firstDifference(exported, expected)));

    auto windows = std::make_unique<PrimeWindows>();
    auto fresh = [&windows](int32_t a, int32_t b, int32_t *out, int32_t n) { return windows->listPrimes(a, b, out, n); };
    const std::vector<int32_t> own = listAll(fresh, from, to, capacity, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY2(own == expected, qPrintable(firstDifference(own, expected)));
}

void TestKestrilonList::oneCall_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<bool>("nullBuffer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("primes");
    const QList<int> none;
    QTest::newRow("2 alone") << 2 << 2 << 4 << false << 1 << QList<int>{2};
    QTest::newRow("1 alone: none") << 1 << 1 << 4 << false << 0 << none;
    QTest::newRow("4 alone: none") << 4 << 4 << 4 << false << 0 << none;
    QTest::newRow("999999937 alone") << 999999937 << 999999937 << 4 << false << 1 << QList<int>{999999937};
    // The range ends on the largest int32, where a 32-bit loop counter could not step past the
    // end.
    QTest::newRow("INT32_MAX alone") << INT32_MAX << INT32_MAX << 4 << false << 1 << QList<int>{INT32_MAX};
    QTest::newRow("last two primes of int32") << 2147483600 << INT32_MAX << 8 << false << 2
                                              << QList<int>{2147483629, INT32_MAX};
    // A full buffer ends the call, so the result is 5 and not the number of primes in the range.
    // The distance between these bounds is 4294967295, which does not fit in an int32.
    QTest::newRow("whole int32 range, room for 5") << INT32_MIN << INT32_MAX << 5 << false << 5
                                                   << QList<int>{2, 3, 5, 7, 11};
    QTest::newRow("nothing below 2") << INT32_MIN << 1 << 4 << false << 0 << none;
    QTest::newRow("reversed: empty") << 20 << 10 << 4 << false << 0 << none;
    QTest::newRow("reversed across zero: empty") << 5 << -5 << 4 << false << 0 << none;
    // Emptiness has to come from comparing the bounds: their difference, -4294967295, would wrap
    // to 1 in 32 bits and look like a short range.
    QTest::newRow("INT32_MAX to INT32_MIN: empty") << INT32_MAX << INT32_MIN << 4 << false << 0 << none;
    QTest::newRow("room for none") << 1 << 100 << 0 << false << 0 << none;
    // A null buffer is accepted as long as the capacity is 0; the next row shows that the same
    // pointer with room for 4 is refused.
    QTest::newRow("no buffer and room for none") << 1 << 100 << 0 << true << 0 << none;
    QTest::newRow("no buffer: refused") << 1 << 100 << 4 << true << KESTRILON_BAD_ARGUMENT << none;
    QTest::newRow("negative room: refused") << 1 << 100 << -1 << false << KESTRILON_BAD_ARGUMENT << none;
    QTest::newRow("INT32_MIN room: refused") << 1 << 100 << INT32_MIN << false << KESTRILON_BAD_ARGUMENT << none;
}

void TestKestrilonList::oneCall()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, capacity);
    QFETCH(bool, nullBuffer);
    QFETCH(int, result);
    QFETCH(QList<int>, primes);
    for (int p : primes)
        QVERIFY2(referenceIsPrime(p), qPrintable(QString::number(p))); // the row itself is right
    // Negative, so it can't be mistaken for a listed prime.
    constexpr int32_t kUntouched = -7;
    // Eight cells match the largest capacity among the rows; a row with more room needs a larger
    // buffer here.
    std::vector<int32_t> buffer(8, kUntouched);

    QCOMPARE(ListPrimes(from, to, nullBuffer ? nullptr : buffer.data(), capacity), result);

    // QCOMPARE has already returned if the call gave another result, so the expected one can size
    // the slice. The max turns a negative error code into an empty slice.
    QCOMPARE(QList<int>(buffer.begin(), buffer.begin() + std::max(result, 0)), primes);
    // Calls that list nothing or are refused must leave the caller's memory alone, so all eight
    // cells still hold the marker.
    if (result <= 0)
        QCOMPARE(std::count(buffer.begin(), buffer.end(), kUntouched), 8);
}

void TestKestrilonList::chunkedListingSievesEachWindowOnce_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("capacity");
    QTest::newRow("chunks of 1024, room for all") << 1024 << 4096;
    // The first chunk, 1 to 1000, holds 168 primes and so takes three calls, returning 64, 64 and
    // 40.
    QTest::newRow("chunks of 1000, a buffer that often runs full") << 1000 << 64;
}

// The listing's pattern: short ascending chunks from 1, going on after the last
// prime of a full buffer. Once a window is sieved, each chunk is read from it
// and the next window follows on, in the slot that ISPrime reads inline.
void TestKestrilonList::chunkedListingSievesEachWindowOnce()
{
    QFETCH(int, chunk);
    QFETCH(int, capacity);
    // Four spans and a short tail, so that the listing has to move from window to window several
    // times.
    const int64_t last = 4 * int64_t{kWindowSpan} + 777;
    auto windows = std::make_unique<PrimeWindows>();
    auto list = [&windows](int32_t a, int32_t b, int32_t *out, int32_t n) { return windows->listPrimes(a, b, out, n); };
    std::vector<int32_t> listed;
    QString fault;
    for (int64_t from = 1; from <= last && fault.isEmpty(); from += chunk) {
        const std::vector<int32_t> got = listAll(list, from, std::min(from + chunk - 1, last), capacity, &fault);
        listed.insert(listed.end(), got.begin(), got.end());
    }
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const std::vector<int32_t> expected = referenceList(1, last);
    QVERIFY2(listed == expected, qPrintable(firstDifference(listed, expected)));
    // Numbers covering four whole spans need at least four windows; the upper limit of five leaves
    // room for one more that takes in the 777 left over. Sieving again for later chunks would soon
    // pass it.
    QVERIFY(windows->windowsSieved() >= 4);
    QVERIFY2(windows->windowsSieved() <= 5, qPrintable(QString::number(windows->windowsSieved())));
    QCOMPARE(windows->slotServing(int32_t(last)), 0);
}

// Short ranges anywhere are answered by the deterministic test: no window is
// sieved for a handful of numbers.
void TestKestrilonList::shortRandomRangesSieveNothing()
{
    std::mt19937_64 random(5);
    auto windows = std::make_unique<PrimeWindows>();
    // One call is enough for each range, since 200 consecutive numbers never hold 64 primes: 0 to
    // 199 has 46.
    int32_t buffer[64];
    for (int i = 0; i < 20000; ++i) {
        // A draw of 0 to 2^32 - 1 added to INT32_MIN reaches every int32 value, negative ones
        // included. The sum needs 64 bits, and the fixed seed repeats the same ranges in each run.
        const int64_t from = int64_t(INT32_MIN) + int64_t(random() % (uint64_t{1} << 32));
        const int64_t to = std::min<int64_t>(from + int64_t(random() % 200), INT32_MAX);
        const int32_t got = windows->listPrimes(int32_t(from), int32_t(to), buffer, 64);
        const std::vector<int32_t> expected = referenceList(from, to);
        QVERIFY2(std::vector<int32_t>(buffer, buffer + got) == expected,
                 qPrintable(QStringLiteral("%1 to %2").arg(from).arg(to)));
    }
    QCOMPARE(windows->windowsSieved(), uint64_t{0});
}

void TestKestrilonList::blocksReadAnywhereLeaveTheRunsWindows_data()
{
    QTest::addColumn<qint64>("runFrom");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("capacity");
    // A prime list reads 4096 primes from a known first one: about 40,000 numbers near 2^15,
    // 90,000 near 10^9.
    QTest::newRow("list blocks while a listing runs near 10^9") << qint64(999000001) << 90000 << 4096;
    QTest::newRow("short blocks, barely worth sieving") << qint64(3000001) << 8200 << 4096;
    QTest::newRow("blocks whose buffer runs full") << qint64(123456789) << 200000 << 1000;
    QTest::newRow("blocks as long as half a window") << qint64(1) << int(kWindowSpan / 2) << 4096;
}

// Ranges too short for a window of their own yet too long for the deterministic test, asked
// anywhere between the chunks of a listing: each is sieved alone, and the listing's run keeps
// its window in slot 0 and goes on without sieving any window again.
void TestKestrilonList::blocksReadAnywhereLeaveTheRunsWindows()
{
    QFETCH(qint64, runFrom);
    QFETCH(int, span);
    QFETCH(int, capacity);
    auto windows = std::make_unique<PrimeWindows>();
    auto list = [&windows](int32_t a, int32_t b, int32_t *out, int32_t n) { return windows->listPrimes(a, b, out, n); };
    QString fault;
    // Captured by reference and advanced by listChunks, so each call goes on where the previous
    // one stopped, whatever blocks were read in between.
    int64_t next = runFrom;
    auto listChunks = [&](int chunks) {
        for (int i = 0; i < chunks && fault.isEmpty(); ++i, next += 1024) {
            const std::vector<int32_t> got = listAll(list, next, next + 1023, 4096, &fault);
            const std::vector<int32_t> expected = referenceList(next, next + 1023);
            if (got != expected)
                fault = QStringLiteral("listing chunk at %1: %2").arg(next).arg(firstDifference(got, expected));
        }
    };
    // These 16 chunks and the 80 after the blocks make 96 * 1024 = 98304 numbers. They must fit in
    // one window for the counts below to hold, so take care when raising either number.
    listChunks(16);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const uint64_t sieved = windows->windowsSieved();
    QCOMPARE(sieved, uint64_t{1});
    QCOMPARE(windows->slotServing(int32_t(next - 1)), 0);

    std::mt19937 random(17);
    std::vector<int32_t> buffer(static_cast<size_t>(capacity));
    for (int i = 0; i < 40 && fault.isEmpty(); ++i) {
        // The largest draw gives from = INT32_MAX - span - 1 and to = INT32_MAX - 2, so no block
        // runs past int32.
        const int64_t from = 2 + int64_t(random() % uint32_t(INT32_MAX - span - 2));
        const int64_t to = from + span - 1;
        const int32_t got = list(int32_t(from), int32_t(to), buffer.data(), capacity);
        std::vector<int32_t> expected = referenceList(from, to);
        // The block is read with one call, which stops at a full buffer, so the reference is cut
        // to the same first primes. The min keeps resize from padding a shorter list with zeros.
        expected.resize(std::min(expected.size(), size_t(capacity)));
        // A negative count becomes an empty list and is reported as a mismatch instead of forming
        // a bad iterator.
        if (std::vector<int32_t>(buffer.begin(), buffer.begin() + std::max(got, 0)) != expected)
            fault = QStringLiteral("block %1 to %2: %3 primes, expected %4").arg(from).arg(to).arg(got).arg(expected.size());
        listChunks(2);
    }
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // 80 more chunks stay in the run's window.
    QCOMPARE(windows->windowsSieved(), sieved);
    QCOMPARE(windows->slotServing(int32_t(next - 1)), 0);
}

void TestKestrilonList::concurrentCallersMatchReference_data()
{
    QTest::addColumn<QList<Caller>>("callers");
    const auto listing = [](qint64 first, qint64 last) { return Caller{Caller::Listing, first, last}; };
    const auto single = [](qint64 first, qint64 last) { return Caller{Caller::Single, first, last}; };
    const Caller shortRanges{Caller::ShortRanges, 1, 20000};
    QTest::newRow("a listing, an ISPrime run and short ranges")
        << QList<Caller>{listing(1, 6000000), single(1000000000, 1002000000), shortRanges};
    QTest::newRow("four listings over the same numbers")
        << QList<Caller>{listing(500000000, 504000000), listing(500000000, 504000000),
                         listing(500000000, 504000000), listing(500000000, 504000000)};
    // The last run ends on INT32_MAX, so threads also meet the upper edge while the runs compete
    // for windows.
    QTest::newRow("six runs, more than there are windows")
        << QList<Caller>{listing(1, 3000000), single(300000001, 301000000), listing(600000001, 603000000),
                         single(900000001, 901000000), listing(1200000001, 1203000000),
                         listing(INT32_MAX - 3000000, INT32_MAX)};
}

// Several threads on the process-wide windows at once, listing and asking.
void TestKestrilonList::concurrentCallersMatchReference()
{
    QFETCH(QList<Caller>, callers);
    // Each thread writes to its own Work alone and the main thread reads the results after
    // joining, so no lock is needed.
    struct Work {
        Caller caller;
        std::vector<int32_t> expected;
        std::vector<int32_t> got;
        QString fault;
    };
    // Sized before any thread starts and not resized later, because the threads hold references to
    // the elements.
    std::vector<Work> work(callers.size());
    for (qsizetype i = 0; i < callers.size(); ++i) {
        work[i].caller = callers[i];
        // ShortRanges leaves both expected and got empty, so the final comparison passes for it
        // and its outcome is carried by fault.
        if (callers[i].kind != Caller::ShortRanges)
            work[i].expected = referenceList(callers[i].first, callers[i].last);
    }

    // The count must equal the number of threads: the last one to arrive releases all, which makes
    // their calls overlap. With fewer threads they would wait forever.
    std::latch start(static_cast<std::ptrdiff_t>(work.size()));
    auto run = [&start](Work &w) {
        start.arrive_and_wait();
        const Caller &c = w.caller;
        // Large enough for one call per chunk: 1024 consecutive numbers hold at most 172 primes,
        // the count for 1 to 1024.
        int32_t buffer[256];
        if (c.kind == Caller::Listing) {
            // The counter is 64-bit for the run that ends at INT32_MAX: its last step takes from
            // to 2147483967, past int32, and ends the loop.
            for (int64_t from = c.first; from <= c.last; from += 1024) {
                const int32_t to = int32_t(std::min<int64_t>(from + 1023, c.last));
                // The buffer arguments are mere pointers, so their evaluation order doesn't
                // matter; insert copies the elements after ListPrimes has filled them.
                w.got.insert(w.got.end(), buffer, buffer + ListPrimes(int32_t(from), to, buffer, 256));
            }
        } else if (c.kind == Caller::Single) {
            for (int64_t v = c.first; v <= c.last; ++v) {
                if (ISPrime(int32_t(v)))
                    w.got.push_back(int32_t(v));
            }
        } else {
            std::mt19937 random(9);
            for (int64_t i = c.first; i <= c.last && w.fault.isEmpty(); ++i) {
                // The largest from is INT32_MAX - 101, so from + 100 stays within int32.
                const int64_t from = int64_t(random() % uint32_t(INT32_MAX - 100));
                const int32_t got = ListPrimes(int32_t(from), int32_t(from + 100), buffer, 256);
                if (std::vector<int32_t>(buffer, buffer + got) != referenceList(from, from + 100))
                    w.fault = QStringLiteral("wrong primes from %1 to %2").arg(from).arg(from + 100);
            }
        }
    };
    std::vector<std::thread> threads;
    for (Work &w : work)
        threads.emplace_back(run, std::ref(w));
    // All threads are joined before the first check, since a failing QVERIFY2 returns at once and
    // destroying a joinable std::thread terminates the program.
    for (std::thread &t : threads)
        t.join();
    for (const Work &w : work) {
        QVERIFY2(w.fault.isEmpty(), qPrintable(w.fault));
        QVERIFY2(w.got == w.expected, qPrintable(firstDifference(w.got, w.expected)));
    }
}

// The tests need no application object or event loop. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestKestrilonList)
#include "tst_kestrilonlist.moc"
