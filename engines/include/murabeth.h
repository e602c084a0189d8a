/* Murabeth.dll: the factorization library. */
#ifndef ORVANTA_MURABETH_H
#define ORVANTA_MURABETH_H

#include <stdint.h>
#include "dynarray.h"
#include "orvanta_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills *factors (a DynArray, see dynarray.h) with the prime factors of value
   in ascending order, each repeated as often as it divides value, so that the
   elements multiply to value. Whatever *factors held before is replaced.
   - value 0: *factors is left exactly as the caller passed it.
   - value 1: the single element 1.
   - value < 0: -1 followed by the factors of |value|.
   - a prime factor above INT32_MAX: the empty array (null).
   - out of memory: the empty array (null).
   Never throws; safe to call from several threads. */
ORVANTA_EXPORT void ORVANTA_CALL FindFactors(int64_t value, int32_t **factors);

typedef void (ORVANTA_CALL *FindFactorsFunc)(int64_t value, int32_t **factors);

#ifdef __cplusplus
}
#endif

#endif
