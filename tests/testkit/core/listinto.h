// The listing loop run into a model alone, as by a window that shows nothing but the list:
// for the model's tests and the list box's benchmark.
#pragma once

#include "primelist/valuesource.h"
#include "tasks/engine.h"
#include "tasks/primelisting.h"

#include <cstdint>

namespace testkit {

// What the loop sees: the batches go to the model as they come; nothing stops it.
struct ListingIntoModel
{
    ValueSource &model;
    int64_t bar = 0;

    void showPercent(int64_t) {}
    void append(const int32_t *values, int count) { model.append(values, count); }
    void turn(int64_t position) { bar = position; }
    int64_t position() const { return bar; }
};

// The primes of 1..n the engine finds, appended to the model.
inline void listInto(ValueSource &model, int32_t n, const PrimeEngine &engine)
{
    ListingIntoModel listing{model};
    const int stopFlag = 0;
    orvanta::listing::run(n, engine, stopFlag, listing);
}

} // namespace testkit
