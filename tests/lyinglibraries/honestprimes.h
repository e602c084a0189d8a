/* The right answers a lying Kestrilon.dll tells its lies over, by trial division. */
#ifndef ORVANTA_HONESTPRIMES_H
#define ORVANTA_HONESTPRIMES_H

#include <stdint.h>

#include "kestrilon.h"

static inline uint8_t isPrimeHonestly(int32_t value)
{
    if (value < 2)
        return 0;
    for (int32_t d = 2; (int64_t)d * d <= value; ++d) {
        if (value % d == 0)
            return 0;
    }
    return 1;
}

static inline int32_t listHonestly(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    int32_t written = 0;
    for (int64_t v = from; v <= to && written < capacity; ++v) {
        if (isPrimeHonestly((int32_t)v))
            primes[written++] = (int32_t)v;
    }
    return written;
}

/* ListPrimes's word, the refusal of bad arguments included. */
static inline int32_t listPrimesHonestly(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    if (capacity < 0 || (capacity > 0 && !primes))
        return KESTRILON_BAD_ARGUMENT;
    return listHonestly(from, to, primes, capacity);
}

#endif
