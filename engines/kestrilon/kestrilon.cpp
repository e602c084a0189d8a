// Kestrilon.dll: exports ISPrime and ListPrimes, answered by one process-wide set of sieved
// windows (see prime_windows.h) with a deterministic test behind it, CountPrimes and
// CountPrimeSpans, which count without listing (see counting.h), and CountPrimesTo and
// NthPrime, by formula through libprimecount.
#include "kestrilon.h"

#include "counting.h"
#include "prime_windows.h"

#include <primecount.h>

#include <mutex>

#include <sys/mman.h>

namespace {

// Constant-initialised, so no constructor runs when the library is loaded; the
// bitmaps and the prime iterator are allocated when the first run starts, and
// freed when the library is unloaded.
constinit kestrilon::PrimeWindows g_windows;

// libprimecount counts on one OpenMP thread per core by default; for int32 arguments a count
// takes well under a millisecond on one, and the pool's threads would stay, spinning a while
// after each call. Set once, before the first count, so no caller races the setting.
void onTheCallersThread()
{
    static std::once_flag once;
    std::call_once(once, [] { primecount_set_num_threads(1); });
}

// libprimecount runs out of memory inside its OpenMP regions, where the std::bad_alloc cannot
// leave them and ends the process: a count starts only where the address space has several
// times the room it takes (under 1 MiB for any int32 argument), asked of the kernel itself so
// that no allocator keeps or elides it.
bool roomToCount()
{
    constexpr size_t kRoom = size_t{4} << 20;
    void *room = mmap(nullptr, kRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, kRoom);
    return true;
}

// libprimecount's answer for an int32 argument, KESTRILON_FAILED where it fails or gives one
// outside lowest..highest.
template <typename Formula>
int32_t byFormula(Formula formula, int64_t lowest, int64_t highest)
{
    if (!roomToCount())
        return KESTRILON_FAILED;
    try {
        onTheCallersThread();
        const int64_t answer = formula();
        return answer >= lowest && answer <= highest ? int32_t(answer) : KESTRILON_FAILED;
    } catch (...) {
        return KESTRILON_FAILED;
    }
}

} // namespace

extern "C" ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    return g_windows.isPrime(value);
}

extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    if (capacity < 0 || (capacity > 0 && !primes))
        return KESTRILON_BAD_ARGUMENT;
    if (capacity == 0)
        return 0;
    return g_windows.listPrimes(from, to, primes, capacity);
}

extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimes(int32_t from, int32_t to)
{
    try {
        return kestrilon::countPrimes(from, to);
    } catch (...) {
        return KESTRILON_FAILED;
    }
}

extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimeSpans(int32_t from, int32_t to, int32_t span, int32_t *counts,
                                                               int32_t capacity)
{
    if (span < 1 || capacity < 0 || (capacity > 0 && !counts))
        return KESTRILON_BAD_ARGUMENT;
    if (capacity == 0)
        return 0;
    try {
        return kestrilon::countPrimeSpans(from, to, span, counts, capacity);
    } catch (...) {
        return KESTRILON_FAILED;
    }
}

extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimesTo(int32_t n)
{
    // libprimecount 7.6 crashes on a negative argument, so nothing below 2 reaches it.
    if (n < 2)
        return 0;
    return byFormula([n] { return primecount_pi(n); }, 0, KESTRILON_PRIMES_IN_INT32);
}

extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL NthPrime(int32_t rank)
{
    // Refused here: libprimecount would write its complaint to standard error.
    if (rank < 1 || rank > KESTRILON_PRIMES_IN_INT32)
        return KESTRILON_NO_PRIME;
    return byFormula([rank] { return primecount_nth_prime(rank); }, 2, INT32_MAX);
}
