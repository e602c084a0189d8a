// Tests of the history grid as a widget over the history's rows: its layout, read-only cells,
// title-row painting, scrolling to a new row and column resizing by dragging a border.
#include "history/historymodel.h"
#include "history/historyrows.h"
#include "ui/historygrid.h"
#include "ui/titlerowdelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

const QStringList titles{"Valor", "Acção", "Tempo (hh:mm:ss.ms)", "Factorização"};

// A shown grid with titles and two ordinary rows.
void prepare(HistoryGrid &grid)
{
    grid.resize(700, 200);
    grid.setupColumns();
    grid.history()->setTitles(titles);
    AppendHistoryRow(grid.history(), {"17", "Primo?", "00:00:03.512", ""});
    AppendHistoryRow(grid.history(), {"12", "Factorização", "00:00:00.031", "2 x 2 x 3"});
    grid.show();
}

QRect cellRect(const HistoryGrid &grid, int column, int row)
{
    return QRect(grid.columnViewportPosition(column), grid.rowViewportPosition(row),
                 grid.columnWidth(column), grid.rowHeight(row));
}

// The bounding box of the pixels in area that differ from its background.
QRect inkBox(const QImage &image, const QRect &area, QRgb background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage renderViewport(HistoryGrid &grid)
{
    return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QList<int> columnWidths(const HistoryGrid &grid)
{
    QList<int> widths;
    for (int column = 0; column < grid.history()->columnCount(); ++column)
        widths << grid.columnWidth(column);
    return widths;
}

// A table whose cells claim to be editable: the grid itself must still refuse to edit them.
class EditableHistory : public HistoryModel
{
public:
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return HistoryModel::flags(index) | Qt::ItemIsEditable;
    }
};

// Where a cell's text must lie.
enum class Placement { TwoPixelsIn, LeftAndCentred };

// Viewport x of the grid line closing a column.
int borderOf(const HistoryGrid &grid, int column)
{
    return grid.columnViewportPosition(column) + grid.columnWidth(column) - 1;
}

} // namespace

Q_DECLARE_METATYPE(Placement)

class HistoryGridTest : public QObject
{
    Q_OBJECT

private slots:
    void freshGridLayout();
    void setupColumnsSetsWidths();
    void cellsCannotBeEdited_data();
    void cellsCannotBeEdited();
    void titleRowColour_data();
    void titleRowColour();
    void textPlacement_data();
    void textPlacement();
    void dragColumnBorder_data();
    void dragColumnBorder();
    void hoverOverBorderShowsResizeCursor();
    void appendScrollsNewRowIntoView();
    void focusFrameOnCurrentCell_data();
    void focusFrameOnCurrentCell();
    void columnsWiderThanTheViewScroll_data();
    void columnsWiderThanTheViewScroll();
};

void HistoryGridTest::freshGridLayout()
{
    HistoryModel history;
    HistoryGrid grid(&history);
    QCOMPARE(history.columnCount(), 4);
    QCOMPARE(history.rowCount(), 1);
    QCOMPARE(columnWidths(grid), (QList<int>{120, 120, 120, 120}));
    QCOMPARE(grid.rowHeight(0), 20);
    // The title row is an ordinary row: no header above it or beside it.
    QVERIFY(grid.horizontalHeader()->isHidden());
    QVERIFY(grid.verticalHeader()->isHidden());
    QVERIFY(grid.showGrid());
    QCOMPARE(grid.palette().color(QPalette::Base), QColor(Qt::white));

    // Rows added later get the same height, whatever the font suggests.
    grid.setupColumns();
    history.setTitles(titles);
    AppendHistoryRow(&history, {"1", "a", "b", "c"});
    QCOMPARE(history.rowCount(), 2);
    QCOMPARE(grid.rowHeight(1), 20);

    // Columns wider than the view bring up a horizontal scroll bar.
    grid.resize(200, 100);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.horizontalScrollBar()->isVisible());
}

void HistoryGridTest::setupColumnsSetsWidths()
{
    HistoryModel history;
    history.setTitles(titles);
    HistoryGrid grid(&history);
    grid.setupColumns();
    QCOMPARE(columnWidths(grid), (QList<int>{100, 100, 120, 300}));
    // The titles are the model's: the grid shows them and leaves them as they are.
    QCOMPARE(history.rows(), QList<QStringList>{titles});
}

void HistoryGridTest::cellsCannotBeEdited_data()
{
    QTest::addColumn<int>("action");
    // A table whose cells say they are editable: the grid itself must still refuse.
    QTest::addColumn<bool>("editableTable");
    QTest::newRow("double click") << 0 << false;
    QTest::newRow("F2 key") << 1 << false;
    QTest::newRow("typing a digit") << 2 << false;
    QTest::newRow("edit()") << 3 << false;
    QTest::newRow("double click, editable table") << 0 << true;
    QTest::newRow("F2 key, editable table") << 1 << true;
    QTest::newRow("typing a digit, editable table") << 2 << true;
}

