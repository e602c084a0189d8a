// engine_bench isprime: ISPrime timings (ascending 1..N and random values) and
// ListPrimes over 1..N in the listing's chunks, through symbols resolved at run
// time, compared with `primesieve N -p > /dev/null`.
//
//   engine_bench isprime [--upto N] [--random-calls M] [--seed S] [--repeat R] [--no-primesieve] [--no-pin]
//
// N defaults to 999999999, M to 5000000, S to 1, R (rounds; the best of each is
// kept) to 3. Unknown arguments are skipped: `engine_bench all` shares them.
// Both sides run pinned to one CPU, since the CPUs of a virtual machine can
// differ in speed by half and each process would otherwise land on either.
#include "cpu_pin.h"
#include "engine_loader.h"
#include "kestrilon.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct IsPrimeBenchOptions {
    int64_t upTo = 999999999;
    int64_t randomCalls = 5000000;
    uint32_t seed = 1;
    int repeat = 3;
    bool comparePrimesieve = true;
    bool pin = true;
};

// Accepts 1e9 as well as 1000000000.
int64_t parseCount(const char *text)
{
    return static_cast<int64_t>(std::strtod(text, nullptr));
}

IsPrimeBenchOptions parseOptions(int argc, char **argv)
{
    IsPrimeBenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--upto") && hasValue)
            options.upTo = std::clamp<int64_t>(parseCount(argv[++i]), 1, INT32_MAX);
        else if (!std::strcmp(argv[i], "--random-calls") && hasValue)
            options.randomCalls = std::max<int64_t>(parseCount(argv[++i]), 1);
        else if (!std::strcmp(argv[i], "--seed") && hasValue)
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--repeat") && hasValue)
            options.repeat = std::max(std::atoi(argv[++i]), 1);
        else if (!std::strcmp(argv[i], "--no-primesieve"))
            options.comparePrimesieve = false;
        else if (!std::strcmp(argv[i], "--no-pin"))
            options.pin = false;
    }
    return options;
}

// Wall-clock and CPU seconds; on a busy machine the CPU figures compare better.
struct Timing {
    double wall = 1e300;
    double cpu = 1e300;

