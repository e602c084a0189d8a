// Tests of the history's rows without any window: the table's shape, its rows as the history
// file gets them, and AppendHistoryRow (where the row goes and what it holds).
#include "history/historymodel.h"
#include "history/historyrows.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One text for each of the four columns a new model has. No entry is empty, so setTitles(titles)
// leaves text in row 0 and AppendHistoryRow has to add below it.
const QStringList titles{"Valor", "Acção", "Tempo", "Factorização"};
// Leaves row 0 without any text, the state in which AppendHistoryRow writes into row 0 instead of
// adding a row.
const QStringList noTitles{"", "", "", ""};

// Ways of shaping a table before reading its rows.
enum class Shape {
    Fresh,
    TitlesAndTasks,
    RowsWithoutTexts,
    OneCellInEmptyRow,
    WrittenThroughTheModelInterface,
    TitleCleared,
    WrittenOutsideTheTable,
    ColumnAdded,
    NoRows,
    NoColumns,
};

} // namespace

// The macro specialises a template of Qt's, so it has to stand outside the anonymous namespace
// that holds the enum.
Q_DECLARE_METATYPE(Shape)

class HistoryRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsHoldEveryCell_data();
    void rowsHoldEveryCell();
    void append_data();
    void append();
    void cellsAreReadOnly();
    void appendAnnouncesTheFilledRow();
};

// Qt Test runs this first, then rowsHoldEveryCell once for each row. "expected" is the whole
// table, with the titles as row 0.
void HistoryRowsTest::rowsHoldEveryCell_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QList<QStringList>>("expected");

    // Null strings here and "" elsewhere are interchangeable: QString compares a null string equal
    // to an empty one, so these rows do not tell unwritten cells from cleared ones.
    const QStringList empty4(4, QString());
    QTest::newRow("fresh table: one row of unwritten cells") << Shape::Fresh
                                                             << QList<QStringList>{empty4};
    QTest::newRow("titles first, then the tasks, short task padded")
        << Shape::TitlesAndTasks
        << QList<QStringList>{titles, {"17", "Primo?", "00:00:03.512", ""}, {"12", "", "", ""}};
    QTest::newRow("rows added without texts") << Shape::RowsWithoutTexts
                                              << QList<QStringList>{titles, empty4, empty4};
    QTest::newRow("one cell written in an otherwise empty row")
        << Shape::OneCellInEmptyRow << QList<QStringList>{titles, {"", "", "x", ""}};
    QTest::newRow("cell written through the model interface")
        << Shape::WrittenThroughTheModelInterface << QList<QStringList>{titles, {"", "a,b", "", ""}};
    QTest::newRow("title cell cleared")
        << Shape::TitleCleared << QList<QStringList>{{"Valor", "", "Tempo", "Factorização"}};
    QTest::newRow("writes outside the table ignored")
        << Shape::WrittenOutsideTheTable << QList<QStringList>{titles};
    // Row 0 grows with the table: the four titles gain an empty fifth cell.
    QTest::newRow("fifth column added")
        << Shape::ColumnAdded << QList<QStringList>{titles + QStringList{""}, {"1", "", "", "", "5"}};
    QTest::newRow("no rows") << Shape::NoRows << QList<QStringList>{};
    // Two empty lists, not an empty list: the row count has to survive the loss of all columns.
    QTest::newRow("no columns: rows without texts") << Shape::NoColumns
                                                    << QList<QStringList>{{}, {}};
}

void HistoryRowsTest::rowsHoldEveryCell()
{
    QFETCH(Shape, shape);
    QFETCH(QList<QStringList>, expected);

    HistoryModel history;
    QCOMPARE(history.columnCount(), 4);
    // A fresh table must show its one unwritten row, so nothing may be written to it first.
    if (shape != Shape::Fresh)
        history.setTitles(titles);
    switch (shape) {
    case Shape::Fresh:
        break;
    case Shape::TitlesAndTasks:
        AppendHistoryRow(&history, {"17", "Primo?", "00:00:03.512", ""});
        AppendHistoryRow(&history, {"12"});
        break;
    case Shape::RowsWithoutTexts:
        history.setRowCount(3);
        break;
    case Shape::OneCellInEmptyRow:
        history.setRowCount(2);
        // setCellText takes the column first, while index() takes the row first: (2, 1) is the
        // third cell of row 1, hence {"", "", "x", ""}.
        history.setCellText(2, 1, "x");
        break;
    case Shape::WrittenThroughTheModelInterface:
        history.setRowCount(2);
        // The comma has to stay inside the one cell, and setData has to report that it wrote.
        QVERIFY(history.setData(history.index(1, 1), QStringLiteral("a,b")));
        break;
    case Shape::TitleCleared:
        history.setCellText(1, 0, QString());
        break;
    case Shape::WrittenOutsideTheTable:
        // The table has one row of four columns here, so column 4 and row 1 are the first ones
        // past its end, and -1 lies just before its start.
        history.setCellText(4, 0, "x");
        history.setCellText(0, 1, "x");
        history.setCellText(-1, 0, "x");
        QVERIFY(!history.setData(history.index(1, 0), QStringLiteral("x")));
        // Negative counts must leave the size as it was: the expected table is still the one row
        // of titles.
        history.setRowCount(-1);
        history.setColumnCount(-1);
        break;
    case Shape::ColumnAdded:
        // Widened before the append, so that "5" finds a cell. With four columns it would be
        // dropped, as append_data's row of six values shows.
        history.setColumnCount(5);
        AppendHistoryRow(&history, {"1", "", "", "", "5"});
        break;
    case Shape::NoRows:
        history.setRowCount(0);
        break;
    case Shape::NoColumns:
        history.setRowCount(2);
        history.setColumnCount(0);
        break;
    }
    // A mismatch ends the test here, so the loops below can take their bounds from expected and
    // stay inside the table.
    QCOMPARE(history.rows(), expected);
    // Cell by cell, the same texts through the model interface that views use.
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected.at(row).size(); ++column) {
            QCOMPARE(history.cellText(column, row), expected.at(row).at(column));
            QCOMPARE(history.index(row, column).data().toString(), expected.at(row).at(column));
        }
    }
    // The first row past the end reads as empty text. With no rows at all that is row 0.
    QCOMPARE(history.cellText(0, int(expected.size())), QString());
}

