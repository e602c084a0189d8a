// The history table of the main window: four columns, a title row (row 0) that scrolls with
// the others, read-only cells and columns resized by dragging their right border.
#pragma once

#include <QTableWidget>

class QFocusEvent;
class QMouseEvent;
class QEvent;
class QPoint;
class QString;
#include <QtCore/qcontainerfwd.h> // declares QStringList, an alias that cannot be forward-declared

class HistoryGrid : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(HistoryGrid)

public:
    static constexpr int kDefaultColumnWidth = 120;
    static constexpr int kDefaultRowHeight = 20;
    // Narrowest a drag can make a column, so that its border can still be grabbed.
    static constexpr int kMinimumColumnWidth = 8;

    explicit HistoryGrid(QWidget *parent = nullptr);

    // Column widths 100, 100, 120, 300 and the four titles in row 0.
    void setupTitles(const QStringList &titles);

    // Column first, as in the grid's cell addressing; empty for a cell never written.
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString &text);

    // Every row's cell texts, row 0 (the titles) first; each row has columnCount() texts,
    // empty for a cell without an item.
    QList<QStringList> rows() const;

    // The column whose right border lies under a viewport point, -1 when none.
    int columnBorderAt(const QPoint &viewportPos) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void updateResizeCursor(const QPoint &viewportPos);

    int m_resizeColumn = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
};
