// The listing loop: ISPrime over 1..n in ascending order, with the stop flag read
// before every number and the window system given its turn on a time slice.
#pragma once

#include "kestrilon.h"

#include <QElapsedTimer>

#include <cstdint>

namespace listing {

// Size of the batches in which found primes reach the list.
constexpr int BatchSize = 4096;
// Numbers between two readings of the clock; reading it costs more than a number.
constexpr int ClockCheckEvery = 1024;
// How long the loop keeps the window system waiting at most.
constexpr qint64 SliceMs = 15;

// Smallest position whose truncated percentage of n is above `percent`.
constexpr int64_t nextPercentPosition(int64_t percent, int64_t n)
{
    return ((percent + 1) * n + 99) / 100;
}

// Ui must provide:
//   void showPercent(int64_t percent)      the progress text changed
//   void append(const int32_t *values, int count)
//   void turn(int64_t position)            show the position, handle pending messages
//   int64_t position()                     the bar's position after a turn (Stop resets it)
// Returns normally when the loop has ended, by running out or by the stop flag.
// The last pass's turn is always taken, so a Stop given then is still seen.
template <typename Ui>
void run(int32_t n, ISPrimeFunc isPrime, const int &stopFlag, Ui &ui)
{
    int32_t batch[BatchSize];
    int count = 0;
    int64_t position = 0;
    int64_t percentAt = 0; // position at which the shown percentage changes next
    int clockCountdown = ClockCheckEvery;
    QElapsedTimer slice;
    slice.start();

    auto flush = [&] {
        if (count) {
            ui.append(batch, count);
            count = 0;
        }
    };
    auto turn = [&] {
        flush();
        ui.turn(position);
        position = ui.position();
        percentAt = position; // recompute: a Stop may have moved the bar
        slice.restart();
    };

    for (int64_t i = 1; i <= n; ++i) {
        if (position >= percentAt) {
            const int64_t percent = position * 100 / n;
            ui.showPercent(percent);
            percentAt = nextPercentPosition(percent, n);
        }
        ++position;
        if (stopFlag != 0)
            break;
        if (isPrime(int32_t(i))) {
            batch[count] = int32_t(i);
            if (++count == BatchSize)
                flush();
        }
        if (--clockCountdown == 0) {
            clockCountdown = ClockCheckEvery;
            if (slice.elapsed() >= SliceMs)
                turn();
        }
    }
    turn();
}

} // namespace listing
