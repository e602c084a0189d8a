// Plain reference answers for the Kestrilon tests: trial division and a simple
// range sieve, independent of the library's own windows and test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Primes up to 46341, enough to decide any int32 by trial division.
inline const std::vector<int64_t> &referencePrimes()
{
    static const std::vector<int64_t> primes = [] {
        const int64_t limit = 46341;
        std::vector<bool> composite(limit + 1, false);
        std::vector<int64_t> found;
        for (int64_t i = 2; i <= limit; ++i) {
            if (composite[i])
                continue;
            found.push_back(i);
            for (int64_t j = i * i; j <= limit; j += i)
                composite[j] = true;
        }
        return found;
    }();
    return primes;
}

inline bool referenceIsPrime(int64_t value)
{
    if (value < 2)
        return false;
    for (int64_t p : referencePrimes()) {
        if (p * p > value)
            return true;
        if (value % p == 0)
            return false;
    }
    return true;
}

// Verdicts for first..last (both inclusive) by crossing off multiples.
inline std::vector<bool> referenceRange(int64_t first, int64_t last)
{
    std::vector<bool> prime(static_cast<size_t>(last - first + 1), true);
    for (int64_t v = first; v <= std::min<int64_t>(last, 1); ++v)
        prime[static_cast<size_t>(v - first)] = false;
    for (int64_t p : referencePrimes()) {
        if (p * p > last)
            break;
        for (int64_t m = std::max(p * p, (first + p - 1) / p * p); m <= last; m += p)
            prime[static_cast<size_t>(m - first)] = false;
    }
    return prime;
}
