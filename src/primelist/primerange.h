// PrimeRange: the prime list a listing leaves, kept as what it is rather than number by
// number: the primes the engine finds from 1 up, in order, of which it holds every kBlock-th;
// the rows of a block are listed again from its first prime, by the same engine, when read.
#pragma once

#include "tasks/engine.h"
#include "primelist/valuesource.h"

#include <array>
#include <memory>
#include <vector>

class PrimeRange final : public ValueSource
{
    Q_OBJECT

public:
    // Rows listed again at a time: near 10^9 they span some 90,000 numbers, which the
    // engine sieves in about a tenth of a millisecond.
    static constexpr int kBlock = 4096;

    explicit PrimeRange(const PrimeEngine &engine, QObject *parent = nullptr);
    ~PrimeRange() override;

    qsizetype count() const override { return m_count; }
    qint32 at(qsizetype index) const override;
    qsizetype read(qsizetype first, qint32 *out, qsizetype capacity) const override;
    qint64 memoryBytes() const override;

protected:
    // The primes found next, in order, each above the last one.
    void appendValues(const qint32 *values, qsizetype count) override;

private:
    struct Listed
    {
        qsizetype block = -1;
        std::array<qint32, kBlock> values;
    };

    // The rows of the block, kBlock of them but in the last block.
    const qint32 *block(qsizetype index) const;

    PrimeEngine m_engine;
    qsizetype m_count = 0;
    std::vector<qint32> m_firsts; // the first prime of every block
    std::vector<qint32> m_last;   // the last block, as the primes came: it has no next first prime
    // The two blocks read last: a screenful across a block's edge is listed once.
    mutable std::array<std::unique_ptr<Listed>, 2> m_listed;
    mutable int m_older = 0;
};
