// FindFactors timings: random 32-bit values and 62-bit semiprimes, with GNU
// `factor` timed on the same semiprimes for comparison.
//
// Options after the bench name: --randoms N, --semiprimes N, --repeat N, --seed S.
#include <sys/resource.h>

#include "engine_loader.h"
#include "murabeth.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per call: wall clock, and CPU time, which a busy machine disturbs less.
struct Timing {
    // The huge start value loses to any measured time, so the first pass fills both fields without
    // a special case.
    double wallUs = 1e300;
    double cpuUs = 1e300;

    // The two minima are taken apart and may come from different passes: (5, 4) followed by (6, 3)
    // leaves wall 5 and CPU 3.
    void keepBest(double wall, double cpu)
    {
        wallUs = std::min(wallUs, wall);
        cpuUs = std::min(cpuUs, cpu);
    }
};

// Counts the CPU time of every thread of this process, so work an engine moved to another thread
// would still show.
double processCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The kernel adds a child to these totals only once it has ended and been waited for. The
// difference around a call is therefore complete only because std::system waits for its shell.
double childrenCpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto us = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

struct Options {
    long randoms = 200000;
    long semiprimes = 2000;
    int repeat = 3;
    std::uint64_t seed = 20240611;
};

Options parseOptions(int argc, char **argv)
{
    Options options;
    // Options are read as name and value pairs, so a name in last place, with no value after it,
    // is ignored. argv[0] is the bench name and is skipped.
    for (int i = 1; i + 1 < argc; ++i) {
        const char *name = argv[i];
        const char *value = argv[i + 1];
        if (!std::strcmp(name, "--randoms")) options.randoms = std::atol(value);
        else if (!std::strcmp(name, "--semiprimes")) options.semiprimes = std::atol(value);
        else if (!std::strcmp(name, "--repeat")) options.repeat = std::max(1, std::atoi(value));
        else if (!std::strcmp(name, "--seed")) options.seed = std::strtoull(value, nullptr, 10);
        else continue;
        // Reached only after a known name, to step over its value. An unknown word moves on by one
        // place, so in "--no-pin --seed 5" the seed is still found.
        ++i;
    }
    return options;
}

// Primality by trial division over the primes up to 46341 (> sqrt(2^31)),
// independent of the library under test.
class SmallSieve {
public:
    SmallSieve()
    {
        std::vector<bool> composite(m_limit + 1);
        for (std::uint32_t i = 2; i <= m_limit; ++i) {
            if (composite[i]) continue;
            m_primes.push_back(i);
            // Crossing out starts at the square because a smaller multiple of i also has a smaller
            // prime factor, which has already crossed it out.
            for (std::uint64_t j = std::uint64_t(i) * i; j <= m_limit; j += i) composite[j] = true;
        }
    }
    bool isPrime(std::uint32_t n) const
    {
        if (n < 2) return false;
        for (std::uint32_t p : m_primes) {
            // A composite n has a prime factor no greater than its square root, so none is left to
            // find once p * p passes n. For 35, 2 and 3 fail and 5 divides; for 37, the loop stops
            // at 7 since 49 > 37.
            if (std::uint64_t(p) * p > n) return true;
            if (n % p == 0) return false;
        }
        // Reached when the list runs out before p * p exceeds n. The last prime in it is 46337,
        // whose square is 2147117569, so the largest 31-bit values end here and are prime. This
        // holds only for n below 2^31.
        return true;
    }

private:
    std::uint32_t m_limit = 46341;
    std::vector<std::uint32_t> m_primes;
};

// Best of `repeat` passes over all values.
Timing timeFindFactors(FindFactorsFunc findFactors, const std::vector<std::int64_t> &values, int repeat,
                       std::uint64_t &checksum)
{
    Timing best;
    // One array variable serves all calls and is released once at the end, so the time per call
    // includes what FindFactors does with the previous result.
    int32_t *factors = nullptr;
    const double count = double(values.size());
    for (int r = 0; r < repeat; ++r) {
        const auto start = Clock::now();
        const double cpuStart = processCpuUs();
        for (std::int64_t v : values) {
            findFactors(v, &factors);
            // Summing the lengths gives a figure that can be compared between runs with equal
            // options. If each of 2000 semiprimes yields two factors, one pass adds 4000.
            checksum += std::uint64_t(DynArrayLength(factors));
        }
        const double cpu = processCpuUs() - cpuStart;
        const std::chrono::duration<double, std::micro> wall = Clock::now() - start;
        // Callers pass at least one value, so count is never zero here.
        best.keepBest(wall.count() / count, cpu / count);
    }
    DynArrayFree(&factors);
    return best;
}

// Checks that each semiprime comes back as its two factors.
long countWrongSemiprimes(FindFactorsFunc findFactors, const std::vector<std::int64_t> &values)
{
    long wrong = 0;
    int32_t *factors = nullptr;
    for (std::int64_t v : values) {
        findFactors(v, &factors);
        // The length is tested first, so factors[1] is not read from a shorter array. The product
        // is near 2^62 and needs the widening to 64 bits before the multiplication.
        if (DynArrayLength(factors) != 2 || std::int64_t(factors[0]) * factors[1] != v) ++wrong;
    }
    DynArrayFree(&factors);
    return wrong;
}

