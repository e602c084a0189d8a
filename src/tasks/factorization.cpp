// Calling FindFactors with the caller's side of the array contract.
#include "tasks/factorization.h"

#include <new>

QList<qint32> findFactors(const PrimeEngine &engine, qint64 value)
{
    int32_t *array = nullptr;
    if (!DynArraySetLength(&array, 1))
        throw std::bad_alloc();
    engine.findFactors(value, &array);
    QList<qint32> factors;
    const int32_t length = DynArrayLength(array);
    factors.reserve(length);
    for (int32_t i = 0; i < length; ++i)
        factors << array[i];
    DynArrayFree(&array);
    return factors;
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
