// Prime counts for ranges and for runs of equal spans, through libprimesieve's counting.
#include "counting.h"

#include <primesieve.hpp>

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrilon {

namespace {

// Below this many numbers a thread costs more than it saves: starting one takes some tens of
// microseconds, counting a million numbers about a hundred.
constexpr int64_t kNumbersPerThread = int64_t{1} << 20;
constexpr unsigned kMostThreads = 16;

// The cores this process may run on, which a container or taskset may hold below the
// machine's.
unsigned usableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int32_t countIn(int64_t from, int64_t to)
{
    from = std::max<int64_t>(from, 2);
    if (from > to)
        return 0;
    return static_cast<int32_t>(primesieve::count_primes(static_cast<uint64_t>(from), static_cast<uint64_t>(to)));
}

} // namespace

int32_t countPrimes(int32_t from, int32_t to)
{
    return countIn(from, to);
}

int32_t countPrimeSpans(int32_t from, int32_t to, int32_t span, int32_t *counts, int32_t capacity)
{
    if (from > to)
        return 0;
    const int64_t first = from;
    const int64_t last = to;
    const int64_t spans = std::min<int64_t>((last - first) / span + 1, capacity);
    // Each span alone is short enough for libprimesieve to count it on the calling thread.
    const auto countSpans = [&](int64_t begin, int64_t end) {
        for (int64_t k = begin; k < end; ++k) {
            const int64_t start = first + k * span;
            counts[k] = countIn(start, std::min(last, start + span - 1));
        }
    };
    const int64_t numbers = std::min(last - first + 1, spans * span);
    const unsigned cores = usableCores();
    const auto threads = static_cast<unsigned>(
        std::clamp<int64_t>(numbers / kNumbersPerThread, 1, std::min<int64_t>({cores, kMostThreads, spans})));
    if (threads == 1) {
        countSpans(0, spans);
        return static_cast<int32_t>(spans);
    }
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
        const int64_t begin = spans * t / threads;
        const int64_t end = spans * (t + 1) / threads;
        try {
            helpers.emplace_back(countSpans, begin, end);
        } catch (const std::system_error &) {
            // No thread to be had: this one counts that share too.
            countSpans(begin, end);
        }
    }
    countSpans(0, spans / threads);
    helpers.clear(); // joins
    return static_cast<int32_t>(spans);
}

} // namespace kestrilon
