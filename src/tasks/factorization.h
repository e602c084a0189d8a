// Factor lists from FindFactors, owned for the length of one task.
#pragma once

#include "tasks/engine.h"

#include <QStringList>

#include <optional>

// The factors of value as FindFactors leaves them in an array of length 1 (one element 0),
// or none when they cannot be its prime factors: more of them than the value can have, a
// factor that is not prime, or a product other than the value. A negative value's list
// starts with -1; 1 and 0, which have no prime factors, may come back as themselves, and 1
// also as the empty product.
std::optional<QList<qint32>> findFactors(const PrimeEngine &engine, qint64 value);

// What the program says when FindFactors gave something other than the prime factors of value.
QString brokenFactorsText(qint64 value);

// The factor texts joined by " x ".
QString joinFactors(const QStringList &factors);
