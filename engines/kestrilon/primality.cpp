// Deterministic primality test: trial division by small primes, then
// Miller-Rabin in 32-bit Montgomery arithmetic with bases 2, 7 and 61.
#include "primality.h"

#include "montgomery.h"

#include <array>
#include <cstddef>

namespace kestrilon {
namespace {

using orvanta::engines::inverseModWord;
using Montgomery = orvanta::engines::Montgomery<uint32_t, uint64_t>;

// Divisibility by an odd prime without a division: n is a multiple of p
// exactly when n * p^-1 (mod 2^32) is at most (2^32 - 1) / p.
struct Divisor {
    uint32_t prime;
    uint32_t inverse;
    uint32_t limit;
};

constexpr std::array<uint32_t, 15> kSmallOddPrimes{3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
// Below the square of the first prime not tried, trial division is the whole answer.
constexpr uint32_t kTrialDivisionBound = 59 * 59;

constexpr std::array<Divisor, kSmallOddPrimes.size()> makeDivisors()
{
    std::array<Divisor, kSmallOddPrimes.size()> divisors{};
    for (std::size_t i = 0; i < kSmallOddPrimes.size(); ++i) {
        const uint32_t p = kSmallOddPrimes[i];
        divisors[i] = {p, inverseModWord(p), UINT32_MAX / p};
    }
    return divisors;
}

constexpr auto kDivisors = makeDivisors();

// Strong probable-prime test of odd n to base a, with n - 1 = d * 2^s, d odd.
bool isStrongProbablePrime(const Montgomery &mont, uint32_t a, uint32_t d, int s)
{
    uint32_t x = mont.pow(mont.toMontgomery(a), d);
    if (x == mont.one() || x == mont.minusOne())
        return true;
    for (int i = 1; i < s; ++i) {
        x = mont.mul(x, x);
        if (x == mont.minusOne())
            return true;
        if (x == mont.one())
            return false;
    }
    return false;
}

} // namespace

bool isPrimeDeterministic(int32_t value) noexcept
{
    if (value < 2)
        return false;
    const uint32_t n = static_cast<uint32_t>(value);
    if (!(n & 1))
        return n == 2;
    for (const Divisor &d : kDivisors) {
        if (n * d.inverse <= d.limit)
            return n == d.prime;
    }
    if (n < kTrialDivisionBound)
        return true;

    const int s = __builtin_ctz(n - 1);
    const uint32_t d = (n - 1) >> s;
    const Montgomery mont(n);
    // n > 61 here, so no base is a multiple of n.
    for (uint32_t a : {2u, 7u, 61u}) {
        if (!isStrongProbablePrime(mont, a, d, s))
            return false;
    }
    return true;
}

} // namespace kestrilon
