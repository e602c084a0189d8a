// ValueSource: the model of a list of int32 values, read by index and appended at the end.
// A TListBox shows one; it learns of appended rows from rowsAppended, whoever appends them.
// ValueStore keeps every value; other models may keep far less and work the values out when
// they are read.
#pragma once

#include <QObject>

class ValueSource : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ValueSource)

public:
    ~ValueSource() override = default;

    virtual qsizetype count() const = 0;
    // Requires 0 <= index < count().
    virtual qint32 at(qsizetype index) const = 0;
    // Copies the values from index `first` on, at most `capacity` of them, to out; returns how
    // many (none for `first` out of range). The cheap way to read a run of values.
    virtual qsizetype read(qsizetype first, qint32 *out, qsizetype capacity) const = 0;
    // Memory the model holds, itself included.
    virtual qint64 memoryBytes() const = 0;

    // Appends the values after the last one and announces them (rowsAppended).
    void append(const qint32 *values, qsizetype count)
    {
        if (count <= 0)
            return;
        const qsizetype first = this->count();
        appendValues(values, count);
        emit rowsAppended(first, this->count() - 1);
    }

signals:
    // Rows first..last have been appended.
    void rowsAppended(qsizetype first, qsizetype last);
    // Every row has been removed.
    void cleared();

protected:
    explicit ValueSource(QObject *parent = nullptr) : QObject(parent) {}
    virtual void appendValues(const qint32 *values, qsizetype count) = 0;
};
