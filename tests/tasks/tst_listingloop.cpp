// The listing loop on its own: a fake window that records what it is shown, a fake
// clock that moves only when the test says, and fake ISPrime answers. No real time.
#include "tasks/primelisting.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

enum class Answers { Reference, Everything, Nothing };
enum class StopWhere { BeforeLoop, InIsPrime, InTurn };

bool byTrialDivision(int32_t value)
{
    if (value < 2)
        return false;
    for (int32_t d = 2; int64_t(d) * d <= value; ++d)
        if (value % d == 0)
            return false;
    return true;
}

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

// "p%@k": percentage p shown after k numbers were asked.
QString shown(int64_t percent, int64_t asked)
{
    return QStringLiteral("%1%@%2").arg(percent).arg(asked);
}

// Percentages first..last, the first shown after firstAt numbers, one every stride numbers.
QStringList steps(int first, int last, int64_t firstAt, int64_t stride)
{
    QStringList out;
    for (int p = first; p <= last; ++p)
        out << shown(p, firstAt + (p - first) * stride);
    return out;
}

// Every change of the truncated percentage over positions 0..n-1, found one position at a time.
QStringList percentChangesByBruteForce(int64_t n)
{
    QStringList out;
    int64_t last = -1;
    for (int64_t position = 0; position < n; ++position) {
        const int64_t percent = position * 100 / n;
        if (percent != last)
            out << shown(percent, position);
        last = percent;
    }
    return out;
}

QList<qint64> turnAtEveryCheckUpTo(int64_t n)
{
    QList<qint64> out;
    for (int64_t at = listing::kClockCheckEvery; at <= n; at += listing::kClockCheckEvery)
        out << at;
    return out;
}

// Everything the loop did, in the order the fakes saw it.
struct Trace
{
    qint64 asked = 0; // numbers handed to isPrime
    qint64 found = 0; // of them, those answered prime
    bool outOfOrder = false;
    // Events: "1-1024" (numbers asked), "turn 1024", "0%" (a new percentage), "stop".
    QStringList log;
    QStringList percents; // "p%@k" as shown()
    QList<qint64> turns;
    QList<qint64> reads; // numbers asked when the clock was read
    QList<int32_t> appended;
    QList<int> batches;
    QList<bool> batchBeforeTurn; // the window's next call after the batch was a turn
    bool justAppended = false;
    qint64 heldAtTurns = 0; // found yet not appended when a turn came

    int64_t rangeFirst = 0;

    void ask(int32_t value)
    {
        outOfOrder |= value != asked + 1;
        if (rangeFirst == 0)
            rangeFirst = value;
        asked = value;
        justAppended = false;
    }
    void closeRange()
    {
        if (rangeFirst != 0)
            log << QStringLiteral("%1-%2").arg(rangeFirst).arg(asked);
        rangeFirst = 0;
    }
    void note(const QString &event)
    {
        closeRange();
        log << event;
    }
    // The log from the event just before "stop" on.
    QStringList aroundStop() const
    {
        const qsizetype at = log.indexOf(QStringLiteral("stop"));
        return at < 0 ? log : log.mid(std::max<qsizetype>(0, at - 1));
    }
};

struct FakeWindow
{
    Trace &trace;
    int64_t bar = 0;
    int64_t shownPercent = -1;                // like the window's progress text
    std::function<void(FakeWindow &)> onTurn{}; // what pending messages do

    void showPercent(int64_t percent)
    {
        trace.justAppended = false;
        // The window skips a text it already shows; only changes are kept.
        if (percent == shownPercent)
            return;
        shownPercent = percent;
        trace.percents << shown(percent, trace.asked);
        trace.note(QStringLiteral("%1%").arg(percent));
    }
    void append(const int32_t *values, int count)
    {
        trace.appended.append(QList<int32_t>(values, values + count));
        trace.batches << count;
        trace.batchBeforeTurn << false;
        trace.justAppended = true;
    }
    void turn(int64_t position)
    {
        if (trace.justAppended)
            trace.batchBeforeTurn.last() = true;
        trace.justAppended = false;
        trace.heldAtTurns += trace.found - trace.appended.size();
        bar = position;
        trace.turns << position;
        trace.note(QStringLiteral("turn %1").arg(position));
        if (onTurn)
            onTurn(*this);
    }
    int64_t position() const { return bar; }
};

