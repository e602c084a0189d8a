// The listing loop: ISPrime over 1..n in ascending order, with the stop flag read
// before every number and the window system given its turn on a time slice.
#pragma once

#include "kestrilon.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>

namespace listing {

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
// IsPrime is ISPrime or anything called like it.
// Returns normally when the loop has ended, by running out or by the stop flag.
// The last pass's turn is always taken, so a Stop given then is still seen.
template <typename IsPrime, typename Ui, typename Clock>
void run(int32_t n, IsPrime isPrime, const int &stopFlag, Ui &ui, Clock &clock)
{
    int32_t batch[kBatchSize + 1];
    int count = 0;
    // The bar's position before pass i is i - 1 + shift; only a Stop moves the
    // bar behind the loop's back, and the shift absorbs that.
    int64_t shift = 0;
    int64_t percentAt = 0; // position at which the shown percentage changes next
    int clockCountdown = kClockCheckEvery;
    // The slice counts from here, not from whenever the clock was made.
    clock.restart();

    auto flush = [&] {
        if (count) {
            ui.append(batch, count);
            count = 0;
        }
    };
    auto turn = [&](int64_t position) {
        flush();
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
        // need nothing but the stop flag, the test and the append.
        const int64_t end = std::min({int64_t(n), percentAt - shift, i + clockCountdown - 1});
        const int64_t first = i;
        for (; i <= end; ++i) {
            if (stopFlag != 0) {
                turn(i + shift);
                return;
            }
            // Branch-free: primes come too irregularly for a branch to be predicted.
            batch[count] = int32_t(i);
            count += isPrime(int32_t(i)) != 0;
            if (count == kBatchSize)
                flush();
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

// The window's call: ISPrime, timed by the steady clock.
template <typename Ui>
void run(int32_t n, ISPrimeFunc isPrime, const int &stopFlag, Ui &ui)
{
    SteadyClock clock;
    run(n, isPrime, stopFlag, ui, clock);
}

} // namespace listing
