// Counting primes without visiting them: libprimesieve counts a sieved segment's bits at
// once, which is several times cheaper than handing out every prime it finds.
#pragma once

#include <cstdint>

namespace kestrilon {

// Primes p with from <= p <= to (any int32 pair; values below 2 are not prime). A long range
// is counted on libprimesieve's threads, one per core.
int32_t countPrimes(int32_t from, int32_t to);

// counts[k] = the primes of from + k*span .. from + (k+1)*span - 1 (the last span ends at to),
// for as many spans as start at or before to and fit in capacity; returns how many it wrote.
// span >= 1, capacity >= 1 and counts non-null are the caller's. The spans are shared among
// threads of its own, one per core, when there are enough of them to pay for a thread; what
// any of them throws (std::bad_alloc when out of memory) is thrown here once all are done.
int32_t countPrimeSpans(int32_t from, int32_t to, int32_t span, int32_t *counts, int32_t capacity);

} // namespace kestrilon
