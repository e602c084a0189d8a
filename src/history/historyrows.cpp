// Appending one history row to a table.
#include "history/historyrows.h"

#include <QStringList>
#include <QTableWidget>

namespace {

bool rowHasText(const QTableWidget *grid, int row)
{
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem *item = grid->item(row, column);
        if (item && !item->text().isEmpty())
            return true;
    }
    return false;
}

} // namespace

void AppendHistoryRow(QTableWidget *grid, const QStringList &values)
{
    if (!grid)
        return;
    // A grid always has its title row; a table without any row gets one to write into.
    if (grid->rowCount() == 0 || rowHasText(grid, 0))
        grid->setRowCount(grid->rowCount() + 1);

    const int row = grid->rowCount() - 1;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QString text = values.value(column);
        if (QTableWidgetItem *item = grid->item(row, column)) {
            item->setText(text);
        } else {
            // A prototype, when the table has one, carries its item flags (e.g. not editable).
            const QTableWidgetItem *prototype = grid->itemPrototype();
            QTableWidgetItem *fresh = prototype ? prototype->clone() : new QTableWidgetItem;
            fresh->setText(text);
            grid->setItem(row, column, fresh);
        }
    }
    if (grid->columnCount() > 0) {
        // The view lays out new rows later; until then its scroll range stops short of them
        // and the scroll below would leave the new row just out of sight.
        grid->doItemsLayout();
        grid->scrollToItem(grid->item(row, 0));
    }
}
