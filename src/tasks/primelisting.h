// The listing loop: the primes of 1..n in ascending order, counted at once by CountPrimesTo,
// or by CountPrimeSpans a run of spans at a time, or listed by ListPrimes a chunk at a time or
// by ISPrime number by number, with the stop flag read before every call and the window system given its turn on
// a time slice.
#pragma once

#include "kestrilon.h"
#include "tasks/engine.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>

namespace orvanta::listing {

// Size of the batches in which found primes reach the list.
constexpr int kBatchSize = 4096;
// Numbers between two readings of the clock; reading it costs more than a number.
constexpr int kClockCheckEvery = 1024;
// How long the loop keeps the window system waiting at most.
constexpr qint64 kSliceMs = 15;
// Numbers a count covers: near 10^9 some 200,000 primes, which a list finds again from the
// span's start in well under a millisecond a million numbers at a time.
constexpr int32_t kCountSpan = int32_t{1} << 22;
// Spans counted in one call, between two readings of the clock: enough to share among the
// library's threads evenly, few enough to count in about a slice on one core.
constexpr int32_t kSpansPerCall = 32;

// Smallest position whose truncated percentage of n is above `percent`.
constexpr int64_t nextPercentPosition(int64_t percent, int64_t n)
{
    return ((percent + 1) * n + 99) / 100;
}

// Found primes on their way to the list.
template <typename Ui>
struct Batch
{
    explicit Batch(Ui &window) : ui(window) {}

    Ui &ui;
    int count = 0;
    int32_t values[kBatchSize + 1]; // room for one more: the per-number store is unconditional

    void flush()
    {
        if (count) {
            ui.append(values, count);
            count = 0;
        }
    }
};

// One ISPrime call per number, the stop flag read before each.
template <typename IsPrime>
struct EachNumber
{
    IsPrime isPrime;

    // The first number of first..last not looked at: last + 1 unless stopped.
    template <typename Ui>
    int64_t scan(int64_t first, int64_t last, const int &stopFlag, Batch<Ui> &batch)
    {
        int count = batch.count; // a local stays in a register across the calls
        int64_t i = first;
        for (; i <= last; ++i) {
            if (stopFlag != 0)
                break;
            // Branch-free: primes come too irregularly for a branch to be predicted.
            batch.values[count] = int32_t(i);
            count += isPrime(int32_t(i)) != 0;
            if (count == kBatchSize) {
                batch.count = count;
                batch.flush();
                count = 0;
            }
        }
        batch.count = count;
        return i;
    }
};

// Whether `count` values ListPrimes wrote for from..to into a buffer of `capacity` can be
// its answer: a count the buffer holds, strictly ascending values within the range. A full
// buffer then ends at or past `from`, so the next call starts further on. One pass over
// values the loop has just written, kept free of branches so that it costs next to nothing.
inline bool keepsItsWord(const int32_t *values, int32_t count, int32_t capacity, int32_t from, int32_t to)
{
    if (count < 0 || count > capacity)
        return false;
    if (count == 0)
        return true;
    // An int, not a bool, so that the compiler compares four values at a time.
    int32_t descends = 0;
    for (int32_t k = 1; k < count; ++k)
        descends |= int32_t(values[k] <= values[k - 1]);
    return descends == 0 && values[0] >= from && values[count - 1] <= to;
}

// ListPrimes straight into the batch, the stop flag read before each call. A library that
// refuses a chunk (a negative count, its contract for arguments it rejects) leaves that chunk
// to ISPrime; one whose answer cannot be true is not asked again in this listing.
template <typename ListPrimes, typename IsPrime>
struct InBulk
{
    ListPrimes listPrimes;
    IsPrime isPrime;
    bool trusted = true;

