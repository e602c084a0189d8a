// Prime counts for ranges and for runs of equal spans, through libprimesieve's counting.
#include "counting.h"

#include <primesieve.hpp>

#include <sched.h>

#include <algorithm>
#include <array>
#include <exception>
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
    // An exception must not leave a helper, where it would end the process: each share keeps
    // its failure, and this thread throws the first once every helper is done.
    std::array<std::exception_ptr, kMostThreads> failures;
    const auto countShare = [&](unsigned t) noexcept {
        try {
            countSpans(spans * t / threads, spans * (t + 1) / threads);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(countShare, t);
            } catch (...) {
                // No thread to be had: this one counts that share too.
                countShare(t);
            }
        }
        countShare(0);
    } // joins
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return static_cast<int32_t>(spans);
}

} // namespace kestrilon