// Best of `repeat` runs of `factor < file > /dev/null`, per number; nullopt when it cannot run.
std::optional<Timing> timeCoreutilsFactor(const std::vector<std::int64_t> &values, int repeat)
{
    // mkstemp writes the unique name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/orvanta_semiprimes_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::nullopt;
    close(fd);
    {
        // The stream lives in its own block so that it is flushed and closed before factor reads
        // the file.
        std::ofstream out(path);
        for (std::int64_t v : values) out << v << '\n';
    }
    const std::string command = std::string("factor < ") + path + " > /dev/null";
    const double count = double(values.size());
    // Starts engaged so that the loop can run. The first failing command empties it, which both
    // ends the loop and becomes the result.
    std::optional<Timing> best = Timing{};
    for (int r = 0; r < repeat && best; ++r) {
        const auto start = Clock::now();
        const double cpuStart = childrenCpuUs();
        // A shell that cannot find factor also returns a nonzero status, so a missing program and
        // a failed run are handled alike.
        const int rc = std::system(command.c_str());
        const double cpu = childrenCpuUs() - cpuStart;
        const std::chrono::duration<double, std::micro> wall = Clock::now() - start;
        if (rc == 0) best->keepBest(wall.count() / count, cpu / count);
        else best.reset();
    }
    std::remove(path);
    return best;
}

} // namespace

int runFindFactorsBench(int argc, char **argv)
{
    const Options options = parseOptions(argc, argv);
    const auto findFactors = bench::loadSymbol<FindFactorsFunc>("Murabeth.dll", "FindFactors");
    // One generator feeds both value sets in turn, so a different --randoms count also changes the
    // semiprimes drawn for the same seed.
    std::mt19937_64 random(options.seed);

    std::vector<std::int64_t> randoms(std::size_t(std::max(1L, options.randoms)));
    // Zero is excluded, and values from 2^31 upwards are included, which is why the values are
    // held in 64 bits.
    std::uniform_int_distribution<std::int64_t> any32(1, INT64_C(0xFFFFFFFF));
    for (auto &v : randoms) v = any32(random);

    // p, q prime in [2^31 - 2^24, 2^31 - 1]: the hardest inputs whose factors fit.
    const SmallSieve sieve;
    std::uniform_int_distribution<std::uint32_t> near31(0x7F000000u, 0x7FFFFFFFu);
    const auto randomPrime = [&] {
        std::uint32_t p;
        // Draws again until a prime comes up; near 2^31 about one number in 21 is prime. The upper
        // bound 0x7FFFFFFF keeps p within what the sieve can decide.
        do p = near31(random); while (!sieve.isPrime(p));
        return std::int64_t(p);
    };
    std::vector<std::int64_t> semiprimes(std::size_t(std::max(1L, options.semiprimes)));
    // Both factors are already 64-bit, so the product, below 2^62, cannot overflow. The two primes
    // may be equal.
    for (auto &v : semiprimes) v = randomPrime() * randomPrime();

    std::uint64_t checksum = 0;
    const Timing randomTime = timeFindFactors(findFactors, randoms, options.repeat, checksum);
    const Timing semiprimeTime = timeFindFactors(findFactors, semiprimes, options.repeat, checksum);
    // Checked in a separate pass so that the comparison does not count in the timings.
    const long wrong = countWrongSemiprimes(findFactors, semiprimes);
    const std::optional<Timing> factorTime = timeCoreutilsFactor(semiprimes, options.repeat);

    std::printf("FindFactors (Murabeth.dll, resolved at run time), seed %llu, best of %d runs\n",
                (unsigned long long)options.seed, options.repeat);
    std::printf("  %-44s %8s %12s %12s\n", "", "values", "wall us", "cpu us");
    const auto row = [](const char *what, std::size_t count, const Timing &t) {
        std::printf("  %-44s %8zu %12.3f %12.3f\n", what, count, t.wallUs, t.cpuUs);
    };
    row("FindFactors, random 32-bit values", randoms.size(), randomTime);
    row("FindFactors, 62-bit semiprimes", semiprimes.size(), semiprimeTime);
    if (factorTime) {
        row("GNU factor < file > /dev/null, same numbers", semiprimes.size(), *factorTime);
        std::printf("  semiprimes: p, q prime in [2^31-2^24, 2^31-1]; factor's time includes its start and I/O\n");
        // Both sides are times per number, so 3 us against 6 us prints 0.500.
        std::printf("  ratio FindFactors / factor: wall %.3f, cpu %.3f (below 1: FindFactors is faster)\n",
                    semiprimeTime.wallUs / factorTime->wallUs, semiprimeTime.cpuUs / factorTime->cpuUs);
    } else {
        std::printf("  GNU factor: could not run `factor` (coreutils)\n");
    }
    std::printf("  checksum %llu\n", (unsigned long long)checksum);
    // Wrong factors make the bench fail, but only after the timings are printed. A missing factor
    // command leaves the exit status alone.
    if (wrong) {
        std::fprintf(stderr, "FindFactors got %ld of %zu semiprimes wrong\n", wrong, semiprimes.size());
        return 1;
    }
    return 0;
}
