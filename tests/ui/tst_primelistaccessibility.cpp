// The prime list as a screen reader meets it, through Qt's accessibility API: its rows as
// list items with their numbers, the current row selected and focused with a focus event,
// one event per listing rather than per row (and for a long list none that a bridge would
// turn into one per row), row interfaces for what is asked and shown only, however long
// the list, and a selected range of rows as a table's selected rows.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "ui/listbox/tlistboxaccessible.h"
#include "ui/numberedit.h"

#include <QAccessible>
#include <QTest>

namespace {

struct Recorded
{
    QAccessible::Event type;
    int child;
};

QList<Recorded> g_events;
QObject *g_watched = nullptr;

void recordEvent(QAccessibleEvent *event)
{
    if (event->object() == g_watched)
        g_events.append({event->type(), event->child()});
}

int countOf(QAccessible::Event type)
{
    return int(std::count_if(g_events.cbegin(), g_events.cend(), [type](const Recorded &e) { return e.type == type; }));
}

} // namespace

class PrimeListAccessibilityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TaskWindow> m_window;

    TListBox *list() const { return m_window->ui().ListBox1; }
    TListBoxAccessible *listInterface() const
    {
        return static_cast<TListBoxAccessible *>(QAccessible::queryAccessibleInterface(list()));
    }

    void listUpTo(int n)
    {
        (*m_window)->ui().edtNumber->setText(QString::number(n));
        (*m_window)->idleUpdate();
        (*m_window)->ui().ActLoadPrimes->trigger();
    }

