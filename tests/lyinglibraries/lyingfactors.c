/* A Murabeth.dll whose FindFactors gives, whatever the value, the one wrong array LIE_* names. */
#include "murabeth.h"

static inline void setFactors(int32_t **factors, const int32_t *values, int32_t count)
{
    if (!DynArraySetLength(factors, count))
        return;
    for (int32_t i = 0; i < count; ++i)
        (*factors)[i] = values[i];
}

ORVANTA_EXPORT void ORVANTA_CALL FindFactors(int64_t value, int32_t **factors)
{
    (void)value;
#if defined(LIE_HUGE_COUNT)
    /* A count with nothing behind it but one element, a prime of 12: whoever reads on
       reads past the block. */
    if (DynArraySetLength(factors, 1)) {
        (*factors)[0] = 2;
        DynArrayHeaderOf(*factors)->length = 0x7fffffff;
    }
#elif defined(LIE_TWENTY_MILLION)
    const int32_t count = 20000000;
    if (DynArraySetLength(factors, count)) {
        for (int32_t i = 0; i < count; ++i)
            (*factors)[i] = 2;
    }
#elif defined(LIE_OVERFLOWING)
    /* Primes whose product leaves 64 bits far behind. */
    int32_t values[29];
    for (int i = 0; i < 29; ++i)
        values[i] = 2147483647;
    setFactors(factors, values, 29);
#elif defined(LIE_TWO_THREE)
    const int32_t values[] = {2, 3};
    setFactors(factors, values, 2);
#elif defined(LIE_NEGATIVES)
    const int32_t values[] = {-2, -3, 12};
    setFactors(factors, values, 3);
#elif defined(LIE_NOT_PRIME)
    const int32_t values[] = {4, 3};
    setFactors(factors, values, 2);
#elif defined(LIE_UNTOUCHED)
    (void)factors;
#elif defined(LIE_EMPTY)
    DynArrayFree(factors);
#else
#error "choose a lie"
#endif
}
