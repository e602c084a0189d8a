// Tests of TListBox's items and scrolling: adding and clearing, update mode, the top line and
// the current line over tens of millions of lines, and the current item as readers hear it.
#include "testkit/core/paintcounter.h"
#include "ui/listbox/tlistbox.h"

#include "listboxfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <limits>

// Exercises TListBox against two kinds of box: the shared one of 30,000,000 lines, which
// initTestCase() fills once, and small ones that a test makes for itself. QTest calls init()
// before each test function and each data row, so the shared box starts at the top with nothing
// selected. topIndexClamps() and currentIndex() only scroll and select in it; the tests that add
// or clear work on their own box, which keeps the shared content intact. Most checks read the list
// and its scroll bar together, since the two must agree.
class TestTListBox : public QObject, private BigBoxFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void itemsAddClear();
    void updateModeDefersRangeAndPaint();
    void topIndexClamps_data();
    void topIndexClamps();
    void currentIndex_data();
    void currentIndex();
    void accessibility();
};

void TestTListBox::initTestCase()
{
    // A failed check inside returns only from makeBigBox(), but QTest records it against
    // initTestCase() and then runs none of the tests.
    makeBigBox();
}

void TestTListBox::init()
{
    resetBigBox();
}

void TestTListBox::itemsAddClear()
{
    auto box = makeBox(0);
    // Both signs, zero and the two ends of qint32, so that neither storage nor text conversion may
    // lose a bit or a sign.
    const QList<qint32> values{2, 3, 5, -1, 0, std::numeric_limits<qint32>::max(),
                        std::numeric_limits<qint32>::min()};
    for (qint32 v : values)
        box->add(v);

    QCOMPARE(box->count(), values.size());
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(box->value(i), values[i]);
        QCOMPARE(box->itemText(i), QString::number(values[i]));
        texts << QString::number(values[i]);
    }
    QCOMPARE(box->items(), texts);
    // Indexes just outside the list, -1 and count(), read as an empty text or 0 instead of
    // failing.
    QCOMPARE(box->itemText(-1), QString());
    QCOMPARE(box->itemText(box->count()), QString());
    QCOMPARE(box->value(box->count()), 0);

    box->setCurrentIndex(4);
    box->setTopIndex(0);
    // Attached after the selection is made, so that it counts only what clear() emits: one change,
    // with the new index -1 before the old index 4.
    QSignalSpy current(box.get(), &TListBox::currentChanged);
    box->clear();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->items(), QStringList());
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first(), (QVariantList{-1, 4}));
    // Clearing must give the storage back, not just reset the count.
    QVERIFY(box->source().memoryBytes() < 1024);

    box->add(7);
    QCOMPARE(box->items(), QStringList{QStringLiteral("7")});
}