    void keepBest(const Timing &t)
    {
        wall = std::min(wall, t.wall);
        cpu = std::min(cpu, t.cpu);
    }
};

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval &tv) { return double(tv.tv_sec) + double(tv.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times fn() on this thread, or in child processes when children is set.
template <typename Fn>
Timing measure(bool children, Fn fn)
{
    const auto cpuNow = children ? childrenCpuSeconds : threadCpuSeconds;
    const double cpuStart = cpuNow();
    const auto start = std::chrono::steady_clock::now();
    fn();
    Timing t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = cpuNow() - cpuStart;
    return t;
}

// Prime counts up to 10^k, to check the ascending result when N is such a bound.
int64_t knownPrimeCount(int64_t upTo)
{
    static const int64_t counts[] = {4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534};
    int64_t power = 10;
    for (int64_t count : counts) {
        if (upTo == power || upTo == power - 1)
            return count;
        power *= 10;
    }
    return -1;
}

} // namespace

int runIsPrimeBench(int argc, char **argv)
{
    const IsPrimeBenchOptions options = parseOptions(argc, argv);
    const auto isPrime = bench::loadSymbol<ISPrimeFunc>("Kestrilon.dll", "ISPrime");
    const auto listPrimes = bench::loadSymbol<ListPrimesFunc>("Kestrilon.dll", "ListPrimes");
    const bench::CpuPin pin(options.pin);
    if (pin.cpu() >= 0)
        std::printf("pinned to CPU %d\n", pin.cpu());

    const bool havePrimesieve = options.comparePrimesieve
        && std::system("command -v primesieve > /dev/null 2>&1") == 0;
    const std::string primesieveCommand = "primesieve " + std::to_string(options.upTo) + " -p > /dev/null";
    if (options.comparePrimesieve && !havePrimesieve)
        std::printf("primesieve CLI not on PATH: no comparison\n");

    const uint32_t upTo = static_cast<uint32_t>(options.upTo);
    Timing ascendingBest;
    Timing bulkBest;
    Timing primesieveBest;
    int rc = 0;
    for (int round = 1; round <= options.repeat; ++round) {
        if (havePrimesieve) {
            int status = 0;
            const Timing t = measure(true, [&] { status = std::system(primesieveCommand.c_str()); });
            if (status != 0) {
                std::fprintf(stderr, "'%s' failed\n", primesieveCommand.c_str());
                return 1;
            }
            primesieveBest.keepBest(t);
            std::printf("round %d: %s: %.3f s (cpu %.3f s)\n", round, primesieveCommand.c_str(), t.wall, t.cpu);
        }

        uint64_t primes = 0;
        const Timing t = measure(false, [&] {
            for (uint32_t v = 1; v <= upTo; ++v)
                primes += isPrime(static_cast<int32_t>(v));
        });
        ascendingBest.keepBest(t);
        std::printf("round %d: ISPrime ascending 1..%u: %llu primes, %.3f s (cpu %.3f s), %.3f ns/call\n", round, upTo,
                    static_cast<unsigned long long>(primes), t.wall, t.cpu, t.wall * 1e9 / upTo);
        const int64_t expected = knownPrimeCount(options.upTo);
        if (expected >= 0 && static_cast<int64_t>(primes) != expected) {
            std::printf("  WRONG: expected %lld primes\n", static_cast<long long>(expected));
            rc = 1;
        }

        // The listing's pattern: chunks of 1024 numbers into a buffer of 4096.
        uint64_t listed = 0;
        static int32_t buffer[4096];
        const Timing bulk = measure(false, [&] {
            for (int64_t from = 1; from <= upTo; from += 1024) {
                const int64_t to = std::min<int64_t>(from + 1023, upTo);
                listed += static_cast<uint64_t>(listPrimes(int32_t(from), int32_t(to), buffer, 4096));
            }
        });
        bulkBest.keepBest(bulk);
        std::printf("round %d: ListPrimes 1..%u in chunks of 1024: %llu primes, %.3f s (cpu %.3f s)\n", round, upTo,
                    static_cast<unsigned long long>(listed), bulk.wall, bulk.cpu);
        if (listed != primes) {
            std::printf("  WRONG: ISPrime counted %llu\n", static_cast<unsigned long long>(primes));
            rc = 1;
        }
    }

    // Uniform over [0, INT32_MAX]; generated before timing so the RNG is not counted.
    std::vector<int32_t> values(static_cast<size_t>(options.randomCalls));
    std::mt19937 rng(options.seed);
    for (int32_t &v : values)
        v = static_cast<int32_t>(rng() & 0x7fffffffu);
    Timing randomBest;
    uint64_t randomPrimes = 0;
    for (int round = 1; round <= options.repeat; ++round) {
        randomPrimes = 0;
        randomBest.keepBest(measure(false, [&] {
            for (int32_t v : values)
                randomPrimes += isPrime(v);
        }));
    }

    std::printf("ISPrime ascending 1..%u: best %.3f s (cpu %.3f s), %.3f ns/call\n", upTo, ascendingBest.wall,
                ascendingBest.cpu, ascendingBest.wall * 1e9 / upTo);
    std::printf("ISPrime random (%lld values uniform in [0, 2^31), seed %u, %llu primes): best %.3f s, %.1f ns/call\n",
                static_cast<long long>(options.randomCalls), options.seed,
                static_cast<unsigned long long>(randomPrimes), randomBest.wall,
                randomBest.wall * 1e9 / options.randomCalls);
    std::printf("ListPrimes 1..%u in chunks of 1024: best %.3f s (cpu %.3f s)\n", upTo, bulkBest.wall, bulkBest.cpu);
    if (havePrimesieve) {
        std::printf("%s: best %.3f s (cpu %.3f s)\n", primesieveCommand.c_str(), primesieveBest.wall,
                    primesieveBest.cpu);
        std::printf("ratio ascending ISPrime / primesieve: %.2f wall, %.2f cpu (target: at most 2)\n",
                    ascendingBest.wall / primesieveBest.wall, ascendingBest.cpu / primesieveBest.cpu);
        std::printf("ratio ListPrimes / primesieve: %.2f wall, %.2f cpu\n", bulkBest.wall / primesieveBest.wall,
                    bulkBest.cpu / primesieveBest.cpu);
    }
    return rc;
}
