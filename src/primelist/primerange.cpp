// PrimeRange: anchors, and the blocks read listed again by the engine from them.
#include "primelist/primerange.h"

#include "tasks/primelisting.h"

#include <algorithm>

namespace {

// Primes a piece of kPiece numbers can hold at most (those from 1 hold 82,025).
constexpr qsizetype kMostInAPiece = qsizetype{1} << 17;

} // namespace

PrimeRange::PrimeRange(const PrimeEngine &engine, QObject *parent)
    : ValueSource(parent), m_engine(engine)
{
}

PrimeRange::~PrimeRange() = default;

// A single row can cost the listing of its whole block, so a run of rows is better fetched through
// read().
qint32 PrimeRange::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    return block(index / kBlock)[index % kBlock];
}

qsizetype PrimeRange::read(qsizetype first, qint32 *out, qsizetype capacity) const
{
    if (first < 0 || first >= m_count || capacity <= 0)
        return 0;
    const qsizetype end = first + std::min(capacity, m_count - first);
    for (qsizetype i = first; i < end;) {
        // One pass for each block touched: 200 rows from row 4000 are taken as 96 up to row 4096,
        // then 104 from the next block. The copy is made before block() is called again, since
        // that call may overwrite the slot its pointer leads to.
        const qsizetype blockEnd = std::min(end, (i / kBlock + 1) * kBlock);
        const qint32 *values = block(i / kBlock);
        out = std::copy_n(values + i % kBlock, blockEnd - i, out);
        i = blockEnd;
    }
    return end - first;
}

void PrimeRange::appendValues(const qint32 *values, qsizetype count)
{
    while (count > 0) {
        Q_ASSERT(values[0] > m_covered);
        // Values get an anchor only where a block begins. After a counted span of 5000 rows they
        // go on in mid-block without anchor or copy, covered by the span's own anchor, until row
        // 8192.
        if (m_count % kBlock == 0) {
            m_anchors.push_back(Anchor{values[0], qint32(m_count)});
            m_last.clear();
            m_lastKept = true;
        }
        const qsizetype taken = std::min(count, kBlock - m_count % kBlock);
        if (m_lastKept)
            m_last.insert(m_last.end(), values, values + taken);
        m_covered = values[taken - 1];
        values += taken;
        count -= taken;
        m_count += taken;
    }
}

void PrimeRange::appendCounted(qint32 last, qsizetype count)
{
    Q_ASSERT(last > m_covered && count >= 0);
    m_anchors.push_back(Anchor{m_covered + 1, qint32(m_count)});
    m_covered = last;
    // From here m_last would lack rows of the last block, so block() must not serve it.
    m_last.clear();
    m_lastKept = false;
    if (count == 0)
        return;
    const qsizetype first = m_count;
    m_count += count;
    emit rowsAppended(first, m_count - 1);
}

void PrimeRange::appendRanked(qint32 last, qsizetype count)
{
    Q_ASSERT(m_count == 0 && m_anchors.empty() && last > 0 && count >= 0);
    m_ranked = true;
    m_covered = last;
    // Rounded up: 5000 rows make two blocks, 4096 make one. listRanked() tells the last block by
    // this size.
    m_firsts.assign(size_t((count + kBlock - 1) / kBlock), 0);
    if (count == 0)
        return;
    m_count = count;
    emit rowsAppended(0, m_count - 1);
}

qint64 PrimeRange::memoryBytes() const
{
    qint64 bytes = qint64(sizeof(*this)) + qint64(m_anchors.capacity()) * qint64(sizeof(Anchor))
                   + qint64(m_firsts.capacity()) * qint64(sizeof(qint32))
                   + qint64(m_last.capacity()) * qint64(sizeof(qint32));
    for (const std::unique_ptr<Listed> &listed : m_listed)
        bytes += listed ? qint64(sizeof(Listed)) : 0;
    return bytes;
}

// Serves the last block from m_last if that is kept, otherwise from one of two slots, m_older
// naming the one to refill next. A hit makes the other slot the older, so going back and forth
// between two blocks lists nothing again. The pointer holds only until a later call refills its
// slot or an append changes m_last.
const qint32 *PrimeRange::block(qsizetype index) const
{
    if (m_lastKept && index == (m_count - 1) / kBlock)
        return m_last.data();
    for (int i = 0; i < int(m_listed.size()); ++i) {
        if (m_listed[i] && m_listed[i]->block == index) {
            m_older = 1 - i;
            return m_listed[i]->values.data();
        }
    }
    std::unique_ptr<Listed> &listed = m_listed[m_older];
    if (!listed)
        listed = std::make_unique<Listed>();
    m_older = 1 - m_older;
    listed->block = -1; // until listed, should the engine fail
    if (m_ranked)
        listRanked(index, listed->values.data());
    else
        listAgain(index, listed->values.data());
    listed->block = index;
    return listed->values.data();
}

