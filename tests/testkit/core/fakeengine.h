// Engines for tests: correct reference functions, and fakes for the edge cases
// the windows must survive.
#pragma once

#include "tasks/engine.h"

#include <functional>

namespace fake {

// ISPrime by trial division.
uint8_t ORVANTA_CALL referenceIsPrime(int32_t value);
// ListPrimes by trial division, with its contract for arguments it refuses.
int32_t ORVANTA_CALL referenceListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity);
// FindFactors by trial division (ascending, with multiplicity); the empty product for 1.
void ORVANTA_CALL referenceFindFactors(int64_t value, int32_t **factors);
// Calls every number prime, 1 included.
uint8_t ORVANTA_CALL everythingPrime(int32_t value);
// Empties the caller's array.
void ORVANTA_CALL emptyFactors(int64_t value, int32_t **factors);

// Runs before every ISPrime answer of `hookedIsPrime`, which answers as the reference does.
extern std::function<void(int32_t)> beforeIsPrime;
uint8_t ORVANTA_CALL hookedIsPrime(int32_t value);

inline PrimeEngine reference() { return {&referenceIsPrime, &referenceFindFactors}; }
// The reference with ListPrimes, as a Kestrilon.dll that has it.
inline PrimeEngine referenceInBulk() { return {&referenceIsPrime, &referenceFindFactors, &referenceListPrimes}; }

} // namespace fake
