// A Kestrilon.dll from before ListPrimes: ISPrime alone, by trial division; built with
// WITH_LIST_PRIMES, one from before counting, with ListPrimes on top.
#include "kestrilon.h"

extern "C" ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    if (value < 2)
        return 0;
    for (int32_t d = 2; int64_t(d) * d <= value; ++d) {
        if (value % d == 0)
            return 0;
    }
    return 1;
}

#ifdef WITH_LIST_PRIMES
extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    if (capacity < 0 || (capacity > 0 && !primes))
        return KESTRILON_BAD_ARGUMENT;
    int32_t written = 0;
    for (int64_t v = from; v <= to && written < capacity; ++v) {
        if (ISPrime(int32_t(v)))
            primes[written++] = int32_t(v);
    }
    return written;
}
#endif
