// The listing loop on its own, taking its primes number by number, in bulk or by their
// counts: a fake window, a fake clock and fake answers (listingfakes.h). No real time.
#include "listingfakes.h"
#include "tasks/primelisting.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace listingfakes;

namespace {

enum class StopWhere { BeforeLoop, InIsPrime, InTurn };

// Primes up to n by a sieve: the expectation does not come from the fake's own test.
QList<int32_t> sievedPrimes(int32_t n)
{
    QList<int32_t> primes;
    std::vector<bool> composite(size_t(std::max(n, 1)) + 1);
    for (int32_t i = 2; i <= n; ++i) {
        if (composite[i])
            continue;
        primes << i;
        for (int64_t m = int64_t(i) * i; m <= n; m += i)
            composite[m] = true;
    }
    return primes;
}

// Percentages first..last, the first shown after firstAt numbers, one every stride numbers.
QStringList steps(int first, int last, int64_t firstAt, int64_t stride)
{
    QStringList out;
    for (int p = first; p <= last; ++p)
        out << shown(p, firstAt + (p - first) * stride);
    return out;
}

QList<qint64> turnAtEveryCheckUpTo(int64_t n)
{
    QList<qint64> out;
    for (int64_t at = orvanta::listing::kClockCheckEvery; at <= n; at += orvanta::listing::kClockCheckEvery)
        out << at;
    return out;
}

// Every table runs on every path; a row's name starts with its path.
constexpr Path kPaths[] = {Path::EachNumber, Path::Bulk, Path::Counting};

QTestData &row(Path path, const char *name)
{
    const char *names[] = {"each number", "bulk", "counting"};
    return QTest::addRow("%s: %s", names[int(path)], name) << path;
}

} // namespace

Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(StopWhere)
Q_DECLARE_METATYPE(Lie)
Q_DECLARE_METATYPE(CountLie)

class ListingLoopTests : public QObject
{
    Q_OBJECT

private slots:
    void percentages_data();
    void percentages();
    void listedValues_data();
    void listedValues();
    void batches_data();
    void batches();
    void turns_data();
    void turns();
    void stop_data();
    void stop();
    void barMovedBehindTheLoop_data();
    void barMovedBehindTheLoop();
    void refusedChunk_data();
    void refusedChunk();
    void brokenWord_data();
    void brokenWord();
    void stopBetweenCallsOfAChunk();
};

void ListingLoopTests::percentages_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("msPerReading");
    QTest::addColumn<QStringList>("percents");

    for (const Path path : kPaths) {
        row(path, "0: nothing asked, nothing shown") << 0 << qint64(15) << QStringList();
        row(path, "negative: nothing asked, nothing shown") << -5 << qint64(15) << QStringList();
        row(path, "1: only 0%") << 1 << qint64(0) << QStringList({"0%@0"});
        row(path, "2: 0% then 50%") << 2 << qint64(0) << QStringList({"0%@0", "50%@1"});
        row(path, "7: truncated, uneven steps")
            << 7 << qint64(0) << QStringList({"0%@0", "14%@1", "28%@2", "42%@3", "57%@4", "71%@5", "85%@6"});
        row(path, "99: one per number, never 99%") << 99 << qint64(0) << steps(0, 98, 0, 1);
        row(path, "100: never 100%") << 100 << qint64(0) << steps(0, 99, 0, 1);
        row(path, "101: 1% waits for the second number")
            << 101 << qint64(0) << QStringList({"0%@0"}) + steps(1, 99, 2, 1);
        row(path, "1000") << 1000 << qint64(0) << steps(0, 99, 0, 10);
        row(path, "10^6") << 1'000'000 << qint64(0) << steps(0, 99, 0, 10'000);
        row(path, "10^6, a turn at every clock check: each still once")
            << 1'000'000 << qint64(15) << steps(0, 99, 0, 10'000);
        row(path, "999983, a turn at every clock check")
            << 999'983 << qint64(15) << percentChangesByBruteForce(999'983);
    }
}

