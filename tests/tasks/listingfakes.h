// Fakes for the listing loop's tests: a window that records what it is shown, a
// clock that moves only when the test says, and ISPrime, ListPrimes and CountPrimeSpans
// answers that log every number they are asked about.
#pragma once

#include "tasks/primelisting.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace listingfakes {

enum class Answers { Reference, Everything, Nothing };
// Where the loop takes its primes from: ISPrime number by number, ListPrimes, or counts of
// CountPrimeSpans (in the tables' spans of one number, a clock check's worth a call), or one
// count of CountPrimesTo, checked by NthPrime, with the counting path behind it.
enum class Path { EachNumber, Bulk, Counting, Ranked };
// How a CountPrimeSpans breaks its word on one call.
enum class CountLie { None, Refused, NoSpans, MoreSpansThanAsked, FewerSpansThanLeft, Negative, MoreThanTheSpan };
// How CountPrimesTo or NthPrime breaks its word, on every call.
enum class RankLie { None, CountNegative, CountFailed, CountOverHalf, CountOneMore, CountOneLess, LastPlusOne,
                     NextIsLast, NthFailed, NthRefused, AllOneBlockOn };
// How a ListPrimes breaks its word on one call: what it reports or writes past its honest answer.
enum class Lie { None, CountOverBuffer, CountInt32Max, Zeros, FromTwo, Repeated, Descending, BelowFrom, PastTo };

inline bool byTrialDivision(int32_t value)
{
    if (value < 2)
        return false;
    for (int32_t d = 2; int64_t(d) * d <= value; ++d)
        if (value % d == 0)
            return false;
    return true;
}

// "p%@k": percentage p shown after k numbers were asked.
inline QString shown(int64_t percent, int64_t asked)
{
    return QStringLiteral("%1%@%2").arg(percent).arg(asked);
}

