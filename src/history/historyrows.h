// Adding a completed task to the history table.
#pragma once

#include <QtCore/qcontainerfwd.h> // declares QStringList, an alias that cannot be forward-declared
class HistoryModel;

// Adds a row at the bottom when any cell of row 0 (the titles) has text, or when the table has
// no row: column i gets values[i], or the empty text when there are fewer values; values beyond
// the last column are ignored. With an all-empty title row the call writes row 0 itself
// instead. Views learn of an added row from the model's rowsInserted, and scroll it into sight.
void AppendHistoryRow(HistoryModel *history, const QStringList &values);
