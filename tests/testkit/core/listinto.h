// The listing loop run into a model alone, as by a window that shows nothing but the list:
// for the model's tests and the list box's benchmark.
#pragma once

#include "primelist/valuesource.h"
#include "tasks/engine.h"
#include "tasks/primelisting.h"

#include <cstdint>

namespace testkit {

// What the loop sees: the batches and counts go to the model as they come; nothing stops it.
template <typename Model>
struct ListingIntoModel
{
    Model &model;
    int64_t bar = 0;

    void showPercent(int64_t) {}
    void append(const int32_t *values, int count) { model.append(values, count); }
    void appendCounted(int64_t last, int64_t count) { model.appendCounted(qint32(last), count); }
    void appendRanked(int64_t last, int64_t count) { model.appendRanked(qint32(last), count); }
    void turn(int64_t position) { bar = position; }
    int64_t position() const { return bar; }
};

// The primes of 1..n the engine finds, appended to the model; counted where both the engine
// and the model can.
template <typename Model>
void listInto(Model &model, int32_t n, PrimeEngine engine)
{
    if constexpr (!requires { model.appendCounted(qint32(0), qsizetype(0)); })
        engine.countPrimeSpans = nullptr;
    if constexpr (!requires { model.appendRanked(qint32(0), qsizetype(0)); })
        engine.nthPrime = nullptr;
    ListingIntoModel<Model> listing{model};
    const int stopFlag = 0;
    orvanta::listing::run(n, engine, stopFlag, listing);
}

} // namespace testkit
