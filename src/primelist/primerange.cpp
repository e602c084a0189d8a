// PrimeRange: the first prime of every block, and the blocks read listed again by the engine.
#include "primelist/primerange.h"

#include "tasks/primelisting.h"

#include <algorithm>

PrimeRange::PrimeRange(const PrimeEngine &engine, QObject *parent)
    : ValueSource(parent), m_engine(engine)
{
}

PrimeRange::~PrimeRange() = default;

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
        Q_ASSERT(m_count == 0 || values[0] > m_last.back());
        if (m_count % kBlock == 0) {
            m_firsts.push_back(values[0]);
            m_last.clear();
        }
        const qsizetype taken = std::min(count, kBlock - m_count % kBlock);
        m_last.insert(m_last.end(), values, values + taken);
        values += taken;
        count -= taken;
        m_count += taken;
    }
}

qint64 PrimeRange::memoryBytes() const
{
    qint64 bytes = qint64(sizeof(*this)) + qint64(m_firsts.capacity() + m_last.capacity()) * qint64(sizeof(qint32));
    for (const std::unique_ptr<Listed> &listed : m_listed)
        bytes += listed ? qint64(sizeof(Listed)) : 0;
    return bytes;
}

const qint32 *PrimeRange::block(qsizetype index) const
{
    if (index == qsizetype(m_firsts.size()) - 1)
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
    // The next block's first prime bounds this one: kBlock primes from its own first one.
    const qint32 from = m_firsts[size_t(index)];
    const qint32 to = m_firsts[size_t(index) + 1] - 1;
    const int got = orvanta::listing::listRange(m_engine, from, to, listed->values.data(), kBlock);
    // An engine that no longer finds what it found leaves those rows at 0.
    std::fill(listed->values.begin() + std::max(got, 0), listed->values.end(), 0);
    listed->block = index;
    return listed->values.data();
}