void HistoryGridTest::cellsCannotBeEdited()
{
    QFETCH(int, action);
    QFETCH(bool, editableTable);

    HistoryModel plain;
    EditableHistory editable;
    HistoryGrid grid(editableTable ? &editable : &plain);
    prepare(grid);
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    const QModelIndex cell = grid.history()->index(1, 1);
    grid.setCurrentIndex(cell);
    const QPoint cellCentre = cellRect(grid, 1, 1).center();

    switch (action) {
    case 0:
        // A real double click: a click, then the press that the system reports as double.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre);
        break;
    case 1:
        QTest::keyClick(&grid, Qt::Key_F2);
        break;
    case 2:
        QTest::keyClick(&grid, Qt::Key_5);
        break;
    case 3:
        grid.edit(cell);
        break;
    }
    // An opened editor would be a line edit inside the grid, holding the focus.
    QVERIFY(grid.findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(grid.history()->cellText(1, 1), QStringLiteral("Primo?"));
    QVERIFY(!grid.isPersistentEditorOpen(cell));
    QCOMPARE(QApplication::focusWidget(), &grid);
}

void HistoryGridTest::titleRowColour_data()
{
    QTest::addColumn<bool>("selectTitleRow");
    QTest::addColumn<bool>("focused");

    QTest::newRow("nothing selected") << false << false;
    QTest::newRow("title row selected and current") << true << false;
    QTest::newRow("title row selected, current and focused") << true << true;
}

void HistoryGridTest::titleRowColour()
{
    QFETCH(bool, selectTitleRow);
    QFETCH(bool, focused);

    HistoryModel history;
    HistoryGrid grid(&history);
    prepare(grid);
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (focused) {
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        QTRY_VERIFY(grid.hasFocus());
    }
    if (selectTitleRow) {
        grid.setCurrentIndex(history.index(0, 1));
        grid.selectRow(0);
    }

    const QImage image = renderViewport(grid);
    const QColor title = TitleRowDelegate::titleColour();
    QCOMPARE(title, QColor(245, 249, 252));
    for (int column = 0; column < 4; ++column) {
        // Bottom-right inner corner: clear of the text and of the grid line.
        const QRect titleCell = cellRect(grid, column, 0);
        const QPoint inTitle = titleCell.bottomRight() - QPoint(3, 3);
        QCOMPARE(image.pixelColor(inTitle), title);
        const QPoint inBody = cellRect(grid, column, 2).bottomRight() - QPoint(3, 3);
        QCOMPARE(image.pixelColor(inBody), QColor(Qt::white));
    }
}

void HistoryGridTest::textPlacement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<Placement>("placement");

    QTest::newRow("title row: 2 px in from the top-left corner")
        << 0 << TitleRowDelegate::titleColour() << Placement::TwoPixelsIn;
    QTest::newRow("body row: at the left, centred vertically")
        << 1 << QColor(Qt::white) << Placement::LeftAndCentred;
}

void HistoryGridTest::textPlacement()
{
    QFETCH(int, row);
    QFETCH(QColor, background);
    QFETCH(Placement, placement);

    HistoryModel history;
    HistoryGrid grid(&history);
    prepare(grid);
    history.setCellText(0, row, "W");
    // Without the focus, whose frame the current cell would show.
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.clearFocus();

    const QImage image = renderViewport(grid);
    const QRect cell = cellRect(grid, 0, row).adjusted(0, 0, -1, -1); // without the grid line
    const QRect ink = inkBox(image, cell, background.rgb());
    QVERIFY(!ink.isEmpty());

    if (placement == Placement::TwoPixelsIn) {
        // Where the same glyph lies when drawn from a top-left corner at (0, 0).
        QImage reference(cell.size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        {
            QPainter painter(&reference);
            painter.setFont(grid.font());
            painter.setPen(grid.palette().color(QPalette::Text));
            painter.drawText(reference.rect(), Qt::AlignLeft | Qt::AlignTop, "W");
        }
        const QRect expected = inkBox(reference, reference.rect(), QColor(Qt::white).rgb())
                                   .translated(cell.topLeft() + QPoint(2, 2));
        QCOMPARE(ink, expected);
    } else {
        QVERIFY2(ink.left() - cell.left() < 10, "text not at the left");
        const int above = ink.top() - cell.top();
        const int below = cell.bottom() - ink.bottom();
        QVERIFY2(qAbs(above - below) <= 4,
                 qPrintable(QStringLiteral("%1 px above, %2 px below").arg(above).arg(below)));
    }
}

void HistoryGridTest::dragColumnBorder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pressOffset"); // from the column's border line
    QTest::addColumn<int>("dragBy");
    QTest::addColumn<QList<int>>("expectedWidths");

    QTest::newRow("widen first column on the title row")
        << 0 << 0 << 0 << 40 << QList<int>{140, 100, 120, 300};
    QTest::newRow("narrow second column on a body row")
        << 1 << 2 << 0 << -30 << QList<int>{100, 70, 120, 300};
    QTest::newRow("grab 2 px left of the border")
        << 2 << 1 << -2 << 15 << QList<int>{100, 100, 135, 300};
    QTest::newRow("grab 2 px right of the border")
        << 2 << 1 << 2 << -20 << QList<int>{100, 100, 100, 300};
    QTest::newRow("last column widened")
        << 3 << 1 << 0 << 25 << QList<int>{100, 100, 120, 325};
    QTest::newRow("cannot shrink below the minimum")
        << 0 << 1 << 0 << -500 << QList<int>{HistoryGrid::kMinimumColumnWidth, 100, 120, 300};
    QTest::newRow("press inside a cell does not resize")
        << 1 << 1 << -30 << 40 << QList<int>{100, 100, 120, 300};
}

