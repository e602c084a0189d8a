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

/* What the counting exports return when the machine could not give them the memory they
   need; nothing else makes them fail. */
#define KESTRILON_FAILED (-2)

/* Returns how many primes p satisfy from <= p <= to. Every int32_t pair is a range: values
   below 2 are not prime, and from > to is an empty range (result 0). Counts without handing
   out the primes, on one thread per core for a long range: all primes below 10^9 in a few
   tens of milliseconds. Returns KESTRILON_FAILED when out of memory. Never throws; safe to
   call from several threads. */
ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimes(int32_t from, int32_t to);

typedef int32_t (ORVANTA_CALL *CountPrimesFunc)(int32_t from, int32_t to);

/* Counts the primes of consecutive spans of `span` numbers from `from` on: counts[k] is the
   count of from + k*span .. from + (k+1)*span - 1, the last span ending at to, for every
   span that starts at or before to, as many as capacity holds. Returns how many counts it
   wrote (0 for from > to); a caller goes on from from + result*span. Returns
   KESTRILON_BAD_ARGUMENT, writing nothing, when span < 1, capacity < 0, or counts is null
   while capacity is positive; KESTRILON_FAILED when out of memory (counts may then be partly
   written). The spans are shared among threads of the library's own, one per core, when the
   range is long enough to pay for them. With ListPrimes from a span's first number, a count
   finds any prime by its rank without listing the primes before it. Never throws; safe to
   call from several threads, each with its own buffer. */
ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimeSpans(int32_t from, int32_t to, int32_t span, int32_t *counts,
                                                    int32_t capacity);

typedef int32_t (ORVANTA_CALL *CountPrimeSpansFunc)(int32_t from, int32_t to, int32_t span, int32_t *counts,
                                                    int32_t capacity);

/* What NthPrime returns for a rank no int32_t prime has: below 1, or above
   KESTRILON_PRIMES_IN_INT32. */
#define KESTRILON_NO_PRIME 0
/* The primes int32_t holds: those up to INT32_MAX, itself the last of them. */
#define KESTRILON_PRIMES_IN_INT32 105097565

/* Returns how many primes p satisfy p <= n: 0 for every n below 2, KESTRILON_PRIMES_IN_INT32
   for INT32_MAX. Counted by formula (libprimecount), not by sieving: pi(10^9) in about half a
   millisecond, on the caller's thread alone, so no thread of the library's own waits or spins
   afterwards. Returns KESTRILON_FAILED when out of memory (when the address space has not a few
   MiB to spare). Never throws; safe to call from several threads. */
ORVANTA_EXPORT int32_t ORVANTA_CALL CountPrimesTo(int32_t n);

typedef int32_t (ORVANTA_CALL *CountPrimesToFunc)(int32_t n);

/* Returns the rank-th prime, counting 2 as the first: NthPrime(1) == 2,
   NthPrime(KESTRILON_PRIMES_IN_INT32) == INT32_MAX. Returns KESTRILON_NO_PRIME for any other
   rank (below 1 or above the primes of int32_t), KESTRILON_FAILED when out of memory, as
   CountPrimesTo. By
   formula and a short sieve, about half a millisecond near 10^9, on the caller's thread
   alone. With ListPrimes from its answer, it finds any run of primes by rank without
   listing or counting the primes before it. Never throws; safe to call from several threads. */
ORVANTA_EXPORT int32_t ORVANTA_CALL NthPrime(int32_t rank);

typedef int32_t (ORVANTA_CALL *NthPrimeFunc)(int32_t rank);

#ifdef __cplusplus
}
#endif

#endif
