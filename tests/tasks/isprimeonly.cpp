// A Kestrilon.dll from before ListPrimes: ISPrime alone, by trial division; built with
// WITH_LIST_PRIMES, one from before counting, with ListPrimes on top.
#include "honestprimes.h"
#include "kestrilon.h"

extern "C" ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    return isPrimeHonestly(value);
}

#ifdef WITH_LIST_PRIMES
extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    if (capacity < 0 || (capacity > 0 && !primes))
        return KESTRILON_BAD_ARGUMENT;
    return listHonestly(from, to, primes, capacity);
}
#endif
