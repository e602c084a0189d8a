// Tests of AppendHistoryRow on a real history grid: where the row goes and what it holds.
#include "history/historygrid.h"
#include "history/historyrows.h"

#include <QTest>

namespace {

QList<QStringList> tableContents(const HistoryGrid &grid)
{
    QList<QStringList> rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.cellText(column, row);
        rows << cells;
    }
    return rows;
}

const QStringList titles{"Valor", "Acção", "Tempo", "Factorização"};
const QStringList noTitles{"", "", "", ""};

} // namespace

class HistoryRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void append_data();
    void append();
    void appendedCellsAreReadOnly();
    void appendScrollsNewRowIntoView();
};

void HistoryRowsTest::append_data()
{
    QTest::addColumn<QStringList>("titleRow");
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QList<QStringList>>("expected");

    QTest::newRow("titled: one row added below")
        << titles << QList<QStringList>{{"17", "Primo?", "00:00:03.512", ""}}
        << QList<QStringList>{titles, {"17", "Primo?", "00:00:03.512", ""}};
    QTest::newRow("titled: rows keep their order")
        << titles << QList<QStringList>{{"1", "a", "t1", ""}, {"2", "b", "t2", "f"}}
        << QList<QStringList>{titles, {"1", "a", "t1", ""}, {"2", "b", "t2", "f"}};
    QTest::newRow("titled: values beyond the last column ignored")
        << titles << QList<QStringList>{{"1", "2", "3", "4", "5", "6"}}
        << QList<QStringList>{titles, {"1", "2", "3", "4"}};
    QTest::newRow("titled: fewer values leave the rest empty")
        << titles << QList<QStringList>{{"12", "Factorização"}}
        << QList<QStringList>{titles, {"12", "Factorização", "", ""}};
    QTest::newRow("titled: no values give an empty row")
        << titles << QList<QStringList>{{}}
        << QList<QStringList>{titles, {"", "", "", ""}};
    QTest::newRow("only the last title set still counts")
        << QStringList{"", "", "", "F"} << QList<QStringList>{{"1", "x", "t", ""}}
        << QList<QStringList>{{"", "", "", "F"}, {"1", "x", "t", ""}};
    QTest::newRow("a title of one space counts")
        << QStringList{" ", "", "", ""} << QList<QStringList>{{"1"}}
        << QList<QStringList>{{" ", "", "", ""}, {"1", "", "", ""}};
    QTest::newRow("no titles: first call writes row 0, later ones add below")
        << noTitles << QList<QStringList>{{"1", "a", "t1", ""}, {"2", "b", "t2", ""},
                                          {"3", "c", "t3", "f"}}
        << QList<QStringList>{{"1", "a", "t1", ""}, {"2", "b", "t2", ""}, {"3", "c", "t3", "f"}};
    QTest::newRow("no titles: first call with fewer values, then a row below")
        << noTitles << QList<QStringList>{{"7"}, {"8", "b", "t", "f", "extra"}}
        << QList<QStringList>{{"7", "", "", ""}, {"8", "b", "t", "f"}};
    QTest::newRow("no titles: an all-empty first row lets the next call overwrite it")
        << noTitles << QList<QStringList>{{"", "", "", ""}, {"9", "z", "t", ""}}
        << QList<QStringList>{{"9", "z", "t", ""}};
}

void HistoryRowsTest::append()
{
    QFETCH(QStringList, titleRow);
    QFETCH(QList<QStringList>, calls);
    QFETCH(QList<QStringList>, expected);

    HistoryGrid grid;
    grid.setupTitles(titleRow);
    for (const QStringList &values : calls)
        AppendHistoryRow(&grid, values);
    QCOMPARE(tableContents(grid), expected);
}

void HistoryRowsTest::appendedCellsAreReadOnly()
{
    HistoryGrid grid;
    grid.setupTitles(titles);
    AppendHistoryRow(&grid, {"17", "Primo?", "00:00:03.512"});
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QTableWidgetItem *cell = grid.item(1, column);
        QVERIFY2(cell, qPrintable(QStringLiteral("column %1 has no cell").arg(column)));
        QVERIFY(!(cell->flags() & Qt::ItemIsEditable));
    }
}

void HistoryRowsTest::appendScrollsNewRowIntoView()
{
    HistoryGrid grid;
    grid.resize(700, 120);
    grid.show();
    grid.setupTitles(titles);
    for (int n = 1; n <= 40; ++n)
        AppendHistoryRow(&grid, {QString::number(n), "Primo?", "00:00:00.001"});

    // Rows scroll whole, so the last one may lose its bottom pixel; its middle must show.
    const int last = grid.rowCount() - 1;
    const QRect lastRow = grid.visualItemRect(grid.item(last, 0));
    QVERIFY2(grid.viewport()->rect().contains(lastRow.center()),
             qPrintable(QStringLiteral("last row at y=%1..%2, viewport height %3")
                            .arg(lastRow.top()).arg(lastRow.bottom())
                            .arg(grid.viewport()->height())));
    QCOMPARE(grid.rowAt(lastRow.center().y()), last);
}

QTEST_MAIN(HistoryRowsTest)

#include "tst_historyrows.moc"