void HistoryGridTest::dragColumnBorder()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, pressOffset);
    QFETCH(int, dragBy);
    QFETCH(QList<int>, expectedWidths);

    HistoryModel history;
    HistoryGrid grid(&history);
    prepare(grid);
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(QModelIndex());

    QWidget *viewport = grid.viewport();
    const int y = cellRect(grid, column, row).center().y();
    const QPoint press(borderOf(grid, column) + pressOffset, y);
    const QPoint halfway = press + QPoint(dragBy / 2, 0);
    const QPoint end = press + QPoint(dragBy, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    QTest::mouseMove(viewport, halfway);
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);

    QCOMPARE(columnWidths(grid), expectedWidths);
    const bool onBorder = qAbs(pressOffset) <= 2;
    // A resize leaves the current cell alone; an ordinary press selects.
    QCOMPARE(grid.currentIndex().row(), onBorder ? -1 : row);
}

void HistoryGridTest::hoverOverBorderShowsResizeCursor()
{
    HistoryModel history;
    HistoryGrid grid(&history);
    prepare(grid);
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QWidget *viewport = grid.viewport();
    const int y = cellRect(grid, 0, 1).center().y();

    QTest::mouseMove(viewport, QPoint(borderOf(grid, 1), y));
    QCOMPARE(viewport->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(viewport, QPoint(borderOf(grid, 1) - 30, y));
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
}

void HistoryGridTest::appendScrollsNewRowIntoView()
{
    HistoryModel history;
    HistoryGrid grid(&history);
    grid.resize(700, 120);
    grid.show();
    grid.setupColumns();
    history.setTitles(titles);
    for (int n = 1; n <= 40; ++n)
        AppendHistoryRow(&history, {QString::number(n), "Primo?", "00:00:00.001"});

    // Rows scroll whole, so the last one may lose its bottom pixel; its middle must show.
    const int last = history.rowCount() - 1;
    const QRect lastRow = grid.visualRect(history.index(last, 0));
    QVERIFY2(grid.viewport()->rect().contains(lastRow.center()),
             qPrintable(QStringLiteral("last row at y=%1..%2, viewport height %3")
                            .arg(lastRow.top()).arg(lastRow.bottom())
                            .arg(grid.viewport()->height())));
    QCOMPARE(grid.rowAt(lastRow.center().y()), last);
}

void HistoryGridTest::focusFrameOnCurrentCell_data()
{
    QTest::addColumn<int>("currentRow"); // -1: none, as when the grid first takes the focus
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<int>("rows"); // task rows below the titles; 10 rows fill the grid
    QTest::addColumn<QPoint>("framed"); // column, row

    // The Tab key makes a cell in view current: the title while it shows, the newest row once
    // the rows have scrolled the titles away.
    QTest::newRow("reached by Tab, title cell") << -1 << -1 << true << 2 << QPoint(0, 0);
    QTest::newRow("reached by Tab, titles scrolled away") << -1 << -1 << true << 20 << QPoint(0, 20);
    QTest::newRow("title cell current") << 0 << 2 << true << 2 << QPoint(2, 0);
    QTest::newRow("title cell current, scrolled away") << 0 << 2 << true << 20 << QPoint(2, 20);
    QTest::newRow("body cell current") << 2 << 1 << true << 2 << QPoint(1, 2);
    QTest::newRow("body cell, focus set by the program") << 1 << 3 << false << 2 << QPoint(3, 1);
}

void HistoryGridTest::focusFrameOnCurrentCell()
{
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(bool, byTab);
    QFETCH(int, rows);
    QFETCH(QPoint, framed);

    HistoryModel history; // outlives the grid
    QWidget window;
    auto *before = new QLineEdit(&window);
    before->setGeometry(0, 0, 100, 20);
    auto *grid = new HistoryGrid(&history, &window);
    grid->setGeometry(0, 30, 700, 200);
    grid->setupColumns();
    history.setTitles(titles);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (int row = 1; row <= rows; ++row)
        AppendHistoryRow(&history, {QString::number(row), "Primo?", "00:00:03.512", ""});
    if (currentRow >= 0)
        grid->selectionModel()->setCurrentIndex(history.index(currentRow, currentColumn),
                                                QItemSelectionModel::NoUpdate);
    grid->scrollToBottom(); // as the appends leave it
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    const QImage unfocused = renderViewport(*grid);
    if (byTab)
        QTest::keyClick(before, Qt::Key_Tab);
    else
        grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(QPoint(grid->currentIndex().column(), grid->currentIndex().row()), framed);
    const QImage focused = renderViewport(*grid);

    // The current cell shows the mark; nothing else changes.
    const QRect cell = cellRect(*grid, framed.x(), framed.y());
    bool marked = false;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            QVERIFY2(cell.contains(x, y), qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
            marked = true;
        }
    }
    QVERIFY2(marked, "no focus frame");
    // A title cell keeps its fill inside the frame.
    if (framed.y() == 0)
        QCOMPARE(focused.pixelColor(cell.bottomRight() - QPoint(3, 3)), TitleRowDelegate::titleColour());
}

