// The listing loop: the primes of 1..n in ascending order, from ListPrimes a
// chunk at a time or from ISPrime number by number, with the stop flag read
// before every chunk or number and the window system given its turn on a time slice.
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

// Ui must provide:
//   void showPercent(int64_t percent)      the percentage to show; after a turn it comes again
//   void append(const int32_t *values, int count)
//   void turn(int64_t position)            show the position, handle pending messages
//   int64_t position()                     the bar's position after a turn (Stop resets it)
// Clock must provide:
//   qint64 elapsedMs()                     milliseconds since the last restart
//   void restart()                         the loop restarts it when it starts and after each turn
// Source is EachNumber or InBulk.
// Returns normally when the loop has ended, by running out or by the stop flag.
// The last pass's turn is always taken, so a Stop given then is still seen.
template <typename Source, typename Ui, typename Clock>
void runFrom(int32_t n, Source source, const int &stopFlag, Ui &ui, Clock &clock)
{
    Batch<Ui> batch(ui);
    // The bar's position before pass i is i - 1 + shift; only a Stop moves the
    // bar behind the loop's back, and the shift absorbs that.
    int64_t shift = 0;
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

    int64_t i = 1;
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

// The window's call: ListPrimes where the engine has it, else ISPrime, timed by the steady clock.
template <typename Ui>
void run(int32_t n, const PrimeEngine &engine, const int &stopFlag, Ui &ui)
{
    SteadyClock clock;
    if (engine.listPrimes)
        runInBulk(n, engine.listPrimes, engine.isPrime, stopFlag, ui, clock);
    else
        run(n, engine.isPrime, stopFlag, ui, clock);
}

} // namespace orvanta::listing
