// Tests of TListBox's size: a resize that keeps the last page full, and the row height.
#include "ui/listbox/tlistbox.h"

#include "listboxfixture.h"

#include <QScrollBar>
#include <QTest>

class TestTListBoxSizing : public QObject
{
    Q_OBJECT

private slots:
    void resizeKeepsLastPageFull();
    void rowHeight();
};

void TestTListBoxSizing::resizeKeepsLastPageFull()
{
    auto box = makeBox(1000);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->setTopIndex(1000 - Rows);
    QCOMPARE(box->topIndex(), 1000 - Rows);

    // Twice as many lines fit: the list moves up rather than leave blank lines.
    box->resize(box->width(), 2 * Rows * box->rowHeight() + 2 * box->frameWidth());
    QTRY_COMPARE(box->visibleRowCount(), 2 * Rows);
    QCOMPARE(box->topIndex(), 1000 - 2 * Rows);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - 2 * Rows);
    QCOMPARE(box->verticalScrollBar()->pageStep(), 2 * Rows);
}

void TestTListBoxSizing::rowHeight()
{
    auto box = makeBox(1000);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->rowHeight(), 13);
    const int viewportHeight = box->viewport()->height();

    box->setRowHeight(26);
    QCOMPARE(box->property("rowHeight").toInt(), 26);
    QCOMPARE(box->visibleRowCount(), viewportHeight / 26);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - viewportHeight / 26);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 26 * 2 + 3));
    QCOMPARE(box->currentIndex(), 2);

    box->setRowHeight(0); // never below one pixel
    QCOMPARE(box->rowHeight(), 1);
}

QTEST_MAIN(TestTListBoxSizing)

#include "tst_tlistboxsizing.moc"
