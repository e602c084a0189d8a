// PrimeRange: the prime list a listing leaves, kept as what it is rather than number by
// number: the primes the engine finds from 1 up, in order, of which it holds only anchors, a
// number and the rank of the first prime from it on: every kBlock-th prime of a listing, or
// the start of every span a counting listing counted. The rows of a block are listed again
// from the anchor before them, by the same engine, when read. A listing counted by formula
// leaves no anchors at all: each block's first prime is asked of NthPrime the first time a
// block is read, and kept.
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
    // Numbers listed again in one call: more starts the library's windows, which cost ten
    // times as much.
    static constexpr int32_t kPiece = int32_t{1} << 20;

    explicit PrimeRange(const PrimeEngine &engine, QObject *parent = nullptr);
    ~PrimeRange() override;

    qsizetype count() const override { return m_count; }
    qint32 at(qsizetype index) const override;
    qsizetype read(qsizetype first, qint32 *out, qsizetype capacity) const override;
    qint64 memoryBytes() const override;

    // The numbers after the last ones appended or counted, up to `last`, hold `count` primes:
    // rows the engine lists when they are read. Announced as appended rows.
    void appendCounted(qint32 last, qsizetype count);
    // The numbers 1..last hold `count` primes, found by their ranks (NthPrime) when read; the
    // range must be empty. Announced as appended rows.
    void appendRanked(qint32 last, qsizetype count);

protected:
    // The primes found next, in order, each above the last one.
    void appendValues(const qint32 *values, qsizetype count) override;

private:
    struct Anchor
    {
        qint32 from; // the primes from here on
        qint32 rank; // start at this row
    };
    struct Listed
    {
        qsizetype block = -1;
        std::array<qint32, kBlock> values;
    };

    // The rows of the block, kBlock of them but in the last block.
    const qint32 *block(qsizetype index) const;
    // Lists the block's rows again from the anchor before it; rows the engine no longer
    // finds where its counts put them stay 0.
    void listAgain(qsizetype index, qint32 *values) const;
    // The block of a ranked range from its first prime to the next block's; all 0 unless
    // the engine lists there exactly the primes the two ranks put at its ends.
    void listRanked(qsizetype index, qint32 *values) const;
    // The block's first prime by its rank, asked once; 0 or less when the engine fails.
    qint32 firstOfBlock(qsizetype index) const;

    PrimeEngine m_engine;
    qsizetype m_count = 0;
    qint32 m_covered = 0;         // the last number the rows account for
    std::vector<Anchor> m_anchors; // ascending in both
    std::vector<qint32> m_last;    // the last block as the primes came, when they came so
    bool m_lastKept = false;
    bool m_ranked = false;
    // Of a ranked range, each block's first prime, 0 until asked.
    mutable std::vector<qint32> m_firsts;
    // The two blocks read last: a screenful across a block's edge is listed once.
    mutable std::array<std::unique_ptr<Listed>, 2> m_listed;
    mutable int m_older = 0;
};
