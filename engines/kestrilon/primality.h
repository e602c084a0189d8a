// Deterministic primality test for single int32 values: the answer for calls
// that no sieved window covers.
#pragma once

#include <cstdint>

namespace kestrilon {

// True when value is prime; every value below 2 is not. Trial division by small
// primes, then strong probable-prime tests to bases 2, 7 and 61, which together
// admit no composite below 4,759,123,141.
bool isPrimeDeterministic(int32_t value) noexcept;

} // namespace kestrilon
