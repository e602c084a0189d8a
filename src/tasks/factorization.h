// Factor lists from FindFactors, owned for the length of one task.
#pragma once

#include "tasks/engine.h"

#include <QStringList>

// The factors of value as FindFactors leaves them in an array of length 1
// (one element 0), so an array left untouched reads as the single factor 0.
QList<qint32> findFactors(const PrimeEngine &engine, qint64 value);

// The factor texts joined by " x ".
QString joinFactors(const QStringList &factors);
