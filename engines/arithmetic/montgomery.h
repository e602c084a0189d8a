// Montgomery arithmetic for the two prime libraries: products modulo an odd n without a division,
// on values kept in Montgomery form (x * R mod n, R = 2^bits of Word). Kestrilon's primality
// test runs it on 32-bit words, Murabeth's factorization on 64-bit ones.
#pragma once

#include <type_traits>

namespace orvanta::engines {

// The inverse of an odd d modulo 2^bits of Word: d is its own inverse to 3 bits, and each
// Newton step doubles the correct bits (5 steps give 96).
template <typename Word>
constexpr Word inverseModWord(Word d) noexcept
{
    static_assert(std::is_unsigned_v<Word> && sizeof(Word) >= sizeof(unsigned));
    Word x = d;
    for (int i = 0; i < 5; ++i)
        x *= 2 - d * x;
    return x;
}

// Arithmetic modulo an odd n, with Wide twice as wide as Word.
template <typename Word, typename Wide>
class Montgomery
{
    static_assert(sizeof(Wide) == 2 * sizeof(Word));
    static constexpr int kBits = 8 * sizeof(Word);

public:
    explicit Montgomery(Word n) noexcept
        : m_n(n)
        , m_inverse(inverseModWord(n))
        , m_one(Word(0 - n) % n)
        , m_r2(static_cast<Word>(static_cast<Wide>(m_one) * m_one % n))
    {
    }

    Word one() const noexcept { return m_one; }
    Word minusOne() const noexcept { return m_n - m_one; }

    // t / R mod n for t < n * R: the low words of t and m * n cancel. Exact gives a result
    // below n. Lazy skips the final correction and gives one in (0, 2n): it needs n < R / 4
    // and accepts operands below 2n.
    template <bool Lazy = false>
    Word reduce(Wide t) const noexcept
    {
        const Word m = static_cast<Word>(t) * m_inverse;
        const Word high = static_cast<Word>(t >> kBits);
        const Word mn = static_cast<Word>((static_cast<Wide>(m) * m_n) >> kBits);
        if constexpr (Lazy)
            return high - mn + m_n;
        const Word r = high - mn;
        return high < mn ? r + m_n : r;
    }

    Word mul(Word a, Word b) const noexcept { return reduce(static_cast<Wide>(a) * b); }

    // Any a below R: a * R^2 stays below n * R.
    Word toMontgomery(Word a) const noexcept { return mul(a, m_r2); }

    Word pow(Word base, Word exponent) const noexcept
    {
        Word result = m_one;
        while (exponent) {
            if (exponent & 1)
                result = mul(result, base);
            base = mul(base, base);
            exponent >>= 1;
        }
        return result;
    }

private:
    Word m_n;
    Word m_inverse;
    Word m_one;
    Word m_r2;
};

} // namespace orvanta::engines