private slots:
    void initTestCase()
    {
        // Without a display there is no accessibility bridge to deliver events to.
        TListBoxAccessible::setEventSink(recordEvent);
    }
    void init()
    {
        m_window = std::make_unique<TaskWindow>();
        g_watched = list();
        g_events.clear();
        // As a screen reader does when the window appears.
        QVERIFY(listInterface());
    }
    void cleanup()
    {
        g_watched = nullptr;
        m_window.reset();
    }

    void emptyListHasNoRows()
    {
        QAccessibleInterface *iface = listInterface();
        QCOMPARE(iface->role(), QAccessible::List);
        QCOMPARE(iface->childCount(), 0);
        QCOMPARE(iface->child(0), nullptr);
        QCOMPARE(iface->text(QAccessible::Name), m_window->ui().lblPrimes->text());
    }

    void rowsReadTheirPrimes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0 << "2";
        QTest::newRow("middle") << 12 << "41";
        QTest::newRow("last") << 24 << "97";
    }
    void rowsReadTheirPrimes()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        listUpTo(100);
        QAccessibleInterface *iface = listInterface();
        QCOMPARE(iface->childCount(), 25);
        QAccessibleInterface *item = iface->child(row);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), text);
        QCOMPARE(item->parent(), iface);
        QCOMPARE(iface->indexOfChild(item), row);
        QVERIFY(item->state().selectable);
        QVERIFY(!item->state().selected);
        // The name stays its label's text.
        QCOMPARE(iface->text(QAccessible::Name), m_window->ui().lblPrimes->text());
    }

    // Keys, a click and the wheel move the current row; each move is told as a focus event
    // on the new row, which is then the selected and focused child.
    void currentRowIsFocusedChild_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("End") << "End" << 24;
        QTest::newRow("Down from the top") << "Down" << 0;
        QTest::newRow("click on the third line") << "click" << 2;
    }
    void currentRowIsFocusedChild()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        listUpTo(100);
        list()->setFocus();
        QTRY_VERIFY(list()->hasFocus());
        g_events.clear();
        if (how == u"End")
            QTest::keyClick(list(), Qt::Key_End);
        else if (how == u"Down")
            QTest::keyClick(list(), Qt::Key_Down);
        else
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                              QPoint(5, 2 * list()->rowHeight() + list()->rowHeight() / 2));
        QCOMPARE(list()->currentIndex(), expected);

        const auto focus = std::find_if(g_events.cbegin(), g_events.cend(),
                                        [](const Recorded &e) { return e.type == QAccessible::Focus; });
        QVERIFY(focus != g_events.cend());
        QCOMPARE(focus->child, expected);

        QAccessibleInterface *iface = listInterface();
        QAccessibleInterface *focused = iface->focusChild();
        QVERIFY(focused);
        QCOMPARE(iface->indexOfChild(focused), expected);
        QVERIFY(focused->state().selected);
        QVERIFY(focused->state().focused);
        QCOMPARE(iface->text(QAccessible::Value), focused->text(QAccessible::Name));
    }

    // One event for a whole listing: a reader is told of each row of a short list, and of a
    // long one as a whole, since a bridge announces a reordered list's rows one by one.
    void listingSendsOneEventNotOnePerRow_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("rowByRow");
        QTest::newRow("short list") << 7919 << 1000 << true;
        QTest::newRow("one row past") << 7927 << 1001 << false;
        QTest::newRow("long list") << 2000000 << 148933 << false;
    }
    void listingSendsOneEventNotOnePerRow()
    {
        QFETCH(int, n);
        QFETCH(int, rows);
        QFETCH(bool, rowByRow);
        listUpTo(n);
        QCOMPARE(list()->count(), rows);
        // Clearing the list at the start reorders an empty list; the end sends one event.
        QCOMPARE(g_events.last().type, rowByRow ? QAccessible::ObjectReorder : QAccessible::TableModelChanged);
        QCOMPARE(countOf(QAccessible::ObjectReorder), rowByRow ? 2 : 1);
        QCOMPARE(countOf(QAccessible::TableModelChanged), rowByRow ? 0 : 1);
        QVERIFY(g_events.size() < 20);
        QVERIFY(listInterface()->rowInterfaceCount() <= list()->visibleRowCount() + 2);
    }

    // A range selected with Shift is told as selected rows of the list's table and as the
    // rows' selected state, with an event that the selection changed within the list; a plain
    // click collapses it to one row again.
    void selectedRangeIsReported()
    {
        listUpTo(100);
        list()->setFocus();
        QTRY_VERIFY(list()->hasFocus());
        TListBoxAccessible *iface = listInterface();
        QVERIFY(iface->state().multiSelectable);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 25);
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->selectedRowCount(), 0);
        QAccessibleInterface *row6 = iface->child(6); // asked before the selection reached it

        const int h = list()->rowHeight();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(5, 2 * h + 2));
        g_events.clear();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6 * h + 2));
        QCOMPARE(table->selectedRowCount(), 5);
        QCOMPARE(table->selectedRows(), (QList<int>{2, 3, 4, 5, 6}));
        QCOMPARE(table->selectedCellCount(), 5);
        QVERIFY(table->isRowSelected(2));
        QVERIFY(table->isRowSelected(6));
        QVERIFY(!table->isRowSelected(1));
        QVERIFY(!table->isRowSelected(7));
        QVERIFY(!table->isColumnSelected(0));
        QVERIFY(row6->state().selected);
        QVERIFY(row6->state().focused);
        QCOMPARE(table->cellAt(4, 0)->text(QAccessible::Name), QStringLiteral("11"));
        QVERIFY(table->cellAt(4, 0)->state().selected);
        QVERIFY(table->cellAt(4, 0)->tableCellInterface()->isSelected());
        QCOMPARE(table->cellAt(4, 0)->tableCellInterface()->rowIndex(), 4);
        QVERIFY(!table->cellAt(7, 0)->state().selected);
        QCOMPARE(countOf(QAccessible::SelectionWithin), 1);
        // The row already known to a reader is told it joined the selection.
        const auto added = std::find_if(g_events.cbegin(), g_events.cend(),
                                        [](const Recorded &e) { return e.type == QAccessible::SelectionAdd; });
        QVERIFY(added != g_events.cend());
        QCOMPARE(added->child, 6);

        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(5, 3 * h + 2));
        QCOMPARE(table->selectedRows(), QList<int>{3});
        QVERIFY(!row6->state().selected);
        QVERIFY(table->cellAt(3, 0)->state().selected);
    }

    // Every row of a long list selected: counted exactly, listed for the first thousand only, and no more
    // row interfaces than a screenful.
    void wholeLongListSelected()
    {
        listUpTo(2000000);
        list()->setFocus();
        QTest::keySequence(list(), QKeySequence::SelectAll);
        TListBoxAccessible *iface = listInterface();
        QAccessibleTableInterface *table = iface->tableInterface();
        QCOMPARE(table->selectedRowCount(), 148933);
        QVERIFY(table->isColumnSelected(0));
        const QList<int> rows = table->selectedRows();
        QCOMPARE(rows.size(), 1000);
        QCOMPARE(rows.first(), 0);
        QCOMPARE(rows.last(), 999);
        const QList<QAccessibleInterface *> cells = table->selectedCells();
        QVERIFY(!cells.isEmpty());
        for (QAccessibleInterface *cell : cells)
            QVERIFY(cell->isValid() && cell->state().selected);
        QVERIFY(iface->rowInterfaceCount() <= list()->visibleRowCount() + 2);
    }

    // Fifty million rows must not mean fifty million interfaces: only what was asked for
    // last, what is shown and the current row have one.
    void longListKeepsAScreenfulOfRowInterfaces()
    {
        listUpTo(2000000);
        TListBoxAccessible *iface = listInterface();
        QCOMPARE(iface->childCount(), 148933);
        QCOMPARE(iface->child(148932)->text(QAccessible::Name), QStringLiteral("1999993"));
        QCOMPARE(iface->child(148833)->text(QAccessible::Name), QStringLiteral("1998497"));
        const int screenful = list()->visibleRowCount() + 2;
        for (int row = 0; row < 148933; row += 997)
            QVERIFY(iface->child(row));
        QVERIFY2(iface->rowInterfaceCount() <= screenful,
                 qPrintable(QStringLiteral("%1 row interfaces").arg(iface->rowInterfaceCount())));
        // Scrolled to the end, the rows shown there are the ones kept.
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_End);
        QAccessibleInterface *last = iface->focusChild();
        QCOMPARE(last->text(QAccessible::Name), QStringLiteral("1999993"));
        QVERIFY(!last->state().invisible);
        QVERIFY(iface->rowInterfaceCount() <= screenful);
        // A new listing clears the list: the old rows are gone, not dangling.
        listUpTo(10);
        QCOMPARE(iface->childCount(), 4);
        QVERIFY(iface->rowInterfaceCount() <= 4);
        QCOMPARE(iface->child(3)->text(QAccessible::Name), QStringLiteral("7"));
    }
};

ORVANTA_TEST_MAIN(PrimeListAccessibilityTest)
#include "tst_primelistaccessibility.moc"