void ListingLoopTests::percentages()
{
    QFETCH(int, n);
    QFETCH(qint64, msPerReading);
    QFETCH(QStringList, percents);
    QFETCH(Path, path);
    Listing l;
    l.path = path;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.percents, percents);
    QCOMPARE(l.trace.asked, qint64(std::max(n, 0)));
    QVERIFY(!l.trace.outOfOrder);
}

void ListingLoopTests::listedValues_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("msPerReading");

    for (const Path path : kPaths) {
        row(path, "1: nothing") << 1 << qint64(0);
        row(path, "2") << 2 << qint64(0);
        row(path, "100") << 100 << qint64(0);
        row(path, "10^6 without turns") << 1'000'000 << qint64(0);
        row(path, "10^6, a turn at every clock check") << 1'000'000 << qint64(15);
    }
}

void ListingLoopTests::listedValues()
{
    QFETCH(int, n);
    QFETCH(qint64, msPerReading);
    QFETCH(Path, path);
    Listing l;
    l.path = path;
    l.answers = Answers::Reference;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.appended, sievedPrimes(n));
    QVERIFY(!l.trace.miscounted);
    QVERIFY(!l.trace.outOfOrder); // a chunk that a full batch cut short goes on, not over
    // The stop flag is read at least once per clock check.
    QVERIFY(l.trace.longestCall <= orvanta::listing::kClockCheckEvery);
    // The window repaints in a turn: the list must be complete by then.
    QCOMPARE(l.trace.heldAtTurns, qint64(0));
    for (qsizetype b = 0; b < l.trace.batches.size(); ++b) {
        const int size = l.trace.batches.at(b);
        QVERIFY2(size >= 1 && size <= orvanta::listing::kBatchSize, qPrintable(QString::number(size)));
        // Only a turn cuts a batch short.
        QVERIFY2(size == orvanta::listing::kBatchSize || l.trace.batchBeforeTurn.at(b),
                 qPrintable(QStringLiteral("batch %1 of %2").arg(b).arg(size)));
    }
}

void ListingLoopTests::batches_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<qint64>("msPerReading");
    QTest::addColumn<QList<int>>("batches");

    // Counts come as they are, without batches.
    for (const Path path : {Path::EachNumber, Path::Bulk}) {
        const auto all = Answers::Everything;
        const int B = orvanta::listing::kBatchSize;
        row(path, "kBatchSize numbers: one full batch, no empty one after") << B << all << qint64(0) << QList<int>({B});
        row(path, "one more: a batch of one at the end") << B + 1 << all << qint64(0) << QList<int>({B, 1});
        row(path, "10000 without turns") << 10000 << all << qint64(0) << QList<int>({B, B, 1808});
        row(path, "10000, a turn at every clock check cuts each batch")
            << 10000 << all << qint64(15) << QList<int>(9, 1024) + QList<int>({784});
        row(path, "10000, a turn at every third clock check")
            << 10000 << all << qint64(5) << QList<int>({3072, 3072, 3072, 784});
        row(path, "nothing prime: no empty batch at turns or at the end")
            << 5000 << Answers::Nothing << qint64(15) << QList<int>();
    }
}

void ListingLoopTests::batches()
{
    QFETCH(int, n);
    QFETCH(Answers, answers);
    QFETCH(qint64, msPerReading);
    QFETCH(QList<int>, batches);
    QFETCH(Path, path);
    Listing l;
    l.path = path;
    l.answers = answers;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.batches, batches);
    QCOMPARE(qint64(l.trace.appended.size()), l.trace.found);
    if (answers == Answers::Everything) {
        QCOMPARE(l.trace.appended.first(), 1);
        QCOMPARE(l.trace.appended.last(), n);
    }
}

