// The history table of the main window, a view of the history's rows: a title row (row 0)
// that scrolls with the others, read-only cells, columns resized by dragging their right
// border, each appended row scrolled into sight, and a horizontal scroll bar when the columns
// are wider than the view.
#pragma once

#include <QTableView>

class QFocusEvent;
class QMouseEvent;
class QEvent;
class QPoint;
class QRect;
class HistoryModel;

class HistoryGrid : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY(HistoryGrid)

public:
    static constexpr int kDefaultColumnWidth = 120;
    static constexpr int kDefaultRowHeight = 20;
    // Narrowest a drag can make a column, so that its border can still be grabbed.
    static constexpr int kMinimumColumnWidth = 8;

    // Shows history, which must outlive the grid.
    explicit HistoryGrid(HistoryModel *history, QWidget *parent = nullptr);

    // The model shown, as the history it is.
    HistoryModel *history() const;

    // Column widths 100, 100, 120, 300, as the window was designed.
    void setupColumns();

    // The column whose right border lies under a viewport point, -1 when none.
    int columnBorderAt(const QPoint &viewportPos) const;

    // The whole text of a cell its column cuts, empty for one that fits.
    QString cutText(const QModelIndex &index) const;

signals:
    // An appended row has been scrolled into the grid's view; rect is its first cell, in
    // viewport coordinates. Whoever holds the grid may scroll it into sight in turn.
    void appendedRowShown(const QRect &rect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void updateGeometries() override;
    // A row added at the bottom is scrolled into sight.
    void rowsInserted(const QModelIndex &parent, int start, int end) override;

private:
    void updateResizeCursor(const QPoint &viewportPos);

    int m_resizeColumn = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
};
