/* A Kestrilon.dll whose CountPrimeSpans breaks its word in the one way LIE_* names; its
   ISPrime and ListPrimes answer right, by trial division. */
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

ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimes(int32_t from, int32_t to)
{
    int32_t count = 0;
    /* A 64-bit counter gets past INT32_MAX, so a range ending there still ends the loop. */
    for (int64_t v = from; v <= to; ++v)
        count += isPrimeHonestly((int32_t)v);
    return count;
}

ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimeSpans(int32_t from, int32_t to, int32_t span, int32_t *counts,
                                                    int32_t capacity)
{
    /* A null counts passes when capacity is 0: the loop then writes nothing and got stays 0. */
    if (span < 1 || capacity < 0 || (capacity > 0 && !counts))
        return KESTRILON_BAD_ARGUMENT;
    int32_t got = 0;
    for (int64_t start = from; start <= to && got < capacity; start += span, ++got) {
        /* The last span is cut at to: 1 to 250 by 100 counts 1..100, 101..200 and 201..250, giving
           25, 21 and 7. */
        const int64_t end = start + span - 1 < to ? start + span - 1 : to;
        counts[got] = CountPrimes((int32_t)start, (int32_t)end);
    }
#if defined(LIE_NEGATIVE_COUNT)
    /* Spans before the last one written keep their true counts. */
    if (got > 0)
        counts[got - 1] = -1;
#elif defined(LIE_COUNT_OVER_SPAN)
    if (got > 0)
        counts[0] = span + 1;
#elif defined(LIE_MORE_SPANS)
    /* The counts written stay true; only their reported number exceeds the array. */
    return capacity + 1;
#elif defined(LIE_FAILED)
    return KESTRILON_FAILED;
#endif
    return got;
}