void ListingLoopTests::turns_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("msPerReading");
    QTest::addColumn<QList<qint64>>("turns");

    for (const Path path : kPaths) {
        row(path, "fewer numbers than a clock check: only the last turn") << 1023 << qint64(15) << QList<qint64>({1023});
        row(path, "last pass on a clock check: its turn, then the last") << 1024 << qint64(15)
                                                                              << QList<qint64>({1024, 1024});
        row(path, "slice over at every check") << 5000 << qint64(15) << QList<qint64>({1024, 2048, 3072, 4096, 5000});
        row(path, "a millisecond short: every second check")
            << 10000 << qint64(14) << QList<qint64>({2048, 4096, 6144, 8192, 10000});
        row(path, "exactly the slice at every third check: the slice restarts at a turn")
            << 10000 << qint64(5) << QList<qint64>({3072, 6144, 9216, 10000});
        row(path, "clock made long before the loop, never reaching the slice: only the last turn")
            << 10000 << qint64(0) << QList<qint64>({10000});
        row(path, "checks not aligned with the percentages")
            << 100000 << qint64(15) << turnAtEveryCheckUpTo(100000) + QList<qint64>({100000});
    }
}

void ListingLoopTests::turns()
{
    QFETCH(int, n);
    QFETCH(qint64, msPerReading);
    QFETCH(QList<qint64>, turns);
    QFETCH(Path, path);
    Listing l;
    l.path = path;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.turns, turns);
    // Reading the clock costs more than a number: once every kClockCheckEvery numbers.
    QCOMPARE(l.trace.reads, turnAtEveryCheckUpTo(n));
}

void ListingLoopTests::stop_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("sliceOver"); // readings at which the slice is over
    QTest::addColumn<StopWhere>("where");
    QTest::addColumn<int>("at");             // the number being asked, or the turn, counted from 1
    QTest::addColumn<bool>("resetsBar");     // as the window's Stop: bar to 0, progress text cleared
    QTest::addColumn<QStringList>("events"); // from the event before the stop on

    for (const Path path : kPaths) {
        const int big = 1'000'000; // percentages far apart, out of the way
        const QList<int> none;
        const QList<int> first({1});
        // In bulk the flag is read between chunks (at most a clock check apart), so a
        // flag set inside a chunk is seen once the library has gone through the rest of it.
        // Counted, the flag is read between calls of a clock check's worth, as in bulk.
        const bool bulk = path != Path::EachNumber;
        row(path, "flag set before the loop: no number asked")
            << big << none << StopWhere::BeforeLoop << 0 << false << QStringList({"stop", "0%", "turn 1"});
        row(path, "set while asking 1")
            << big << none << StopWhere::InIsPrime << 1 << false
            << (bulk ? QStringList({"1-1", "stop", "2-1024", "turn 1025"}) : QStringList({"1-1", "stop", "turn 2"}));
        row(path, "set while asking, between clock checks")
            << big << none << StopWhere::InIsPrime << 1500 << false
            << (bulk ? QStringList({"1-1500", "stop", "1501-2048", "turn 2049"})
                     : QStringList({"1-1500", "stop", "turn 1501"}));
        row(path, "set while asking at a clock check, slice not over")
            << big << none << StopWhere::InIsPrime << 1024 << false << QStringList({"1-1024", "stop", "turn 1025"});
        row(path, "set while asking at a clock check whose turn is due")
            << big << first << StopWhere::InIsPrime << 1024 << false
            << QStringList({"1-1024", "stop", "turn 1024", "turn 1025"});
        row(path, "Stop in a turn, bar reset: 0% again, then one turn")
            << big << first << StopWhere::InTurn << 1 << true << QStringList({"turn 1024", "stop", "0%", "turn 1"});
        row(path, "flag set in a turn, bar left alone")
            << big << first << StopWhere::InTurn << 1 << false << QStringList({"turn 1024", "stop", "turn 1025"});
        row(path, "set while asking the last number: the last turn still taken")
            << 3000 << none << StopWhere::InIsPrime << 3000 << false
            << QStringList({"2971-3000", "stop", "turn 3000"});
        row(path, "set while asking the last number on a due clock check")
            << 2048 << QList<int>({2}) << StopWhere::InIsPrime << 2048 << false
            << QStringList({"2029-2048", "stop", "turn 2048", "turn 2048"});
        row(path, "Stop in the last turn: nothing after it")
            << 3000 << none << StopWhere::InTurn << 1 << true << QStringList({"turn 3000", "stop"});
    }
}

