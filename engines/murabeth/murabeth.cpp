// Murabeth.dll: FindFactors, the prime factorization of a signed 64-bit value
// (trial division, then Pollard-Brent with Montgomery arithmetic).
//
// Contract of FindFactors(value, factors), as in murabeth.h:
//   *factors receives a DynArray (refcount 1, length, int32 elements, on the
//   C allocator) holding the prime factors of value in ascending order with
//   multiplicity; whatever *factors held before is replaced.
//   - value 0: *factors is left exactly as the caller passed it.
//   - value 1: the single element 1.
//   - value < 0: -1 followed by the factors of |value| (INT64_MIN is -2^63);
//     so -1 gives -1, 1.
//   - a prime factor above INT32_MAX: the empty array (null).
//   - out of memory: the empty array (null).
//   Never throws; keeps no shared mutable state, so any thread may call it.
#include "murabeth.h"

#include "montgomery.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using U64 = uint64_t;
using U128 = unsigned __int128;

// 2^63 has 63 factors; the sign adds one.
constexpr int kMaxFactors = 64;

// Odd primes below this bound are removed by trial division; what is left has
// no factor below it, so a cofactor under its square is prime.
constexpr U64 kTrialBound = 1024;

// Pollard-Brent walks run side by side (see findDivisor).
constexpr int kRhoLanes = 3;

using orvanta::engines::inverseModWord;
using Montgomery = orvanta::engines::Montgomery<U64, U128>;

