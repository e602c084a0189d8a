// Reference and fake engines for tests.
#include "testkit/core/fakeengine.h"

#include <vector>

namespace fake {

// Empty until a test assigns it. As a global it stays installed across calls until it is
// reassigned or cleared.
std::function<void(int32_t)> beforeIsPrime;

uint8_t ORVANTA_CALL referenceIsPrime(int32_t value)
{
    if (value < 2)
        return 0;
    // The 64-bit `d` keeps `d * d` from overflowing near the top of the range: 46341 * 46341 is
    // 2147488281, just past the largest int32_t.
    for (int64_t d = 2; d * d <= value; ++d)
        if (value % d == 0)
            return 0;
    return 1;
}

int32_t ORVANTA_CALL referenceListPrimes(int32_t from, int32_t to, int32_t *primes, int32_t capacity)
{
    if (capacity < 0 || (capacity > 0 && !primes))
        return KESTRILON_BAD_ARGUMENT;
    int32_t count = 0;
    // `v` is 64-bit so that the loop ends when `to` is the largest int32_t. A capacity of 0
    // returns 0 without touching `primes`.
    for (int64_t v = from; v <= to && count < capacity; ++v) {
        if (referenceIsPrime(int32_t(v)))
            primes[count++] = int32_t(v);
    }
    return count;
}

void ORVANTA_CALL referenceFindFactors(int64_t value, int32_t **factors)
{
    if (value < 1)
        return;
    std::vector<int32_t> found;
    // Dividing each factor out shrinks the bound too: 12 gives 2, 2 and leaves 3, where 2 * 2 > 3
    // ends the loop and 3 is added below.
    for (int64_t d = 2; d * d <= value; ++d)
        for (; value % d == 0; value /= d)
            found.push_back(int32_t(d));
    if (value > 1)
        found.push_back(int32_t(value));
    DynArraySetLength(factors, int32_t(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        (*factors)[i] = found[i];
}

uint8_t ORVANTA_CALL everythingPrime(int32_t)
{
    return 1;
}

void ORVANTA_CALL emptyFactors(int64_t, int32_t **factors)
{
    DynArrayFree(factors);
}

uint8_t ORVANTA_CALL hookedIsPrime(int32_t value)
{
    if (beforeIsPrime)
        beforeIsPrime(value);
    return referenceIsPrime(value);
}

} // namespace fake
