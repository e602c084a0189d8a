// ValueStore: a compact append-only list of int32 values (about one byte per value for
// sorted lists with small gaps, such as primes), with fast random and sequential access;
// a TListBox keeps its items here unless given another model.
#pragma once

#include "primelist/pagedarray.h"
#include "primelist/valuesource.h"

#include <QtEndian>
#include <QtGlobal>

// Each value is coded against the one before it (0 before the first): a byte 0..254 is
// the difference, the byte 255 is followed by the value's 4 raw bytes (little-endian).
// Every kCheckpointInterval items a checkpoint records where the item's code starts and
// the value before it, so at(i) decodes at most kCheckpointInterval codes. Checkpoints
// take 12 bytes, under 1/20 byte per item.
class ValueStore final : public ValueSource
{
    Q_OBJECT

public:
    static constexpr int kCheckpointInterval = 256;
    static constexpr quint8 kEscape = 255;
    static constexpr int kPageShift = 20; // coded bytes are kept in 1 MiB pages
    static constexpr qsizetype kPageBytes = qsizetype(1) << kPageShift;
    using BytePages = PagedArray<quint8, kPageShift>;

    class Reader;

    explicit ValueStore(QObject *parent = nullptr) : ValueSource(parent) {}

    using ValueSource::append;
    void append(qint32 value) { append(&value, 1); }
    qsizetype count() const override { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Requires 0 <= index < count().
    qint32 at(qsizetype index) const override;
    qsizetype read(qsizetype first, qint32 *out, qsizetype capacity) const override;
    qint32 last() const { return m_last; }
    // Removes every value and releases the memory.
    void clear();

    // A reader positioned before item `first` (clamped to 0..count()). Appending to or
    // clearing the store invalidates its readers.
    Reader reader(qsizetype first = 0) const;

    // Bytes of coded values; memory held by the store, pages and checkpoints included.
    qint64 encodedBytes() const { return m_bytes.size(); }
    qint64 memoryBytes() const override;

protected:
    void appendValues(const qint32 *values, qsizetype count) override;

private:
    void appendOne(qint32 value);

    // Three 32-bit fields rather than a 64-bit one: no padding.
    struct Checkpoint
    {
        quint32 positionLow;  // offset of the item's code in m_bytes
        quint32 positionHigh;
        qint32 previous;      // value of the item before it (0 for item 0)

        qint64 position() const { return qint64(quint64(positionHigh) << 32 | positionLow); }
    };
    static_assert(sizeof(Checkpoint) == 12);

    BytePages m_bytes;
    PagedArray<Checkpoint, 16> m_checkpoints; // 65536 checkpoints (768 KiB) per page
    qsizetype m_count = 0;
    qint32 m_last = 0;
};

// Decodes consecutive values going forward; cheap to create and to copy.
class ValueStore::Reader
{
public:
    Reader() = default;

    bool hasNext() const { return m_index < m_count; }
    // Index of the item that next() returns.
    qsizetype index() const { return m_index; }

    // Requires hasNext().
    qint32 next()
    {
        const quint8 code = nextByte();
        ++m_index;
        if (code != kEscape) {
            // The coder only stores a difference when previous + difference fits.
            m_previous = qint32(quint32(m_previous) + code);
            return m_previous;
        }
        quint32 raw = 0;
        for (int shift = 0; shift < 32; shift += 8)
            raw |= quint32(nextByte()) << shift;
        m_previous = qint32(raw);
        return m_previous;
    }

    // Skips n items (n <= items left).
    void skip(qsizetype n)
    {
        while (n > 0) {
            // Straight over the page while a whole escape code surely fits in it.
            if (m_end - m_cursor > 4) {
                const quint8 *p = m_cursor;
                const quint8 *const limit = m_end - 4;
                quint32 value = quint32(m_previous);
                qsizetype left = n;
                while (left > 0 && p < limit) {
                    const quint8 code = *p++;
                    if (code != kEscape) {
                        value += code;
                    } else {
                        value = qFromLittleEndian<quint32>(p);
                        p += 4;
                    }
                    --left;
                }
                m_position += p - m_cursor;
                m_cursor = p;
                m_previous = qint32(value);
                m_index += n - left;
                n = left;
            } else {
                next();
                --n;
            }
        }
    }

private:
    friend class ValueStore;

    quint8 nextByte()
    {
        if (m_cursor == m_end) {
            qsizetype length = 0;
            m_cursor = m_bytes->run(m_position, &length);
            m_end = m_cursor + length;
        }
        ++m_position;
        return *m_cursor++;
    }

    const BytePages *m_bytes = nullptr;
    const quint8 *m_cursor = nullptr;
    const quint8 *m_end = nullptr;
    qint64 m_position = 0; // offset in m_bytes of the byte at m_cursor
    qsizetype m_index = 0;
    qsizetype m_count = 0;
    qint32 m_previous = 0;
};
