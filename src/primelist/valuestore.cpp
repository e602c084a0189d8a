// ValueStore: coding of appended values and positioning of readers via checkpoints.
#include "primelist/valuestore.h"

// Codes the value against m_last, so a code can be read only after the ones before it: after 7, an
// 11 is the byte 4, while a 5 takes five bytes, the escape and the raw value.
void ValueStore::appendOne(qint32 value)
{
    // Taken before the code is written, while m_last is still the preceding value.
    if (m_count % kCheckpointInterval == 0) {
        const quint64 position = quint64(m_bytes.size());
        m_checkpoints.push_back(Checkpoint{quint32(position), quint32(position >> 32), m_last});
    }

    const qint64 difference = qint64(value) - qint64(m_last);
    if (difference >= 0 && difference < kEscape) {
        m_bytes.push_back(quint8(difference));
    } else {
        const quint32 raw = quint32(value);
        m_bytes.push_back(kEscape);
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(quint8(raw >> shift));
    }
    m_last = value;
    ++m_count;
}

void ValueStore::appendValues(const qint32 *values, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        appendOne(values[i]);
}

qint32 ValueStore::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    Reader r = reader(index);
    return r.next();
}

qsizetype ValueStore::read(qsizetype first, qint32 *out, qsizetype capacity) const
{
    if (first < 0 || first >= m_count)
        return 0;
    Reader r = reader(first);
    qsizetype n = 0;
    for (; n < capacity && r.hasNext(); ++n)
        out[n] = r.next();
    return n;
}

void ValueStore::clear()
{
    m_bytes.clear();
    m_checkpoints.clear();
    m_count = 0;
    // Readers start item 0 from a previous value of 0, so the coder must too.
    m_last = 0;
    emit cleared();
}

ValueStore::Reader ValueStore::reader(qsizetype first) const
{
    first = qBound<qsizetype>(0, first, m_count);
    Reader r;
    r.m_bytes = &m_bytes;
    r.m_count = m_count;
    // With 256 items stored, a reader for row 256 has no checkpoint to start from, only the end to
    // stand at.
    if (first == m_count) {
        r.m_index = m_count;
        return r;
    }
    const Checkpoint &checkpoint = m_checkpoints[first / kCheckpointInterval];
    r.m_position = checkpoint.position();
    r.m_previous = checkpoint.previous;
    r.m_index = first - first % kCheckpointInterval;
    // For item 300 it starts at checkpoint 1, item 256, and decodes 44 codes.
    r.skip(first - r.m_index);
    return r;
}

qint64 ValueStore::memoryBytes() const
{
    return qint64(sizeof(*this)) + m_bytes.allocatedBytes() + m_checkpoints.allocatedBytes();
}