void TestTListBox::updateModeDefersRangeAndPaint()
{
    auto box = makeBox(0);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QScrollBar *bar = box->verticalScrollBar();

    // Outside update mode the range follows each add.
    for (int i = 0; i < 25; ++i)
        box->add(i);
    QCOMPARE(bar->maximum(), 25 - Rows);

    PaintCounter counter;
    box->viewport()->installEventFilter(&counter);
    // Delivers the paints still pending from the adds above; otherwise they would be counted as
    // paints made during update mode.
    QApplication::processEvents();
    counter.paints = 0;

    // Update mode nests: two calls here need two endUpdate() calls, and only the outer one may
    // publish the new range.
    box->beginUpdate();
    box->beginUpdate();
    QVERIFY(box->isUpdating());
    for (int i = 25; i < 100'000; ++i)
        box->add(i);
    QApplication::processEvents();
    QCOMPARE(bar->maximum(), 25 - Rows);
    QCOMPARE(counter.paints, 0);

    box->endUpdate(); // inner: still updating
    QVERIFY(box->isUpdating());
    QApplication::processEvents();
    QCOMPARE(bar->maximum(), 25 - Rows);
    QCOMPARE(counter.paints, 0);

    box->endUpdate();
    QVERIFY(!box->isUpdating());
    QCOMPARE(box->count(), 100'000);
    QCOMPARE(bar->maximum(), 100'000 - Rows);
    // The repaint arrives through the event loop, so it is waited for, while the range is already
    // right when endUpdate() returns.
    QTRY_VERIFY(counter.paints > 0);

    // Clearing inside update mode leaves the range for endUpdate as well.
    box->setTopIndex(5000);
    box->beginUpdate();
    box->clear();
    // The top line falls to 0 at once, though the bar still reports the old maximum of 99,990
    // until endUpdate().
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(bar->maximum(), 100'000 - Rows);
    box->endUpdate();
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(bar->value(), 0);
}

void TestTListBox::topIndexClamps_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");

    // The highest top line that still fills the view: 30,000,000 - 10 = 29,999,990.
    const int last = kBigCount - Rows;
    QTest::newRow("first line") << 0 << 0;
    QTest::newRow("middle") << 15'000'000 << 15'000'000;
    QTest::newRow("just after a checkpoint") << 256 * 1000 + 1 << 256 * 1000 + 1;
    QTest::newRow("last full page") << last << last;
    QTest::newRow("one past the last page") << last + 1 << last;
    QTest::newRow("past the end") << kBigCount + 5 << last;
    // Adding a page to this request would overflow int, so the clamp has to cope without such a
    // sum.
    QTest::newRow("int max") << std::numeric_limits<int>::max() << last;
    QTest::newRow("negative") << -5 << 0;
}

void TestTListBox::topIndexClamps()
{
    QFETCH(int, requested);
    QFETCH(int, expected);

    QScrollBar *bar = m_big->verticalScrollBar();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), kBigCount - Rows);
    QCOMPARE(bar->pageStep(), Rows);

    m_big->setTopIndex(requested);
    QCOMPARE(m_big->topIndex(), expected);
    QCOMPARE(bar->value(), expected);
}

void TestTListBox::currentIndex_data()
{
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedTop");

    QTest::newRow("visible line: no scrolling") << 1000 << 1005 << 1005 << 1000;
    // The least scrolling that shows the line puts it at the bottom: 25,000,000 - 10 + 1 =
    // 24,999,991 on top.
    QTest::newRow("far below: becomes the bottom line") << 0 << 25'000'000 << 25'000'000 << 25'000'000 - Rows + 1;
    QTest::newRow("far above: becomes the top line") << 25'000'000 << 77 << 77 << 77;
    QTest::newRow("last item") << 0 << kBigCount - 1 << kBigCount - 1 << kBigCount - Rows;
    // The count itself is one past the last index, so it clears the selection rather than clamping
    // to the last line, and the view stays put.
    QTest::newRow("past the end selects nothing") << 500 << kBigCount << -1 << 500;
    QTest::newRow("below -1 selects nothing") << 500 << -7 << -1 << 500;
}

void TestTListBox::currentIndex()
{
    QFETCH(int, startTop);
    QFETCH(int, requested);
    QFETCH(int, expected);
    QFETCH(int, expectedTop);

    // Set before the selection, because how far setCurrentIndex() scrolls depends on what is in
    // view.
    m_big->setTopIndex(startTop);
    m_big->setCurrentIndex(requested);
    QCOMPARE(m_big->currentIndex(), expected);
    QCOMPARE(m_big->topIndex(), expectedTop);
}

void TestTListBox::accessibility()
{
    // Values differ from their indexes, so "1006" proves that the item's text is reported and not
    // its row number.
    auto box = makeBox(10, [](int i) { return 1000 + i; });
    box->setAccessibleName(QStringLiteral("Primes"));
    box->setCurrentIndex(6);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Primes"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("1006"));
    box->setCurrentIndex(-1);
    QCOMPARE(iface->text(QAccessible::Value), QString());
}

QTEST_MAIN(TestTListBox)

#include "tst_tlistbox.moc"
