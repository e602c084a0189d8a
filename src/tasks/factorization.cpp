// Calling FindFactors with the caller's side of the array contract, and checking what it
// gives back before anything reads it as the number's factors.
#include "tasks/factorization.h"

#include <bit>
#include <new>

namespace {

// Trial division: factors are 32-bit, so at most some 7,700 divisions.
bool isPrime(uint32_t n)
{
    if (n < 4)
        return n >= 2;
    if (n % 2 == 0 || n % 3 == 0)
        return false;
    for (uint32_t d = 5; d * d <= n; d += 6) {
        if (n % d == 0 || n % (d + 2) == 0)
            return false;
    }
    return true;
}

// Every prime factor is at least 2, so a magnitude below 2^k has fewer than k of them.
int32_t mostFactors(uint64_t magnitude, bool negative)
{
    const int32_t primes = magnitude < 2 ? 1 : int32_t(std::bit_width(magnitude)) - 1;
    return primes + (negative ? 1 : 0);
}

bool arePrimeFactors(const int32_t *elements, int32_t count, uint64_t magnitude, bool negative)
{
    int32_t i = 0;
    if (negative) {
        if (count == 0 || elements[0] != -1)
            return false;
        i = 1;
    }
    if (magnitude < 2 && count - i == 1)
        return elements[i] == int32_t(magnitude);
    uint64_t product = 1;
    for (; i < count; ++i) {
        const int32_t factor = elements[i];
        if (factor < 2 || !isPrime(uint32_t(factor)))
            return false;
        // Past the magnitude the product only grows: stop before it can overflow.
        if (product > magnitude / uint64_t(factor))
            return false;
        product *= uint64_t(factor);
    }
    return product == magnitude;
}

} // namespace

std::optional<QList<qint32>> findFactors(const PrimeEngine &engine, qint64 value)
{
    int32_t *array = nullptr;
    if (!DynArraySetLength(&array, 1))
        throw std::bad_alloc();
    engine.findFactors(value, &array);
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - uint64_t(value) : uint64_t(value);
    // A count past what the value can have says nothing of the memory behind it: no element
    // is read then.
    const int32_t length = DynArrayLength(array);
    std::optional<QList<qint32>> factors;
    if (length >= 0 && length <= mostFactors(magnitude, negative)
        && arePrimeFactors(array, length, magnitude, negative))
        factors.emplace(array, array + length);
    DynArrayFree(&array);
    return factors;
}

QString brokenFactorsText(qint64 value)
{
    return QStringLiteral("The file %1 did not return the prime factors of %2.")
        .arg(QStringLiteral("Murabeth.dll"))
        .arg(value);
}

QString joinFactors(const QStringList &factors)
{
    QString text;
    QString separator;
    for (const QString &factor : factors) {
        text += separator + factor;
        separator = QStringLiteral(" x ");
    }
    return text;
}