void ListingLoopTests::stop()
{
    QFETCH(int, n);
    QFETCH(QList<int>, sliceOver);
    QFETCH(StopWhere, where);
    QFETCH(int, at);
    QFETCH(bool, resetsBar);
    QFETCH(QStringList, events);
    QFETCH(Path, path);
    Listing l;
    l.path = path;
    l.clock.advance = sliceOverAt(sliceOver);
    int turns = 0; // outlives the branch: the window's hook counts with it during the run
    if (where == StopWhere::BeforeLoop) {
        l.stopFlag = 1;
        l.trace.note(QStringLiteral("stop"));
    } else if (where == StopWhere::InIsPrime) {
        l.stopWhenAsked = at;
    } else {
        l.window.onTurn = [&](FakeWindow &window) {
            if (++turns != at)
                return;
            l.stopFlag = 1;
            l.trace.note(QStringLiteral("stop"));
            if (resetsBar) {
                window.bar = 0;
                window.shownPercent = -1;
            }
        };
    }

    l.run(n);

    QCOMPARE(l.trace.aroundStop(), events);
}

void ListingLoopTests::barMovedBehindTheLoop_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("sliceOver");
    QTest::addColumn<qint64>("barTo"); // where every turn leaves the bar
    QTest::addColumn<QStringList>("percents");
    QTest::addColumn<QList<qint64>>("turns");

    for (const Path path : kPaths) {
        row(path, "back to 0 at the first check") << 2000 << QList<int>({1}) << qint64(0)
                                                      << steps(0, 51, 0, 20) + steps(0, 48, 1024, 20)
                                                      << QList<qint64>({1024, 976});
        row(path, "back to 500 at the first check") << 2000 << QList<int>({1}) << qint64(500)
                                                        << steps(0, 51, 0, 20) + steps(25, 73, 1024, 20)
                                                        << QList<qint64>({1024, 1476});
        row(path, "back to 0 at two checks: the shifts add up")
            << 3000 << QList<int>({1, 2}) << qint64(0)
            << steps(0, 34, 0, 30) + steps(0, 34, 1024, 30) + steps(0, 31, 2048, 30)
            << QList<qint64>({1024, 1024, 952});
    }
}

void ListingLoopTests::barMovedBehindTheLoop()
{
    QFETCH(int, n);
    QFETCH(QList<int>, sliceOver);
    QFETCH(qint64, barTo);
    QFETCH(QStringList, percents);
    QFETCH(QList<qint64>, turns);
    QFETCH(Path, path);
    Listing l;
    l.path = path;
    l.clock.advance = sliceOverAt(sliceOver);
    l.window.onTurn = [barTo](FakeWindow &window) { window.bar = barTo; };

    l.run(n);

    // Percentages and turns go on from where the bar was left, not from the numbers asked.
    QCOMPARE(l.trace.percents, percents);
    QCOMPARE(l.trace.turns, turns);
    QCOMPARE(l.trace.asked, qint64(n));
}

void ListingLoopTests::refusedChunk_data()
{
    QTest::addColumn<int>("refusedCall"); // counted from 1
    QTest::newRow("the first chunk") << 1;
    QTest::newRow("the second chunk") << 2;
    QTest::newRow("a chunk in the middle") << 60;
}

