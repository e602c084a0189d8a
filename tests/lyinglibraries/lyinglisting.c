/* A Kestrilon.dll whose ListPrimes breaks its word in the one way LIE_* names; its ISPrime
   answers right, by trial division. */
#include "honestprimes.h"
#include "kestrilon.h"

#include <string.h>

ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    return isPrimeHonestly(value);
}

ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    if (capacity < 0 || (capacity > 0 && !primes))
        return KESTRILON_BAD_ARGUMENT;
#if defined(LIE_FROM_TWO)
    /* Never gets past the start: every range is listed from 2. */
    (void)from;
    return listHonestly(2, to, primes, capacity);
#elif defined(LIE_ZEROS)
    (void)from;
    (void)to;
    memset(primes, 0, (size_t)capacity * sizeof(int32_t));
    return capacity;
#elif defined(LIE_OVER_CAPACITY)
    listHonestly(from, to, primes, capacity);
    return capacity + 1000;
#elif defined(LIE_INT32_MAX)
    listHonestly(from, to, primes, capacity);
    return INT32_MAX;
#elif defined(LIE_OUT_OF_ORDER)
    int32_t written = listHonestly(from, to, primes, capacity);
    if (written >= 2) {
        int32_t first = primes[0];
        primes[0] = primes[1];
        primes[1] = first;
    }
    return written;
#elif defined(LIE_OUTSIDE_RANGE)
    int32_t written = listHonestly(from, to, primes, capacity);
    /* For 1 to 10 with room for 10 this gives 2, 3, 5, 7, 11. A full buffer, or to at INT32_MAX,
       where to + 1 would overflow, leaves the listing right. */
    if (written < capacity && to < INT32_MAX)
        primes[written++] = to + 1;
    return written;
#elif defined(LIE_FOUR_AMONG)
    int32_t written = listHonestly(from, to, primes, capacity);
    /* From 1 to 10 the listing 2, 3, 5, 7 becomes 2, 3, 4, 7, still ascending and in range. Fewer
       than three primes are left alone. */
    if (written >= 3)
        primes[written / 2] = 4;
    return written;
#else
#error "choose a lie"
#endif
}