// Time passes only at a reading: advance(r) ms before reading r (counted from 1).
struct FakeClock
{
    Trace &trace;
    std::function<qint64(int)> advance;
    qint64 now = 1000; // made long before the loop, which must restart it
    qint64 started = 0;
    int readings = 0;

    qint64 elapsedMs()
    {
        trace.justAppended = false;
        trace.reads << trace.asked;
        now += advance(++readings);
        return now - started;
    }
    void restart() { started = now; }
};

std::function<qint64(int)> msPerReading(qint64 ms)
{
    return [ms](int) { return ms; };
}

// The slice is over at the given readings and nowhere else.
std::function<qint64(int)> sliceOverAt(const QList<int> &readings)
{
    return [readings](int reading) { return readings.contains(reading) ? listing::kSliceMs : 0; };
}

struct Listing
{
    Trace trace;
    FakeWindow window{trace};
    FakeClock clock{trace, msPerReading(0)};
    int stopFlag = 0;
    Answers answers = Answers::Nothing;
    int32_t stopWhenAsked = 0;

    void run(int32_t n)
    {
        auto isPrime = [this](int32_t value) -> uint8_t {
            trace.ask(value);
            const bool prime = answers == Answers::Everything
                               || (answers == Answers::Reference && byTrialDivision(value));
            trace.found += prime;
            if (value == stopWhenAsked) {
                stopFlag = 1;
                trace.note(QStringLiteral("stop"));
            }
            return prime;
        };
        listing::run(n, isPrime, stopFlag, window, clock);
        trace.closeRange();
    }
};

} // namespace

Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(StopWhere)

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
};

void ListingLoopTests::percentages_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("msPerReading");
    QTest::addColumn<QStringList>("percents");

    QTest::newRow("0: nothing asked, nothing shown") << 0 << qint64(15) << QStringList();
    QTest::newRow("negative: nothing asked, nothing shown") << -5 << qint64(15) << QStringList();
    QTest::newRow("1: only 0%") << 1 << qint64(0) << QStringList({"0%@0"});
    QTest::newRow("2: 0% then 50%") << 2 << qint64(0) << QStringList({"0%@0", "50%@1"});
    QTest::newRow("7: truncated, uneven steps")
        << 7 << qint64(0) << QStringList({"0%@0", "14%@1", "28%@2", "42%@3", "57%@4", "71%@5", "85%@6"});
    QTest::newRow("99: one per number, never 99%") << 99 << qint64(0) << steps(0, 98, 0, 1);
    QTest::newRow("100: never 100%") << 100 << qint64(0) << steps(0, 99, 0, 1);
    QTest::newRow("101: 1% waits for the second number")
        << 101 << qint64(0) << QStringList({"0%@0"}) + steps(1, 99, 2, 1);
    QTest::newRow("1000") << 1000 << qint64(0) << steps(0, 99, 0, 10);
    QTest::newRow("10^6") << 1'000'000 << qint64(0) << steps(0, 99, 0, 10'000);
    QTest::newRow("10^6, a turn at every clock check: each still once")
        << 1'000'000 << qint64(15) << steps(0, 99, 0, 10'000);
    QTest::newRow("999983, a turn at every clock check")
        << 999'983 << qint64(15) << percentChangesByBruteForce(999'983);
}

void ListingLoopTests::percentages()
{
    QFETCH(int, n);
    QFETCH(qint64, msPerReading);
    QFETCH(QStringList, percents);
    Listing l;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.percents, percents);
    QCOMPARE(l.trace.asked, qint64(std::max(n, 0)));
    QVERIFY(!l.trace.outOfOrder);
}

void ListingLoopTests::listedValues_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("msPerReading");

    QTest::newRow("1: nothing") << 1 << qint64(0);
    QTest::newRow("2") << 2 << qint64(0);
    QTest::newRow("100") << 100 << qint64(0);
    QTest::newRow("10^6 without turns") << 1'000'000 << qint64(0);
    QTest::newRow("10^6, a turn at every clock check") << 1'000'000 << qint64(15);
}