constexpr bool isPrimeByTrial(U64 n)
{
    if (n < 2)
        return false;
    for (U64 d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

constexpr int countOddPrimesBelow(U64 bound)
{
    int count = 0;
    for (U64 n = 3; n < bound; n += 2)
        count += isPrimeByTrial(n) ? 1 : 0;
    return count;
}

// n is divisible by prime exactly when n * inverse <= limit, and the product is
// then the quotient: a multiplication instead of a division.
struct SmallPrime {
    U64 prime;
    U64 inverse;
    U64 limit;
};

constexpr auto kSmallPrimes = [] {
    std::array<SmallPrime, countOddPrimesBelow(kTrialBound)> table{};
    std::size_t i = 0;
    for (U64 n = 3; n < kTrialBound; n += 2)
        if (isPrimeByTrial(n))
            table[i++] = SmallPrime{n, inverseModWord(n), UINT64_MAX / n};
    return table;
}();

U64 gcd(U64 a, U64 b) noexcept
{
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    const int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    do {
        b >>= __builtin_ctzll(b);
        if (a > b) {
            const U64 t = a;
            a = b;
            b = t;
        }
        b -= a;
    } while (b);
    return a << shift;
}

// Deterministic Miller-Rabin for an odd n below 2^63 with no factor below
// kTrialBound; so n exceeds every small base and no base is a multiple of n.
bool isPrime(U64 n) noexcept
{
    // Bases 2, 7, 61 are exact below 4759123141; the seven bases for all 64 bits.
    static constexpr U64 kSmallBases[] = {2, 7, 61};
    static constexpr U64 kWideBases[] = {2, 325, 9375, 28178, 450775, 9780504, 1795265022};
    const bool small = n < 4759123141ULL;
    const U64 *bases = small ? kSmallBases : kWideBases;
    const int baseCount = small ? 3 : 7;

    const Montgomery mont(n);
    const int shift = __builtin_ctzll(n - 1);
    const U64 odd = (n - 1) >> shift;
    for (int i = 0; i < baseCount; ++i) {
        U64 x = mont.pow(mont.toMontgomery(bases[i]), odd);
        if (x == mont.one() || x == mont.minusOne())
            continue;
        bool passed = false;
        for (int s = 1; s < shift && !passed; ++s) {
            x = mont.mul(x, x);
            passed = x == mont.minusOne();
        }
        if (!passed)
            return false;
    }
    return true;
}

// Returns r when n == r * r, else 0.
U64 exactSquareRoot(U64 n) noexcept
{
    U64 r = static_cast<U64>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r * r == n ? r : 0;
}

// A divisor of the odd composite n (not a perfect square) strictly between 1 and n.
// Runs Lanes Pollard-Brent walks v -> (v^2 + c) / 2^64 mod n side by side: one
// walk is a chain of dependent multiplications that leaves the multiplier idle,
// and the first of several walks to meet a cycle ends the search sooner. Lazy
// (n < 2^62) keeps values in (0, 2n), which shortens that chain; each still
// stands for its residue mod n, so differences and gcds are unchanged.
template <int Lanes, bool Lazy>
U64 findDivisor(U64 n) noexcept
{
    // Gcds are taken once per batch of steps: a gcd costs far more than a product.
    constexpr U64 kBatch = 256;
    const Montgomery mont(n);
    const auto diff = [](U64 a, U64 b) { return a > b ? a - b : b - a; };
    const auto times = [&](U64 a, U64 b) { return mont.reduce<Lazy>(static_cast<U128>(a) * b); };

    for (U64 round = 0;; ++round) {
        U64 c[Lanes], x[Lanes], y[Lanes], saved[Lanes];
        for (int l = 0; l < Lanes; ++l) {
            c[l] = round * Lanes + l + 1; // n > kTrialBound^2, so c and y stay below n
            y[l] = c[l] + 1;
            x[l] = saved[l] = y[l];
        }
        const auto step = [&](int l, U64 v) { return mont.reduce<Lazy>(static_cast<U128>(v) * v + c[l]); };
        U64 product = 1;
        U64 g = 1;
        for (U64 r = 1; g == 1; r <<= 1) {
            for (int l = 0; l < Lanes; ++l)
                x[l] = y[l];
            for (U64 i = 0; i < r; ++i)
                for (int l = 0; l < Lanes; ++l)
                    y[l] = step(l, y[l]);
            for (U64 k = 0; k < r && g == 1; k += kBatch) {
                for (int l = 0; l < Lanes; ++l)
                    saved[l] = y[l];
                const U64 steps = r - k < kBatch ? r - k : kBatch;
                for (U64 i = 0; i < steps; ++i) {
                    U64 lanes = 1;
                    for (int l = 0; l < Lanes; ++l) {
                        y[l] = step(l, y[l]);
                        lanes = l == 0 ? diff(x[l], y[l]) : times(lanes, diff(x[l], y[l]));
                    }
                    product = times(product, lanes);
                }
                g = gcd(product, n);
            }
        }
        if (g != n)
            return g;
        // The batch collapsed to 0 mod n; replay it one gcd at a time, walk by walk.
        for (int l = 0; l < Lanes; ++l) {
            for (U64 v = saved[l], i = 0; i < kBatch; ++i) {
                v = step(l, v);
                g = gcd(diff(x[l], v), n);
                if (g != 1)
                    break;
            }
            if (g != 1 && g != n)
                return g;
        }
        // Every walk met both factors' cycles at once: try other polynomials.
    }
}

class FactorList {
public:
    // False when p cannot be stored as a signed 32-bit element.
    bool add(int64_t p) noexcept
    {
        if (p > INT32_MAX)
            return false;
        m_items[m_count++] = static_cast<int32_t>(p);
        return true;
    }
    int count() const noexcept { return m_count; }
    const int32_t *items() const noexcept { return m_items; }

    void sort() noexcept
    {
        for (int i = 1; i < m_count; ++i) {
            const int32_t v = m_items[i];
            int j = i;
            for (; j > 0 && m_items[j - 1] > v; --j)
                m_items[j] = m_items[j - 1];
            m_items[j] = v;
        }
    }

private:
    int32_t m_items[kMaxFactors];
    int m_count = 0;
};

// Factors n > 1, which has no prime factor below kTrialBound. Stops at the first
// prime factor too large for an element.
bool factorLarge(U64 n, FactorList &out) noexcept
{
    // Entries have no prime factor below kTrialBound, so one under its square is
    // prime; each exceeds kTrialBound and together they divide n, so few pend.
    U64 pending[kMaxFactors];
    int top = 0;
    pending[top++] = n;
    while (top > 0) {
        const U64 m = pending[--top];
        if (m < kTrialBound * kTrialBound || isPrime(m)) {
            if (!out.add(static_cast<int64_t>(m)))
                return false;
            continue;
        }
        U64 d = exactSquareRoot(m);
        if (d != 0) {
            pending[top++] = d;
            pending[top++] = d;
            continue;
        }
        d = m < (U64(1) << 62) ? findDivisor<kRhoLanes, true>(m) : findDivisor<kRhoLanes, false>(m);
        pending[top++] = d;
        pending[top++] = m / d;
    }
    return true;
}

// Collects the factors of a nonzero value; false when one does not fit.
bool collectFactors(int64_t value, FactorList &out) noexcept
{
    // Unsigned negation keeps INT64_MIN exact: 2^63.
    U64 n = value < 0 ? 0 - static_cast<U64>(value) : static_cast<U64>(value);
    if (value < 0)
        out.add(-1);
    if (n == 1)
        return out.add(1);

    const int twos = __builtin_ctzll(n);
    n >>= twos;
    for (int i = 0; i < twos; ++i)
        out.add(2);

    for (const SmallPrime &sp : kSmallPrimes) {
        if (sp.prime * sp.prime > n)
            break;
        while (n * sp.inverse <= sp.limit) {
            n *= sp.inverse;
            out.add(static_cast<int64_t>(sp.prime));
        }
    }
    if (n == 1)
        return true;
    // The loop stops once p * p > n or all small primes are gone; either way a
    // cofactor below kTrialBound^2 has no divisor up to its square root.
    if (n < kTrialBound * kTrialBound)
        return out.add(static_cast<int64_t>(n));
    return factorLarge(n, out);
}

} // namespace

extern "C" ORVANTA_EXPORT void ORVANTA_CALL FindFactors(int64_t value, int32_t **factors)
{
    if (value == 0 || factors == nullptr)
        return;
    FactorList list;
    if (!collectFactors(value, list)) {
        DynArrayFree(factors);
        return;
    }
    list.sort();
    if (!DynArraySetLength(factors, list.count())) {
        DynArrayFree(factors);
        return;
    }
    for (int i = 0; i < list.count(); ++i)
        (*factors)[i] = list.items()[i];
}