// Every change of the truncated percentage over positions 0..n-1, found one position at a
// time, each shown after as many numbers as its position, or after none.
inline QStringList percentChangesByBruteForce(int64_t n, bool askedUpTo = true)
{
    QStringList out;
    int64_t last = -1;
    for (int64_t position = 0; position < n; ++position) {
        const int64_t percent = position * 100 / n;
        if (percent != last)
            out << shown(percent, askedUpTo ? position : 0);
        last = percent;
    }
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
    bool miscounted = false; // a count handed on differs from the primes of its numbers
    qint64 heldAtTurns = 0; // found yet not appended when a turn came

    int64_t rangeFirst = 0;
    int64_t longestCall = 0; // numbers in the longest range handed to ListPrimes or CountPrimeSpans
    qint64 counted = 0;      // primes the window was told of only by their count
    qint64 ranked = -1;      // primes the window was told of by one count by formula; -1: none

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
    // The real engine's counts, which the window takes without their primes.
    void appendCounted(int64_t, int64_t count) { trace.counted += count; }
    void appendRanked(int64_t, int64_t count) { trace.ranked = count; }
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

inline std::function<qint64(int)> msPerReading(qint64 ms)
{
    return [ms](int) { return ms; };
}

// The slice is over at the given readings and nowhere else.
inline std::function<qint64(int)> sliceOverAt(const QList<int> &readings)
{
    return [readings](int reading) { return readings.contains(reading) ? orvanta::listing::kSliceMs : 0; };
}

struct Listing
{
    Trace trace;
    FakeWindow window{trace};
    FakeClock clock{trace, msPerReading(0)};
    int stopFlag = 0;
    Answers answers = Answers::Nothing;
    int32_t stopWhenAsked = 0;
    Path path = Path::EachNumber;
    int refusedCall = 0; // the ListPrimes call, counted from 1, that refuses its range
    Lie lie = Lie::None;
    int lyingCall = 0;   // the ListPrimes call, counted from 1, that lies
    int listCalls = 0;   // ListPrimes calls made
    CountLie countLie = CountLie::None;
    int countCalls = 0;  // CountPrimeSpans calls made, the lying one counted from 1 as lyingCall
    RankLie rankLie = RankLie::None;
    int rankCalls = 0;   // CountPrimesTo and NthPrime calls made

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
        // Asks every number of the range in turn, as a library walking its sieve would.
        auto listPrimes = [&](int32_t from, int32_t to, int32_t *out, int32_t capacity) -> int32_t {
            trace.longestCall = std::max(trace.longestCall, int64_t(to) - from + 1);
            if (++listCalls == refusedCall)
                return KESTRILON_BAD_ARGUMENT;
            int32_t written = 0;
            for (int64_t v = lie == Lie::FromTwo && listCalls == lyingCall ? 2 : from; v <= to && written < capacity; ++v) {
                if (isPrime(int32_t(v)))
                    out[written++] = int32_t(v);
            }
            return listCalls == lyingCall ? broken(from, to, out, capacity, written) : written;
        };
        // Counts by the fake's own answers without asking: the numbers are asked as the
        // window is handed their count, so the log shows what reaches the window, in order.
        auto countSpans = [&](int32_t from, int32_t to, int32_t span, int32_t *counts, int32_t capacity) -> int32_t {
            int32_t got = 0;
            for (int64_t start = from; start <= to && got < capacity; start += span, ++got) {
                counts[got] = 0;
                for (int64_t v = start; v <= std::min<int64_t>(to, start + span - 1); ++v)
                    counts[got] += answers == Answers::Everything || (answers == Answers::Reference && byTrialDivision(int32_t(v)));
            }
            trace.longestCall = std::max(trace.longestCall, std::min(int64_t(to) - from + 1, int64_t(got) * span));
            return ++countCalls == lyingCall ? brokenCount(counts, capacity, got) : got;
        };
        struct CountedWindow
        {
            Listing &l;
            decltype(isPrime) &ask;
            int64_t handed = 0;
            void showPercent(int64_t percent) { l.window.showPercent(percent); }
            void append(const int32_t *values, int count) { l.window.append(values, count); }
            void appendCounted(int64_t last, int64_t count)
            {
                QList<int32_t> primes;
                for (int64_t v = handed + 1; v <= last; ++v) {
                    if (ask(int32_t(v)))
                        primes << int32_t(v);
                }
                handed = last;
                l.trace.miscounted |= primes.size() != count;
                l.trace.appended += primes;
            }
            void appendRanked(int64_t, int64_t count) { l.trace.ranked = count; }
            void turn(int64_t position) { l.window.turn(position); }
            int64_t position() const { return l.window.position(); }
        };
        CountedWindow counted{*this, isPrime};
        auto counting = [&] {
            const orvanta::listing::Reached at = orvanta::listing::runCounting(
                n, countSpans, stopFlag, counted, clock, 1, orvanta::listing::kClockCheckEvery);
            if (at.next <= n) {
                using Bulk = orvanta::listing::InBulk<decltype(listPrimes), decltype(isPrime)>;
                orvanta::listing::runFrom(n, Bulk{listPrimes, isPrime}, stopFlag, counted, clock, at);
            }
        };
        // Answer from the fake's own primes, without asking: no number is logged as asked.
        auto countTo = [&](int32_t to) -> int32_t {
            ++rankCalls;
            int32_t count = 0;
            for (int32_t v = 2; v <= to; ++v)
                count += primeHere(v);
            return brokenRankCount(to, count);
        };
        auto nthPrime = [&](int32_t rank) -> int32_t {
            ++rankCalls;
            return brokenRank(rank);
        };
        auto primeOrNot = [&](int32_t value) -> uint8_t { return primeHere(value); };
        if (path == Path::Ranked) {
            if (orvanta::listing::runRanked(n, countTo, nthPrime, primeOrNot, stopFlag, counted, clock).next <= n)
                counting();
        } else if (path == Path::Counting) {
            counting();
        } else if (path == Path::Bulk)
            orvanta::listing::runInBulk(n, listPrimes, isPrime, stopFlag, window, clock);
        else
            orvanta::listing::run(n, isPrime, stopFlag, window, clock);
        trace.closeRange();
    }

    bool primeHere(int32_t value) const
    {
        return answers == Answers::Everything || (answers == Answers::Reference && byTrialDivision(value));
    }
    int32_t honestRank(int32_t rank) const
    {
        int32_t seen = 0;
        for (int64_t v = 1; v <= INT32_MAX && rank >= 1; ++v) {
            if (primeHere(int32_t(v)) && ++seen == rank)
                return int32_t(v);
        }
        return KESTRILON_NO_PRIME;
    }
    int32_t brokenRankCount(int32_t n, int32_t count) const
    {
        switch (rankLie) {
        case RankLie::CountNegative: return -1;
        case RankLie::CountFailed: return KESTRILON_FAILED;
        case RankLie::CountOverHalf: return n / 2 + 2;
        case RankLie::CountOneMore: return count + 1;
        case RankLie::CountOneLess: return count - 1;
        default: return count;
        }
    }
    int32_t brokenRank(int32_t rank) const
    {
        switch (rankLie) {
        case RankLie::LastPlusOne: return honestRank(rank) + 1;
        case RankLie::NextIsLast: return honestRank(rank - 1);
        case RankLie::NthFailed: return KESTRILON_FAILED;
        case RankLie::NthRefused: return KESTRILON_NO_PRIME;
        case RankLie::AllOneBlockOn: return honestRank(rank + 4096);
        default: return honestRank(rank);
        }
    }

    // The lie told over an honest answer of `got` counts.
    int32_t brokenCount(int32_t *counts, int32_t capacity, int32_t got) const
    {
        switch (countLie) {
        case CountLie::None: return got;
        case CountLie::Refused: return KESTRILON_BAD_ARGUMENT;
        case CountLie::NoSpans: return 0;
        case CountLie::MoreSpansThanAsked: return capacity + 1;
        case CountLie::FewerSpansThanLeft: return got - 1;
        case CountLie::Negative: counts[got - 1] = -1; return got;
        case CountLie::MoreThanTheSpan: counts[0] = 2; return got;
        }
        return got;
    }

    // The lie told over an honest answer of `written` primes; the buffer holds at least two.
    int32_t broken(int32_t from, int32_t to, int32_t *out, int32_t capacity, int32_t written) const
    {
        switch (lie) {
        case Lie::None:
        case Lie::FromTwo: return written;
        case Lie::CountOverBuffer: return capacity + 1;
        case Lie::CountInt32Max: return INT32_MAX;
        case Lie::Zeros: std::fill(out, out + capacity, 0); return capacity;
        case Lie::Repeated: out[1] = out[0]; return std::max(written, 2);
        case Lie::Descending: std::swap(out[0], out[1]); return std::max(written, 2);
        case Lie::BelowFrom: out[0] = from - 1; return std::max(written, 1);
        case Lie::PastTo: out[written] = to + 1; return written + 1;
        }
        return written;
    }
};

} // namespace listingfakes