    template <typename Ui>
    int64_t scan(int64_t first, int64_t last, const int &stopFlag, Batch<Ui> &batch)
    {
        int64_t from = first;
        while (trusted) {
            if (from > last)
                return last + 1;
            if (stopFlag != 0)
                return from;
            const int room = kBatchSize - batch.count;
            int32_t *out = batch.values + batch.count;
            const int32_t got = listPrimes(int32_t(from), int32_t(last), out, room);
            if (got < 0)
                break;
            if (!keepsItsWord(out, got, room, int32_t(from), int32_t(last))) {
                trusted = false;
                break;
            }
            batch.count += got;
            if (got < room)
                return last + 1;
            // A full batch may have cut the range short: go on after its last prime.
            from = int64_t(batch.values[kBatchSize - 1]) + 1;
            batch.flush();
        }
        return EachNumber<IsPrime>{isPrime}.scan(from, last, stopFlag, batch);
    }
};

// The loop's default clock: steady, started when made.
class SteadyClock
{
public:
    SteadyClock() { m_timer.start(); }
    qint64 elapsedMs() const { return m_timer.elapsed(); }
    void restart() { m_timer.start(); }

private:
    QElapsedTimer m_timer;
};

// Where a loop has got to: the next number to look at, and the bar's position less that
// number's pass (only a Stop moves the bar behind the loop's back, and the shift absorbs it).
struct Reached
{
    int64_t next = 1;
    int64_t shift = 0;
};

// Ui must provide:
//   void showPercent(int64_t percent)      the percentage to show; after a turn it comes again
//   void append(const int32_t *values, int count)
//   void turn(int64_t position)            show the position, handle pending messages
//   int64_t position()                     the bar's position after a turn (Stop resets it)
// Clock must provide:
//   qint64 elapsedMs()                     milliseconds since the last restart
//   void restart()                         the loop restarts it when it starts and after each turn
// Source is EachNumber or InBulk; `from` is where a loop before this one stopped.
// Returns normally when the loop has ended, by running out or by the stop flag.
// The last pass's turn is always taken, so a Stop given then is still seen.
template <typename Source, typename Ui, typename Clock>
void runFrom(int32_t n, Source source, const int &stopFlag, Ui &ui, Clock &clock, Reached from = {})
{
    Batch<Ui> batch(ui);
    // The bar's position before pass i is i - 1 + shift.
    int64_t shift = from.shift;
    int64_t percentAt = 0; // position at which the shown percentage changes next
    int clockCountdown = kClockCheckEvery;
    // The slice counts from here, not from whenever the clock was made.
    clock.restart();

    auto turn = [&](int64_t position) {
        batch.flush();
        ui.turn(position);
        shift += ui.position() - position;
        percentAt = ui.position(); // recompute at the next pass
        clock.restart();
    };

    int64_t i = from.next;
    while (i <= n) {
        const int64_t position = i - 1 + shift;
        if (position >= percentAt) {
            const int64_t percent = position * 100 / n;
            ui.showPercent(percent);
            percentAt = nextPercentPosition(percent, n);
        }
        // Passes up to the next change of percentage or reading of the clock
        // need nothing but the stop flag, the test and the append: one chunk.
        const int64_t end = std::min({int64_t(n), percentAt - shift, i + clockCountdown - 1});
        const int64_t first = i;
        i = source.scan(first, end, stopFlag, batch);
        if (i <= end) {
            turn(i + shift);
            return;
        }
        clockCountdown -= int(i - first);
        if (clockCountdown == 0) {
            clockCountdown = kClockCheckEvery;
            if (clock.elapsedMs() >= kSliceMs)
                turn(i - 1 + shift);
        }
    }
    turn(n + shift);
}

// Whether the counts CountPrimeSpans returned for `spans` spans from `from` can be its answer:
// as many counts as were asked or as the range holds, none above the numbers of its span.
inline bool countsCanBeTrue(const int32_t *counts, int32_t got, int32_t spans, int64_t from, int64_t last,
                            int32_t span)
{
    if (got < 1 || got > spans)
        return false;
    if (got < spans && from + int64_t(got) * span <= last)
        return false;
    for (int32_t k = 0; k < got; ++k) {
        const int64_t start = from + int64_t(k) * span;
        if (counts[k] < 0 || counts[k] > std::min<int64_t>(span, last - start + 1))
            return false;
    }
    return true;
}

// The counting loop: CountPrimeSpans over kSpansPerCall spans at a time, the stop flag read
// before each call and the clock after each full one; each span's percentages are shown
// before its count is handed on, so the window sees what the other loops show it, at span
// ends. Ui must also provide
//   void appendCounted(int64_t last, int64_t count)   the numbers up to last hold count more primes
// Returns where it got to when the library's counts cannot be true, next > n otherwise.
template <typename CountSpans, typename Ui, typename Clock>
Reached runCounting(int32_t n, CountSpans countSpans, const int &stopFlag, Ui &ui, Clock &clock,
                    int32_t span = kCountSpan, int32_t spansPerCall = kSpansPerCall)
{
    Reached at;
    int64_t percentAt = 0;
    int32_t counts[kClockCheckEvery];
    spansPerCall = std::min(spansPerCall, kClockCheckEvery);
    clock.restart();

    auto turn = [&](int64_t position) {
        ui.turn(position);
        at.shift += ui.position() - position;
        percentAt = ui.position();
        clock.restart();
    };
    // Every percentage whose position lies in the passes of first..last, in order.
    auto showPercents = [&](int64_t first, int64_t last) {
        for (;;) {
            const int64_t position = std::max(percentAt, first - 1 + at.shift);
            if (position > last - 1 + at.shift)
                return;
            const int64_t percent = position * 100 / n;
            ui.showPercent(percent);
            percentAt = nextPercentPosition(percent, n);
        }
    };

    while (at.next <= n) {
        showPercents(at.next, at.next);
        if (stopFlag != 0) {
            turn(at.next + at.shift);
            at.next = int64_t(n) + 1;
            return at;
        }
        const int32_t got = countSpans(int32_t(at.next), n, span, counts, spansPerCall);
        if (!countsCanBeTrue(counts, got, spansPerCall, at.next, n, span))
            return at;
        for (int32_t k = 0; k < got; ++k) {
            const int64_t last = std::min<int64_t>(n, at.next + span - 1);
            showPercents(at.next, last);
            ui.appendCounted(last, counts[k]);
            at.next = last + 1;
        }
        if (got == spansPerCall && clock.elapsedMs() >= kSliceMs)
            turn(at.next - 1 + at.shift);
    }
    turn(n + at.shift);
    return at;
}

// Whether `count`, CountPrimesTo's answer for n >= 1, can be the primes of 1..n: no more than
// the odd numbers and 2, the count-th prime NthPrime names a prime at or below n and the next
// one a prime above it. Two ranks near n cost about a millisecond, a trifle beside showing rows
// for a count that cannot be true.
template <typename NthPrime, typename IsPrime>
bool rankedCountCanBeTrue(int32_t n, int32_t count, NthPrime nthPrime, IsPrime isPrime)
{
    if (count < 0 || count > n / 2 + 1)
        return false;
    if (count > 0) {
        const int32_t last = nthPrime(count);
        if (last < 2 || last > n || isPrime(last) == 0)
            return false;
    }
    if (count == KESTRILON_PRIMES_IN_INT32)
        return n == INT32_MAX;
    const int32_t next = nthPrime(count + 1);
    return next > n && isPrime(next) != 0;
}

// The listing by formula: CountPrimesTo counts 1..n at once and the rows are found by their
// ranks when read (see PrimeRange). The window is shown what the other loops show it: every
// percentage in order, the stop flag read before the count, the count's rows, the last turn.
// Ui must also provide
//   void appendRanked(int64_t last, int64_t count)   the numbers up to last hold count primes
// Returns where it got to when the count cannot be true, next > n otherwise.
template <typename CountTo, typename NthPrime, typename IsPrime, typename Ui, typename Clock>
Reached runRanked(int32_t n, CountTo countTo, NthPrime nthPrime, IsPrime isPrime, const int &stopFlag, Ui &ui,
                  Clock &clock)
{
    Reached at;
    clock.restart();
    if (n < 1) {
        ui.turn(n);
        at.next = 1;
        return at;
    }
    ui.showPercent(0);
    if (stopFlag != 0) {
        ui.turn(1);
        at.shift = ui.position() - 1;
        at.next = int64_t(n) + 1;
        return at;
    }
    const int32_t count = countTo(n);
    if (!rankedCountCanBeTrue(n, count, nthPrime, isPrime))
        return at;
    // The percentages of positions 1..n-1, each once, as the passes would reach them.
    for (int64_t position = nextPercentPosition(0, n); position < n;) {
        const int64_t percent = position * 100 / n;
        ui.showPercent(percent);
        position = nextPercentPosition(percent, n);
    }
    ui.appendRanked(n, count);
    ui.turn(n);
    at.shift = ui.position() - n;
    at.next = int64_t(n) + 1;
    return at;
}

// IsPrime is ISPrime or anything called like it.
template <typename IsPrime, typename Ui, typename Clock>
void run(int32_t n, IsPrime isPrime, const int &stopFlag, Ui &ui, Clock &clock)
{
    runFrom(n, EachNumber<IsPrime>{isPrime}, stopFlag, ui, clock);
}

// ListPrimes is ListPrimes or anything called like it; IsPrime takes over a chunk it refuses.
template <typename ListPrimes, typename IsPrime, typename Ui, typename Clock>
void runInBulk(int32_t n, ListPrimes listPrimes, IsPrime isPrime, const int &stopFlag, Ui &ui, Clock &clock)
{
    runFrom(n, InBulk<ListPrimes, IsPrime>{listPrimes, isPrime}, stopFlag, ui, clock);
}

// The primes of from..to in ascending order, at most `capacity` of them, asked of the engine
// as the loop asks it: ListPrimes where it has it, else, or where it refuses or its answer
// cannot be true, ISPrime number by number. A list reads a listing's primes again through this.
inline int listRange(const PrimeEngine &engine, int32_t from, int32_t to, int32_t *out, int capacity)
{
    if (capacity <= 0)
        return 0;
    if (engine.listPrimes) {
        const int32_t got = engine.listPrimes(from, to, out, capacity);
        if (keepsItsWord(out, got, capacity, from, to))
            return got;
    }
    int count = 0;
    for (int64_t i = from; i <= to && count < capacity; ++i) {
        if (engine.isPrime(int32_t(i)) != 0)
            out[count++] = int32_t(i);
    }
    return count;
}

// The window's call: CountPrimesTo, NthPrime and ListPrimes where the engine has them, else
// CountPrimeSpans and ListPrimes, else ListPrimes or ISPrime, timed by the steady clock. A count
// that cannot be true leaves the listing to counting spans; counts of spans that cannot be
// true leave the rest to listing.
template <typename Ui>
void run(int32_t n, const PrimeEngine &engine, const int &stopFlag, Ui &ui)
{
    SteadyClock clock;
    if (engine.countPrimesTo && engine.nthPrime && engine.listPrimes) {
        if (runRanked(n, engine.countPrimesTo, engine.nthPrime, engine.isPrime, stopFlag, ui, clock).next > n)
            return;
    }
    if (engine.countPrimeSpans && engine.listPrimes) {
        const Reached at = runCounting(n, engine.countPrimeSpans, stopFlag, ui, clock);
        if (at.next <= n)
            runFrom(n, InBulk<ListPrimesFunc, ISPrimeFunc>{engine.listPrimes, engine.isPrime}, stopFlag, ui, clock, at);
    } else if (engine.listPrimes)
        runInBulk(n, engine.listPrimes, engine.isPrime, stopFlag, ui, clock);
    else
        run(n, engine.isPrime, stopFlag, ui, clock);
}

} // namespace orvanta::listing