void HistoryGridTest::columnsWiderThanTheViewScroll_data()
{
    QTest::addColumn<int>("width"); // of the grid, frame included; the columns take 620 px
    QTest::addColumn<int>("rows");  // task rows below the titles; 10 rows fill the grid
    QTest::addColumn<bool>("scrollBar");

    QTest::newRow("columns fit") << 700 << 2 << false;
    // The main window's design: the last column's closing line falls on the frame.
    QTest::newRow("closing line on the frame") << 621 << 2 << false;
    QTest::newRow("vertical scroll bar takes the room") << 621 << 20 << true;
    QTest::newRow("narrow grid") << 300 << 2 << true;
    QTest::newRow("narrower than a column") << 200 << 20 << true;
}

void HistoryGridTest::columnsWiderThanTheViewScroll()
{
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(bool, scrollBar);

    HistoryModel history;
    HistoryGrid grid(&history);
    grid.resize(width, 200);
    grid.setupColumns();
    history.setTitles(titles);
    for (int row = 1; row <= rows; ++row)
        AppendHistoryRow(&history, {QString::number(row), "Primo?", "00:00:03.512", ""});
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setCurrentIndex(history.index(rows, 0));
    QCOMPARE(grid.horizontalScrollBar()->isVisible(), scrollBar);

    // The current cell in view, but for its closing grid line; a column wider than the view
    // shows its left part. Empty when it does, else where it lies.
    const auto outOfView = [&grid](int column) -> QString {
        const QRect cell = grid.visualRect(grid.currentIndex());
        if (grid.currentIndex().column() != column)
            return QStringLiteral("current column %1, not %2").arg(grid.currentIndex().column()).arg(column);
        const QRect shown = grid.viewport()->rect();
        const QRect needed(cell.topLeft(), QSize(qMin(cell.width() - 1, shown.width()), cell.height()));
        if (shown.contains(needed))
            return QString();
        return QStringLiteral("column %1 at x %2..%3 of %4").arg(column).arg(cell.left()).arg(cell.right()).arg(shown.width());
    };
#define IN_VIEW(column) QVERIFY2(outOfView(column).isEmpty(), qPrintable(outOfView(column)))
    QTest::keyClick(&grid, Qt::Key_End);
    IN_VIEW(3);
    QTest::keyClick(&grid, Qt::Key_Home);
    IN_VIEW(0);
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    for (int column = 1; column < 4; ++column) {
        QTest::keyClick(&grid, Qt::Key_Right);
        IN_VIEW(column);
    }
    // Once more at the end, where there is nowhere further to go.
    QTest::keyClick(&grid, Qt::Key_Right);
    IN_VIEW(3);
    for (int column = 2; column >= 0; --column) {
        QTest::keyClick(&grid, Qt::Key_Left);
        IN_VIEW(column);
    }
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
#undef IN_VIEW
}

QTEST_MAIN(HistoryGridTest)

#include "tst_historygrid.moc"
