// ValueSource: where a TListBox's items come from: int32 values read by index, appended at the
// end. The box's own ValueStore keeps them all; other sources may keep far less and work the
// values out when they are read.
#pragma once

#include <QtGlobal>

class ValueSource
{
public:
    virtual ~ValueSource() = default;

    virtual qsizetype count() const = 0;
    // Requires 0 <= index < count().
    virtual qint32 at(qsizetype index) const = 0;
    // Copies the values from index `first` on, at most `capacity` of them, to out; returns how
    // many (none for `first` out of range). The cheap way to read a run of values.
    virtual qsizetype read(qsizetype first, qint32 *out, qsizetype capacity) const = 0;
    virtual void append(const qint32 *values, qsizetype count) = 0;
    // Memory the source holds, itself included.
    virtual qint64 memoryBytes() const = 0;

protected:
    ValueSource() = default;
    ValueSource(const ValueSource &) = default;
    ValueSource(ValueSource &&) = default;
    ValueSource &operator=(const ValueSource &) = default;
    ValueSource &operator=(ValueSource &&) = default;
};
