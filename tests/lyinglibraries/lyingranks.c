/* A Kestrilon.dll whose CountPrimesTo or NthPrime breaks its word in the one way LIE_* names;
   the rest answers right, by trial division, and it has no CountPrimeSpans. */
#include "honestprimes.h"
#include "kestrilon.h"

ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    return isPrimeHonestly(value);
}

ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    return listPrimesHonestly(from, to, primes, capacity);
}

static inline int32_t countHonestly(int32_t n)
{
    int32_t count = 0;
    for (int32_t v = 2; v <= n; ++v)
        count += isPrimeHonestly(v);
    return count;
}

static inline int32_t nthHonestly(int32_t rank)
{
    int32_t seen = 0;
    for (int64_t v = 2; v <= INT32_MAX; ++v) {
        if (isPrimeHonestly((int32_t)v) && ++seen == rank)
            return (int32_t)v;
    }
    return KESTRILON_NO_PRIME;
}

ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimesTo(int32_t n)
{
#if defined(LIE_COUNT_NEGATIVE)
    return n < 2 ? 0 : -1;
#elif defined(LIE_COUNT_ABOVE_N)
    return n + 1;
#elif defined(LIE_COUNT_ONE_LESS)
    /* Fewer than a smaller number holds: no longer ascending. */
    return n < 2 ? 0 : countHonestly(n) - 1;
#elif defined(LIE_COUNT_FAILED)
    (void)n;
    return KESTRILON_FAILED;
#else
    return countHonestly(n);
#endif
}

ORVANTA_EXPORT int32_t ORVANTA_CALL NthPrime(int32_t rank)
{
    if (rank < 1)
        return KESTRILON_NO_PRIME;
#if defined(LIE_NTH_NOT_PRIME)
    /* The first prime of the second block of rows, plus one. */
    return rank == 4097 ? nthHonestly(rank) + 1 : nthHonestly(rank);
#elif defined(LIE_NTH_OUT_OF_ORDER)
    /* The second block's first prime is the first block's last. */
    return nthHonestly(rank == 4097 ? rank - 1 : rank);
#elif defined(LIE_NTH_OTHER_BLOCK)
    /* Every rank one block of rows further on. */
    return nthHonestly(rank + 4096);
#elif defined(LIE_NTH_FAILED)
    return rank > 1 ? KESTRILON_FAILED : 2;
#else
    return nthHonestly(rank);
#endif
}
