// The history file ("Historical.txt"): the whole history table, title row included, as
// comma-separated lines after a row-count and a column-count line.
#pragma once

#include "history/historyencoding.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QString;

// One cell as a field: enclosed in double quotes, inner quotes doubled, when it holds a
// double quote, a comma or a character from U+0001 to U+0020; otherwise unchanged.
QString historyField(const QString &cell);

// The file as text: "<rows> <rowsWord>", "<columnCount> <columnsWord>", then one line per
// row of exactly columnCount fields (a short row padded with empty fields, a long one cut),
// every line ended by CR LF. A negative columnCount counts as 0.
QString historyFileText(const QList<QStringList> &rows, int columnCount, const QString &rowsWord,
                        const QString &columnsWord);

// The file's exact bytes in the given encoding (byte-order mark included for UTF-8).
QByteArray historyFileBytes(const QList<QStringList> &rows, int columnCount,
                            const QString &rowsWord, const QString &columnsWord,
                            const HistoryEncoding &encoding = HistoryEncoding::fromLocale());

// Creates or replaces fileName (relative to the current directory) through a temporary file
// in the same directory, so a failure leaves any old file as it was; where the directory does
// not allow that but the file itself is writable, the file is overwritten in place. A link
// that someone else may have planted is replaced, never written through; a FIFO or other
// special file fails the save at once. Throws std::runtime_error naming the path and the
// reason.
void SaveHistoryFile(const QString &fileName, const QList<QStringList> &rows, int columnCount,
                     const QString &rowsWord, const QString &columnsWord,
                     const HistoryEncoding &encoding = HistoryEncoding::fromLocale());
