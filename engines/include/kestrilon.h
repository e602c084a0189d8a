/* Kestrilon.dll: the primality library. */
#ifndef ORVANTA_KESTRILON_H
#define ORVANTA_KESTRILON_H

#include <stdint.h>
#include "orvanta_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Returns 1 when value is prime, 0 otherwise (every value below 2 is not
   prime). Correct for every int32_t. Ascending runs of calls (1, 2, 3, ...)
   are answered from a sieved window at about the cost of reading a bit;
   other calls use a deterministic test. Safe to call from several threads. */
ORVANTA_EXPORT uint8_t ORVANTA_CALL ISPrime(int32_t value);

typedef uint8_t (ORVANTA_CALL *ISPrimeFunc)(int32_t value);

#ifdef __cplusplus
}
#endif

#endif