void ListingLoopTests::listedValues()
{
    QFETCH(int, n);
    QFETCH(qint64, msPerReading);
    Listing l;
    l.answers = Answers::Reference;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.appended, sievedPrimes(n));
    // The window repaints in a turn: the list must be complete by then.
    QCOMPARE(l.trace.heldAtTurns, qint64(0));
    for (qsizetype b = 0; b < l.trace.batches.size(); ++b) {
        const int size = l.trace.batches.at(b);
        QVERIFY2(size >= 1 && size <= listing::kBatchSize, qPrintable(QString::number(size)));
        // Only a turn cuts a batch short.
        QVERIFY2(size == listing::kBatchSize || l.trace.batchBeforeTurn.at(b),
                 qPrintable(QStringLiteral("batch %1 of %2").arg(b).arg(size)));
    }
}

void ListingLoopTests::batches_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<qint64>("msPerReading");
    QTest::addColumn<QList<int>>("batches");

    const auto all = Answers::Everything;
    const int B = listing::kBatchSize;
    QTest::newRow("kBatchSize numbers: one full batch, no empty one after") << B << all << qint64(0) << QList<int>({B});
    QTest::newRow("one more: a batch of one at the end") << B + 1 << all << qint64(0) << QList<int>({B, 1});
    QTest::newRow("10000 without turns") << 10000 << all << qint64(0) << QList<int>({B, B, 1808});
    QTest::newRow("10000, a turn at every clock check cuts each batch")
        << 10000 << all << qint64(15) << QList<int>(9, 1024) + QList<int>({784});
    QTest::newRow("10000, a turn at every third clock check")
        << 10000 << all << qint64(5) << QList<int>({3072, 3072, 3072, 784});
    QTest::newRow("nothing prime: no empty batch at turns or at the end")
        << 5000 << Answers::Nothing << qint64(15) << QList<int>();
}

void ListingLoopTests::batches()
{
    QFETCH(int, n);
    QFETCH(Answers, answers);
    QFETCH(qint64, msPerReading);
    QFETCH(QList<int>, batches);
    Listing l;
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
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("msPerReading");
    QTest::addColumn<QList<qint64>>("turns");

    QTest::newRow("fewer numbers than a clock check: only the last turn") << 1023 << qint64(15) << QList<qint64>({1023});
    QTest::newRow("last pass on a clock check: its turn, then the last") << 1024 << qint64(15)
                                                                          << QList<qint64>({1024, 1024});
    QTest::newRow("slice over at every check") << 5000 << qint64(15) << QList<qint64>({1024, 2048, 3072, 4096, 5000});
    QTest::newRow("a millisecond short: every second check")
        << 10000 << qint64(14) << QList<qint64>({2048, 4096, 6144, 8192, 10000});
    QTest::newRow("exactly the slice at every third check: the slice restarts at a turn")
        << 10000 << qint64(5) << QList<qint64>({3072, 6144, 9216, 10000});
    QTest::newRow("clock made long before the loop, never reaching the slice: only the last turn")
        << 10000 << qint64(0) << QList<qint64>({10000});
    QTest::newRow("checks not aligned with the percentages")
        << 100000 << qint64(15) << turnAtEveryCheckUpTo(100000) + QList<qint64>({100000});
}

void ListingLoopTests::turns()
{
    QFETCH(int, n);
    QFETCH(qint64, msPerReading);
    QFETCH(QList<qint64>, turns);
    Listing l;
    l.clock.advance = ::msPerReading(msPerReading);

    l.run(n);

    QCOMPARE(l.trace.turns, turns);
    // Reading the clock costs more than a number: once every kClockCheckEvery numbers.
    QCOMPARE(l.trace.reads, turnAtEveryCheckUpTo(n));
}

