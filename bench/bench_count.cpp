// engine_bench count: CountPrimes over 1..N in one call, CountPrimeSpans over 1..N in one call
// and in a listing's hundred pieces (one a percent), and CountPrimesTo(N) and NthPrime by
// formula, through symbols resolved at run time, each round beside `primesieve N -c` (Debian
// package primesieve), rounds alternating.
//   engine_bench count [--upto N] [--span S] [--repeat R]
#include "engine_loader.h"
#include "kestrilon.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Uses the steady clock, which a change of the system time cannot move. fn hands results back
// through what it captures; for a shell command the time includes starting the process and waiting
// for it.
template <typename Fn>
double wallSeconds(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Returns 0 only when all four ways of counting agree, so the run is a check as well as a timing.
int runCountBench(int argc, char **argv)
{
    int32_t upTo = 999999999;
    int32_t span = 1 << 20;
    int repeat = 5;
    // Arguments are read as name and value pairs: an unknown pair is passed over, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--upto"))
            upTo = int32_t(std::strtol(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--span"))
            span = int32_t(std::strtol(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::atoi(argv[i + 1]);
    }
    // Symbols are resolved before the rounds, so that loading the library is not timed.
    const auto countPrimes = bench::loadSymbol<CountPrimesFunc>("Kestrilon.dll", "CountPrimes");
    const auto countSpans = bench::loadSymbol<CountPrimeSpansFunc>("Kestrilon.dll", "CountPrimeSpans");
    if (!countPrimes || !countSpans) {
        std::printf("Kestrilon.dll has no counting exports\n");
        return 1;
    }
    const auto countTo = bench::loadSymbol<CountPrimesToFunc>("Kestrilon.dll", "CountPrimesTo");
    const auto nthPrime = bench::loadSymbol<NthPrimeFunc>("Kestrilon.dll", "NthPrime");
    const bool primesieve = std::system("command -v primesieve > /dev/null 2>&1") == 0;
    const std::string command = "primesieve " + std::to_string(upTo) + " -c > /dev/null";
    // One slot per span, with room for a partial last one: 999999999 / 1048576 gives 953 whole
    // spans, 954 are needed, and 955 are reserved. The span must be positive.
    std::vector<int32_t> counts(size_t(upTo / span) + 2);
    // Larger than any real time, so the first round always replaces it.
    double bestWhole = 1e300, bestSpans = 1e300, bestPieces = 1e300, bestCli = 1e300;
    double bestFormula = 1e300, bestLast = 1e300, rankSum = 0, rankWorst = 0;
    int64_t whole = 0, spans = 0, pieces = 0, formula = 0;
    int ranks = 0;
    // A fixed seed makes runs with the same limit and number of rounds ask for the same ranks.
    std::mt19937 random(20270105);
    for (int round = 1; round <= repeat; ++round) {
        if (primesieve)
            bestCli = std::min(bestCli, wallSeconds([&] { (void)std::system(command.c_str()); }));
        bestWhole = std::min(bestWhole, wallSeconds([&] { whole = countPrimes(1, upTo); }));
        // Adding up the counts is part of the time. The sum restarts at zero in each round, or the
        // final comparison would fail from the second round on.
        bestSpans = std::min(bestSpans, wallSeconds([&] {
            const int32_t n = countSpans(1, upTo, span, counts.data(), int32_t(counts.size()));
            spans = 0;
            for (int32_t k = 0; k < n; ++k)
                spans += counts[size_t(k)];
        }));
        // Must come before the NthPrime timings, which take this count as the highest rank: for
        // the default limit, 50847534.
        bestFormula = std::min(bestFormula, wallSeconds([&] { formula = countTo(upTo); }));
        bestLast = std::min(bestLast, wallSeconds([&] { (void)nthPrime(int32_t(std::max<int64_t>(1, formula))); }));
        // A block's first prime, as a jump to a random row asks for it.
        std::uniform_int_distribution<int32_t> rank(1, int32_t(std::max<int64_t>(1, formula)));
        // The ranks differ in cost, so these calls are kept as a mean and a worst case over all
        // rounds, not as a best.
        for (int k = 0; k < 200; ++k, ++ranks) {
            // Drawn outside the timed call.
            const int32_t r = rank(random);
            const double seconds = wallSeconds([&] { (void)nthPrime(r); });
            rankSum += seconds;
            rankWorst = std::max(rankWorst, seconds);
        }
        // As a listing asks: a percent of the numbers at a time, each piece whole spans.
        bestPieces = std::min(bestPieces, wallSeconds([&] {
            pieces = 0;
            // A percent rounded up to whole spans: 9999999 numbers need 10 spans of 1048576, so a
            // piece is 10485760 long. For small limits the quotient is 0, and the lower bound of
            // one span keeps the loop moving.
            const int64_t per = std::max<int64_t>(1, (int64_t(upTo) / 100 + span - 1) / span) * span;
            // Counts in 64 bits, since the step past a limit near the top of int32_t would
            // overflow.
            for (int64_t from = 1; from <= upTo; from += per) {
                const int32_t to = int32_t(std::min<int64_t>(upTo, from + per - 1));
                const int32_t n = countSpans(int32_t(from), to, span, counts.data(), int32_t(counts.size()));
                // Added up before the next piece overwrites the same buffer.
                for (int32_t k = 0; k < n; ++k)
                    pieces += counts[size_t(k)];
            }
        }));
    }
    std::printf("CountPrimes 1..%d: %lld primes, best %.1f ms\n", upTo, static_cast<long long>(whole), bestWhole * 1e3);
    std::printf("CountPrimeSpans 1..%d, spans of %d, one call: %lld primes, best %.1f ms\n", upTo, span,
                static_cast<long long>(spans), bestSpans * 1e3);
    std::printf("CountPrimeSpans in pieces of a percent: %lld primes, best %.1f ms\n", static_cast<long long>(pieces),
                bestPieces * 1e3);
    std::printf("CountPrimesTo(%d): %lld primes, best %.3f ms; NthPrime of the last: best %.3f ms\n", upTo,
                static_cast<long long>(formula), bestFormula * 1e3, bestLast * 1e3);
    std::printf("NthPrime of %d random ranks: mean %.3f ms, worst %.3f ms\n", ranks, rankSum / ranks * 1e3,
                rankWorst * 1e3);
    if (primesieve) {
        std::printf("%s: best %.1f ms\n", command.c_str(), bestCli * 1e3);
        // Below 1 means faster than primesieve, whose time includes starting its process.
        std::printf("ratio to primesieve -c: CountPrimes %.2f, spans %.2f, pieces %.2f\n", bestWhole / bestCli,
                    bestSpans / bestCli, bestPieces / bestCli);
    } else {
        std::printf("primesieve CLI not on PATH: no comparison\n");
    }
    return whole == spans && spans == pieces && pieces == formula ? 0 : 1;
}
