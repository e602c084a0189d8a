// Deterministic primality test: trial division by small primes, then
// Miller-Rabin in 32-bit Montgomery arithmetic with bases 2, 7 and 61.
#include "primality.h"

#include <array>
#include <cstddef>

namespace kestrilon {
namespace {

// Inverse of an odd d modulo 2^32 (Newton's iteration doubles the good bits).
constexpr uint32_t inverseModWord(uint32_t d)
{
    uint32_t x = d;
    for (int i = 0; i < 5; ++i)
        x *= 2 - d * x;
    return x;
}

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

// Montgomery arithmetic modulo an odd n < 2^31 with R = 2^32; the bound keeps
// t + m * n below 2^64 in reduce().
class Montgomery {
public:
    explicit Montgomery(uint32_t n)
        : n_(n)
        , negInverse_(0u - inverseModWord(n))
        , one_(static_cast<uint32_t>((uint64_t{1} << 32) % n))
        , rSquared_(static_cast<uint32_t>(uint64_t{one_} * one_ % n))
    {
    }

    uint32_t one() const { return one_; }
    uint32_t minusOne() const { return n_ - one_; }
    uint32_t toMontgomery(uint32_t a) const { return multiply(a, rSquared_); }

    uint32_t multiply(uint32_t a, uint32_t b) const
    {
        const uint64_t t = uint64_t{a} * b;
        const uint32_t m = static_cast<uint32_t>(t) * negInverse_;
        const uint32_t r = static_cast<uint32_t>((t + uint64_t{m} * n_) >> 32);
        return r >= n_ ? r - n_ : r;
    }

    uint32_t power(uint32_t base, uint32_t exponent) const
    {
        uint32_t result = one_;
        while (exponent) {
            if (exponent & 1)
                result = multiply(result, base);
            base = multiply(base, base);
            exponent >>= 1;
        }
        return result;
    }

private:
    uint32_t n_;
    uint32_t negInverse_;
    uint32_t one_;
    uint32_t rSquared_;
};

// Strong probable-prime test of odd n to base a, with n - 1 = d * 2^s, d odd.
bool isStrongProbablePrime(const Montgomery &mont, uint32_t a, uint32_t d, int s)
{
    uint32_t x = mont.power(mont.toMontgomery(a), d);
    if (x == mont.one() || x == mont.minusOne())
        return true;
    for (int i = 1; i < s; ++i) {
        x = mont.multiply(x, x);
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