void ListingLoopTests::stop_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("sliceOver"); // readings at which the slice is over
    QTest::addColumn<StopWhere>("where");
    QTest::addColumn<int>("at");             // the number asked, or the turn, counted from 1
    QTest::addColumn<bool>("resetsBar");     // as the window's Stop: bar to 0, progress text cleared
    QTest::addColumn<QStringList>("events"); // from the event before the stop on

    const int big = 1'000'000; // percentages far apart, out of the way
    const QList<int> none;
    const QList<int> first({1});
    QTest::newRow("flag set before the loop: no number asked")
        << big << none << StopWhere::BeforeLoop << 0 << false << QStringList({"stop", "0%", "turn 1"});
    QTest::newRow("set while asking 1")
        << big << none << StopWhere::InIsPrime << 1 << false << QStringList({"1-1", "stop", "turn 2"});
    QTest::newRow("set while asking, between clock checks")
        << big << none << StopWhere::InIsPrime << 1500 << false << QStringList({"1-1500", "stop", "turn 1501"});
    QTest::newRow("set while asking at a clock check, slice not over")
        << big << none << StopWhere::InIsPrime << 1024 << false << QStringList({"1-1024", "stop", "turn 1025"});
    QTest::newRow("set while asking at a clock check whose turn is due")
        << big << first << StopWhere::InIsPrime << 1024 << false
        << QStringList({"1-1024", "stop", "turn 1024", "turn 1025"});
    QTest::newRow("Stop in a turn, bar reset: 0% again, then one turn")
        << big << first << StopWhere::InTurn << 1 << true << QStringList({"turn 1024", "stop", "0%", "turn 1"});
    QTest::newRow("flag set in a turn, bar left alone")
        << big << first << StopWhere::InTurn << 1 << false << QStringList({"turn 1024", "stop", "turn 1025"});
    QTest::newRow("set while asking the last number: the last turn still taken")
        << 3000 << none << StopWhere::InIsPrime << 3000 << false
        << QStringList({"2971-3000", "stop", "turn 3000"});
    QTest::newRow("set while asking the last number on a due clock check")
        << 2048 << QList<int>({2}) << StopWhere::InIsPrime << 2048 << false
        << QStringList({"2029-2048", "stop", "turn 2048", "turn 2048"});
    QTest::newRow("Stop in the last turn: nothing after it")
        << 3000 << none << StopWhere::InTurn << 1 << true << QStringList({"turn 3000", "stop"});
}

void ListingLoopTests::stop()
{
    QFETCH(int, n);
    QFETCH(QList<int>, sliceOver);
    QFETCH(StopWhere, where);
    QFETCH(int, at);
    QFETCH(bool, resetsBar);
    QFETCH(QStringList, events);
    Listing l;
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
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("sliceOver");
    QTest::addColumn<qint64>("barTo"); // where every turn leaves the bar
    QTest::addColumn<QStringList>("percents");
    QTest::addColumn<QList<qint64>>("turns");

    QTest::newRow("back to 0 at the first check") << 2000 << QList<int>({1}) << qint64(0)
                                                  << steps(0, 51, 0, 20) + steps(0, 48, 1024, 20)
                                                  << QList<qint64>({1024, 976});
    QTest::newRow("back to 500 at the first check") << 2000 << QList<int>({1}) << qint64(500)
                                                    << steps(0, 51, 0, 20) + steps(25, 73, 1024, 20)
                                                    << QList<qint64>({1024, 1476});
    QTest::newRow("back to 0 at two checks: the shifts add up")
        << 3000 << QList<int>({1, 2}) << qint64(0)
        << steps(0, 34, 0, 30) + steps(0, 34, 1024, 30) + steps(0, 31, 2048, 30)
        << QList<qint64>({1024, 1024, 952});
}

void ListingLoopTests::barMovedBehindTheLoop()
{
    QFETCH(int, n);
    QFETCH(QList<int>, sliceOver);
    QFETCH(qint64, barTo);
    QFETCH(QStringList, percents);
    QFETCH(QList<qint64>, turns);
    Listing l;
    l.clock.advance = sliceOverAt(sliceOver);
    l.window.onTurn = [barTo](FakeWindow &window) { window.bar = barTo; };

    l.run(n);

    // Percentages and turns go on from where the bar was left, not from the numbers asked.
    QCOMPARE(l.trace.percents, percents);
    QCOMPARE(l.trace.turns, turns);
    QCOMPARE(l.trace.asked, qint64(n));
}

QTEST_APPLESS_MAIN(ListingLoopTests)

#include "tst_listingloop.moc"