// titleRow goes to setTitles, each list in calls is one AppendHistoryRow, and expected is the
// table after the last call.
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
    // The inner braces are one empty list, so this is one call without values, not a run without
    // calls. It still adds a row.
    QTest::newRow("titled: no values give an empty row")
        << titles << QList<QStringList>{{}}
        << QList<QStringList>{titles, {"", "", "", ""}};
    // One text anywhere in row 0 makes it a row to keep, so a check of the first cell alone would
    // fail here.
    QTest::newRow("only the last title set still counts")
        << QStringList{"", "", "", "F"} << QList<QStringList>{{"1", "x", "t", ""}}
        << QList<QStringList>{{"", "", "", "F"}, {"1", "x", "t", ""}};
    // Emptiness decides, without trimming: a lone space is text, and the call adds row 1.
    QTest::newRow("a title of one space counts")
        << QStringList{" ", "", "", ""} << QList<QStringList>{{"1"}}
        << QList<QStringList>{{" ", "", "", ""}, {"1", "", "", ""}};
    // The first call puts "1" in row 0, which then has text, so the second call goes to row 1 and
    // the third to row 2.
    QTest::newRow("no titles: first call writes row 0, later ones add below")
        << noTitles << QList<QStringList>{{"1", "a", "t1", ""}, {"2", "b", "t2", ""},
                                          {"3", "c", "t3", "f"}}
        << QList<QStringList>{{"1", "a", "t1", ""}, {"2", "b", "t2", ""}, {"3", "c", "t3", "f"}};
    QTest::newRow("no titles: first call with fewer values, then a row below")
        << noTitles << QList<QStringList>{{"7"}, {"8", "b", "t", "f", "extra"}}
        << QList<QStringList>{{"7", "", "", ""}, {"8", "b", "t", "f"}};
    // After the first call row 0 still holds no text, so the second call writes there again and
    // the table ends with one row, not two.
    QTest::newRow("no titles: an all-empty first row lets the next call overwrite it")
        << noTitles << QList<QStringList>{{"", "", "", ""}, {"9", "z", "t", ""}}
        << QList<QStringList>{{"9", "z", "t", ""}};
}

void HistoryRowsTest::append()
{
    QFETCH(QStringList, titleRow);
    QFETCH(QList<QStringList>, calls);
    QFETCH(QList<QStringList>, expected);

    HistoryModel history;
    history.setTitles(titleRow);
    for (const QStringList &values : calls)
        AppendHistoryRow(&history, values);
    QCOMPARE(history.rows(), expected);
}

// Read-only concerns editing in views: no cell offers the editable flag, titles and the unwritten
// fourth cell included, although setData called from code still writes.
void HistoryRowsTest::cellsAreReadOnly()
{
    HistoryModel history;
    history.setTitles(titles);
    AppendHistoryRow(&history, {"17", "Primo?", "00:00:03.512"});
    for (int row = 0; row < history.rowCount(); ++row) {
        for (int column = 0; column < history.columnCount(); ++column) {
            const Qt::ItemFlags flags = history.flags(history.index(row, column));
            QVERIFY(flags & Qt::ItemIsEnabled);
            QVERIFY(flags & Qt::ItemIsSelectable);
            QVERIFY(!(flags & Qt::ItemIsEditable));
        }
    }
}

void HistoryRowsTest::appendAnnouncesTheFilledRow()
{
    // The grid scrolls to an inserted row as it hears of it: the row must be the one just
    // added, and hold its texts by then. Writing into an empty title row adds none.
    HistoryModel history;
    QList<QStringList> heard; // first, last and the first cell of each insertion
    // The lambda runs during the signal and reads the cell at that moment. A row inserted first
    // and filled afterwards would be heard with an empty text instead of "8".
    QObject::connect(&history, &HistoryModel::rowsInserted, [&](const QModelIndex &parent, int first, int last) {
        heard << QStringList{QString::number(first), QString::number(last), history.cellText(0, last),
                             parent.isValid() ? QStringLiteral("child") : QStringLiteral("top")};
    });
    QSignalSpy changed(&history, &HistoryModel::dataChanged);
    AppendHistoryRow(&history, {"7"});
    // Row 0 was empty, so "7" went into it: one dataChanged for the whole row, and no insertion
    // heard. Checked at once, before later calls can add signals.
    QCOMPARE(changed.size(), 1);
    AppendHistoryRow(&history, {"8"});
    // Replaces the "7" in row 0 and adds no row, so "9" lands in row 2, below "8".
    history.setTitles(titles);
    AppendHistoryRow(&history, {"9"});
    // The parentheses around the expected list keep its commas from splitting the macro's
    // arguments.
    QCOMPARE(heard, (QList<QStringList>{{"1", "1", "8", "top"}, {"2", "2", "9", "top"}}));
    QCOMPARE(history.rowCount(), 3);
    QCOMPARE(history.cellText(0, 2), QStringLiteral("9"));
    AppendHistoryRow(nullptr, {"1"}); // nothing to write into, and no crash
}

QTEST_GUILESS_MAIN(HistoryRowsTest)

#include "tst_historyrows.moc"
