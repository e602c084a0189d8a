// Kestrilon.dll: exports ISPrime and ListPrimes, answered by one process-wide set of sieved
// windows (see prime_windows.h) with a deterministic test behind it, and CountPrimes and
// CountPrimeSpans, which count without listing (see counting.h).
#include "kestrilon.h"

#include "counting.h"
#include "prime_windows.h"

namespace {

// Constant-initialised, so no constructor runs when the library is loaded; the
// bitmaps and the prime iterator are allocated when the first run starts, and
// freed when the library is unloaded.
constinit kestrilon::PrimeWindows g_windows;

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
