// Appending one history row to the table.
#include "history/historyrows.h"

#include "history/historymodel.h"

#include <QStringList>

namespace {

bool rowHasText(const HistoryModel &history, int row)
{
    for (int column = 0; column < history.columnCount(); ++column) {
        if (!history.cellText(column, row).isEmpty())
            return true;
    }
    return false;
}

} // namespace

void AppendHistoryRow(HistoryModel *history, const QStringList &values)
{
    if (!history)
        return;
    // A table always has its title row; one without any row gets one to write into.
    if (history->rowCount() == 0 || rowHasText(*history, 0)) {
        history->appendRow(values);
        return;
    }
    for (int column = 0; column < history->columnCount(); ++column)
        history->setCellText(column, 0, values.value(column));
}
