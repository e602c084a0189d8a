// A Kestrilon.dll from before ListPrimes: ISPrime alone, by trial division; built with
// WITH_LIST_PRIMES, one from before counting, with ListPrimes on top; with WITH_COUNT_SPANS too,
// one from before the counts by formula.
#include "honestprimes.h"
#include "kestrilon.h"

extern "C" ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value)
{
    return isPrimeHonestly(value);
}

#ifdef WITH_LIST_PRIMES
extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    return listPrimesHonestly(from, to, primes, capacity);
}
#endif

#ifdef WITH_COUNT_SPANS
extern "C" ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimeSpans(int32_t from, int32_t to, int32_t span, int32_t *counts,
                                                               int32_t capacity)
{
    if (span < 1 || capacity < 0 || (capacity > 0 && !counts))
        return KESTRILON_BAD_ARGUMENT;
    int32_t got = 0;
    for (int64_t start = from; start <= to && got < capacity; start += span, ++got) {
        counts[got] = 0;
        for (int64_t v = start; v <= to && v < start + span; ++v)
            counts[got] += isPrimeHonestly(int32_t(v));
    }
    return got;
}
#endif