// A library that refuses a chunk it should take (a broken contract) costs the
// list nothing: ISPrime answers that chunk, and ListPrimes the next.
void ListingLoopTests::refusedChunk()
{
    QFETCH(int, refusedCall);
    Listing l;
    l.path = Path::Bulk;
    l.answers = Answers::Reference;
    l.refusedCall = refusedCall;

    l.run(100'000);

    QCOMPARE(l.trace.appended, sievedPrimes(100'000));
    QVERIFY(!l.trace.outOfOrder);
    QCOMPARE(l.trace.asked, qint64(100'000));
    QCOMPARE(l.trace.turns, QList<qint64>({100'000}));
}

void ListingLoopTests::brokenWord_data()
{
    QTest::addColumn<Lie>("lie");
    QTest::addColumn<CountLie>("countLie"); // a lie of CountPrimeSpans: the counting path
    QTest::addColumn<int>("lyingCall");     // counted from 1

    for (const int call : {1, 60}) {
        const auto at = [call](const char *name, Lie lie, CountLie countLie = CountLie::None) {
            QTest::addRow("%s, call %d", name, call) << lie << countLie << call;
        };
        at("count one past the buffer", Lie::CountOverBuffer);
        at("count INT32_MAX", Lie::CountInt32Max);
        at("a full buffer of zeros", Lie::Zeros);
        at("a value repeated", Lie::Repeated);
        at("two values swapped", Lie::Descending);
        at("a value one below the range", Lie::BelowFrom);
        at("a value one past the range", Lie::PastTo);
        at("counts refused", Lie::None, CountLie::Refused);
        at("no spans counted", Lie::None, CountLie::NoSpans);
        at("more spans counted than asked", Lie::None, CountLie::MoreSpansThanAsked);
        at("fewer spans counted than the range holds", Lie::None, CountLie::FewerSpansThanLeft);
        at("a negative count", Lie::None, CountLie::Negative);
        at("more primes than the span has numbers", Lie::None, CountLie::MoreThanTheSpan);
    }
    // From 1 a list from 2 is the true one.
    QTest::newRow("listed from 2 again, call 60") << Lie::FromTwo << CountLie::None << 60;
}

// An answer ListPrimes cannot have meant costs the list nothing: ISPrime lists the rest,
// and the library is not asked again. Likewise counts CountPrimeSpans cannot have meant:
// none of that call's counts is handed on, and ListPrimes lists the rest.
void ListingLoopTests::brokenWord()
{
    QFETCH(Lie, lie);
    QFETCH(CountLie, countLie);
    QFETCH(int, lyingCall);
    const bool counting = countLie != CountLie::None;
    Listing l;
    l.path = counting ? Path::Counting : Path::Bulk;
    l.answers = Answers::Reference;
    l.lie = lie;
    l.countLie = countLie;
    l.lyingCall = lyingCall;

    l.run(100'000);

    QCOMPARE(l.trace.appended, sievedPrimes(100'000));
    QVERIFY(!l.trace.miscounted);
    QCOMPARE(counting ? l.countCalls : l.listCalls, lyingCall);
    // A lying count asks no number, so the numbers are asked once each, in order.
    if (counting) {
        QVERIFY(!l.trace.outOfOrder);
        QVERIFY(l.listCalls > 0);
    }
    QCOMPARE(l.trace.asked, qint64(100'000));
    QCOMPARE(l.trace.turns, QList<qint64>({100'000}));
}

// A chunk whose primes fill the batch takes a second call; a Stop given during the first
// is seen before it.
void ListingLoopTests::stopBetweenCallsOfAChunk()
{
    const int32_t fillsTheFirstBatch = 38873; // the 4096th prime
    Listing l;
    l.path = Path::Bulk;
    l.answers = Answers::Reference;
    l.stopWhenAsked = fillsTheFirstBatch;

    l.run(1'000'000);

    QCOMPARE(l.trace.asked, qint64(fillsTheFirstBatch));
    QCOMPARE(l.trace.turns, QList<qint64>({fillsTheFirstBatch + 1}));
    QCOMPARE(l.trace.appended, sievedPrimes(fillsTheFirstBatch));
}

QTEST_APPLESS_MAIN(ListingLoopTests)

#include "tst_listingloop.moc"
