// The history grid: settings of the table, scrolling to a new row and resizing of columns by
// their border.
#include "ui/historygrid.h"

#include "history/historymodel.h"
#include "ui/titlerowdelegate.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>

#include <cstdlib>

namespace {

// How far from a column's border, in pixels on either side, a press still grabs it.
constexpr int kBorderGrip = 3;

} // namespace

HistoryGrid::HistoryGrid(HistoryModel *history, QWidget *parent)
    : QTableView(parent)
{
    // Sizes first, so that the sections the model brings get them.
    QHeaderView *columns = horizontalHeader();
    columns->setMinimumSectionSize(kMinimumColumnWidth);
    columns->setDefaultSectionSize(kDefaultColumnWidth);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->hide();
    QHeaderView *rows = verticalHeader();
    // The style's minimum follows the font and may exceed the 20 px rows.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kDefaultRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();

    setModel(history);

    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // By pixels, so that a column wider than the view can be read to its end, and the
    // keyboard's current column is brought into view whole rather than by a whole column.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One line per cell, clipped rather than wrapped or elided.
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);

    setItemDelegate(new TitleRowDelegate(this));

    // Needed to show the resize cursor while merely hovering over a border.
    viewport()->setMouseTracking(true);
}

HistoryModel *HistoryGrid::history() const
{
    return qobject_cast<HistoryModel *>(model());
}

void HistoryGrid::setupColumns()
{
    static constexpr int kDesignedWidths[] = {100, 100, 120, 300};
    for (int column = 0; column < 4; ++column)
        setColumnWidth(column, kDesignedWidths[column]);
}

void HistoryGrid::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (parent.isValid() || end != model()->rowCount() - 1 || model()->columnCount() == 0)
        return;
    // The view lays out new rows later; until then its scroll range stops short of them
    // and the scroll would leave the new row just out of sight.
    doItemsLayout();
    const QModelIndex first = model()->index(end, 0);
    scrollTo(first);
    emit appendedRowShown(visualRect(first));
}

void HistoryGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The last column's closing grid line may fall on the frame, as in the window's design;
    // that pixel alone is no reason for a scroll bar.
    QScrollBar *bar = horizontalScrollBar();
    if (bar->maximum() <= 1)
        bar->setRange(0, 0);
}

int HistoryGrid::columnBorderAt(const QPoint &viewportPos) const
{
    if (rowAt(viewportPos.y()) < 0)
        return -1;
    int found = -1;
    int foundDistance = kBorderGrip + 1;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        // The last pixel of a column is its grid line.
        const int border = columnViewportPosition(column) + columnWidth(column) - 1;
        const int distance = std::abs(viewportPos.x() - border);
        // On a tie the later column wins, so that a narrow column can still be widened.
        if (distance <= foundDistance && distance <= kBorderGrip) {
            found = column;
            foundDistance = distance;
        }
    }
    return found;
}

void HistoryGrid::updateResizeCursor(const QPoint &viewportPos)
{
    if (m_resizeColumn >= 0 || columnBorderAt(viewportPos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

void HistoryGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int column = event->button() == Qt::LeftButton ? columnBorderAt(pos) : -1;
    if (column < 0) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A press on a border resizes; it must not also select a cell.
    m_resizeColumn = column;
    m_resizeStartX = pos.x();
    m_resizeStartWidth = columnWidth(column);
    event->accept();
}

void HistoryGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizeColumn < 0) {
        updateResizeCursor(pos);
        QTableView::mouseMoveEvent(event);
        return;
    }
    const int width = m_resizeStartWidth + pos.x() - m_resizeStartX;
    setColumnWidth(m_resizeColumn, qMax(int(kMinimumColumnWidth), width));
    event->accept();
}

void HistoryGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_resizeColumn < 0 || event->button() != Qt::LeftButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    m_resizeColumn = -1;
    updateResizeCursor(event->position().toPoint());
    event->accept();
}

void HistoryGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && columnBorderAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

QString HistoryGrid::cutText(const QModelIndex &index) const
{
    if (!index.isValid() || sizeHintForIndex(index).width() <= visualRect(index).width())
        return QString();
    return index.data().toString();
}

bool HistoryGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave && m_resizeColumn < 0)
        viewport()->unsetCursor();
    // Cells are clipped at their column's width: one cut shows its whole text in a tooltip.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = cutText(index);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void HistoryGrid::focusInEvent(QFocusEvent *event)
{
    // The keyboard brings the focus to a cell in view, so that its frame is seen: the current
    // cell, or the first cell when none is current, if shown; otherwise the lowest whole row
    // shown, the newest after a task. Left alone, the first Tab would make the title cell
    // current even when rows have scrolled it away.
    if (event->reason() != Qt::MouseFocusReason && model()->rowCount() > 0 && model()->columnCount() > 0) {
        const QModelIndex current = currentIndex();
        const QRect shown = visualRect(current.isValid() ? current : model()->index(0, 0));
        if (shown.top() < 0 || shown.bottom() >= viewport()->height()) {
            int row = rowAt(viewport()->height() - 1);
            if (row < 0)
                row = model()->rowCount() - 1;
            else if (rowViewportPosition(row) + rowHeight(row) > viewport()->height() && row > 0)
                --row;
            selectionModel()->setCurrentIndex(model()->index(row, current.isValid() ? current.column() : 0),
                                              QItemSelectionModel::NoUpdate);
        }
    }
    QTableView::focusInEvent(event);
}