void PrimeRange::listAgain(qsizetype index, qint32 *values) const
{
    const qsizetype first = index * kBlock;
    const qsizetype need = std::min<qsizetype>(kBlock, m_count - first);
    qsizetype filled = 0;
    // The last anchor at or before the block's first row.
    auto anchor = std::upper_bound(m_anchors.begin(), m_anchors.end(), first,
                                   [](qsizetype row, const Anchor &a) { return row < a.rank; });
    Q_ASSERT(anchor != m_anchors.begin());
    // Spans without primes give anchors of equal rank, and this lands on the last of them: for
    // ranks 0, 4096, 4096 and first row 4096 it is the third.
    --anchor;
    std::vector<qint32> scratch(size_t(std::min(kMostInAPiece, first + need - anchor->rank)));
    qsizetype rank = anchor->rank;
    while (filled < need) {
        const auto next = anchor + 1;
        const qint64 to = next != m_anchors.end() ? qint64(next->from) - 1 : qint64(m_covered);
        // Counted in 64 bits because a piece's end can pass the 32-bit range: 2,147,000,000 +
        // 1,048,575 is above 2,147,483,647.
        for (qint64 from = anchor->from; filled < need && from <= to;) {
            const qint64 pieceEnd = std::min(to, from + kPiece - 1);
            // Rows of this piece before the block's next one, to be passed over.
            const qsizetype skip = first + filled - rank;
            // With an anchor at rank 3000 and a full block 1 wanted, skip is 1096, so up to 1096 +
            // 4096 primes are asked for and the first 1096 dropped. Once rows are being filled,
            // rank equals first + filled and skip is 0.
            const int capacity = int(std::min(qsizetype(scratch.size()), skip + need - filled));
            const int got = orvanta::listing::listRange(m_engine, qint32(from), qint32(pieceEnd), scratch.data(), capacity);
            if (got > skip) {
                std::copy(scratch.begin() + skip, scratch.begin() + got, values + filled);
                filled += got - skip;
            }
            rank += got;
            from = got == capacity ? qint64(scratch[size_t(got) - 1]) + 1 : pieceEnd + 1;
        }
        if (filled == need || next == m_anchors.end())
            break;
        // The engine lists other primes than it counted: no row of the block can be placed.
        if (rank != next->rank) {
            filled = 0;
            break;
        }
        anchor = next;
    }
    std::fill(values + filled, values + kBlock, 0);
}

qint32 PrimeRange::firstOfBlock(qsizetype index) const
{
    qint32 &first = m_firsts[size_t(index)];
    // Ranks count from 1, so block 1 starts at the 4097th prime. After an answer of 0 or less the
    // next call asks again.
    if (first <= 0)
        first = m_engine.nthPrime(qint32(index * kBlock + 1));
    return first;
}

void PrimeRange::listRanked(qsizetype index, qint32 *values) const
{
    const qsizetype need = std::min<qsizetype>(kBlock, m_count - index * kBlock);
    const bool last = index + 1 == qsizetype(m_firsts.size());
    // The next block's first prime closes this one; the last block ends with the range.
    const qsizetype want = last ? need : need + 1;
    const qint32 from = firstOfBlock(index);
    const qint32 to = last ? m_covered : firstOfBlock(index + 1);
    // Room for one more than wanted, so that a prime too many shows.
    std::array<qint32, kBlock + 2> found;
    qsizetype filled = 0;
    // A failed rank lookup leaves filled at 0, and as want is at least 1, the check below fails
    // before found is read.
    if (from >= 2 && from <= to && to <= m_covered) {
        for (qint64 at = from; filled < want + 1 && at <= to;) {
            const qint64 pieceEnd = std::min<qint64>(to, at + kPiece - 1);
            const int room = int(want + 1 - filled);
            const int got = orvanta::listing::listRange(m_engine, qint32(at), qint32(pieceEnd), found.data() + filled, room);
            filled += got;
            at = got == room ? qint64(found[size_t(filled) - 1]) + 1 : pieceEnd + 1;
        }
    }
    // Before the last block want is 4097: the 4096 rows and the next block's first prime. A 4098th
    // prime in the span makes filled exceed want, and the whole block is then set to 0 rather than
    // given misplaced rows.
    const bool agrees = filled == want && found[0] == from && (last || found[size_t(want) - 1] == to);
    if (agrees)
        std::copy_n(found.begin(), need, values);
    std::fill(values + (agrees ? need : 0), values + kBlock, 0);
}
