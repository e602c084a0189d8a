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

/* What ListPrimes returns for arguments it refuses. */
#define KESTRILON_BAD_ARGUMENT (-1)

/* Writes the primes p with from <= p <= to, in ascending order, to
   primes[0..capacity-1] and returns how many it wrote. It stops when the
   buffer is full: a result equal to capacity may leave primes of the range
   unwritten, so the caller goes on with from = primes[capacity - 1] + 1; a
   smaller result means the range is complete. Every int32_t pair is a range:
   values below 2 are not prime, and from > to is an empty range (result 0).
   Returns KESTRILON_BAD_ARGUMENT, writing nothing, when capacity is negative
   or primes is null while capacity is positive. Only primes[0..result-1] is
   defined afterwards; the rest of the buffer may have been written.
   Answered from the same sieved windows as ISPrime: a run of calls that goes
   on where the previous one ended costs about a bit per number and a store
   per prime; a short range no window covers uses the deterministic test, and
   a longer stray one, up to about a million numbers, is sieved on its own
   without moving the windows of the runs.
   Never throws or fails otherwise; safe to call from several threads, each
   with its own buffer. */
ORVANTA_EXPORT int32_t ORVANTA_CALL ListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity);

typedef int32_t (ORVANTA_CALL *ListPrimesFunc)(int32_t from, int32_t to, int32_t *primes, int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif
