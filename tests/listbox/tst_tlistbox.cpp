// Tests of TListBox driven as a user would: items, update mode, scrolling with tens of
// millions of lines, keyboard, mouse, clipboard, painting and accessibility.
#include "testkit/paintcounter.h"
#include "ui/listbox/tlistbox.h"
#include "ui/listbox/valuestore.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Large enough that a step of one pixel on the scroll bar stands for a great many lines.
constexpr int kBigCount = 30'000'000;
constexpr int Rows = 10; // whole lines in the viewport of every box made here

// The product is taken in 64 bits and then narrowed. The last index, 29999999, gives 1499999979,
// which fits qint32. Items 36 and 37 are 1836 and 1850: the step is small where i % 37 falls back
// to 0, and 51 elsewhere.
qint32 bigValue(int i)
{
    // Increasing, with steps of 14..50, and text lengths that grow from 1 to 10 digits.
    return qint32(qint64(i) * 50 + i % 37);
}

// Builds and shows a box of its own for the caller. Without valueOf, item i holds the value i. The
// box may not be exposed yet on return, so callers that need it on screen wait for that.
std::unique_ptr<TListBox> makeBox(int count, const std::function<qint32(int)> &valueOf = {})
{
    auto box = std::make_unique<TListBox>();
    box->setObjectName(QStringLiteral("ListBox1"));
    // The frame takes frameWidth at the top and at the bottom, so what remains is exactly Rows
    // whole lines. The expected positions in the tests rest on this.
    box->resize(200, Rows * box->rowHeight() + 2 * box->frameWidth());
    // Update mode puts off the scroll bar and painting work until endUpdate, so that filling a box
    // with millions of items does not repeat it for each.
    box->beginUpdate();
    for (int i = 0; i < count; ++i)
        box->add(valueOf ? valueOf(i) : i);
    box->endUpdate();
    box->show();
    return box;
}

QImage renderViewport(TListBox *box)
{
    QImage image(box->viewport()->size(), QImage::Format_RGB32);
    // Magenta is a colour the list is not expected to use, so a pixel that the box fails to paint
    // stays visible in the image.
    image.fill(Qt::magenta);
    box->viewport()->render(&image);
    return image;
}

// Pixels of one line's band, away from the edges where a focus rectangle could be.
bool bandHasInk(const QImage &image, int row, int rowHeight)
{
    // Anything darker than mid-grey counts as ink, which suits dark text on a light ground. It
    // says nothing useful about a highlighted line, whose background may be dark itself.
    for (int y = row * rowHeight + 1; y < (row + 1) * rowHeight - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Returns -1 for a band without dark pixels, so a blank line sorts before every line with text.
int rightmostInk(const QImage &image, int row, int rowHeight)
{
    int rightmost = -1;
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                rightmost = std::max(rightmost, x);
    return rightmost;
}

// The match is exact. Blended pixels at the edges of smoothed text don't count, so at least one
// pixel must have the full colour.
bool bandHasColor(const QImage &image, int row, int rowHeight, QRgb color)
{
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                return true;
    return false;
}

// Asks the style where it draws the thumb. The option is filled by hand because QScrollBar's own
// initStyleOption is protected. The rectangle is in the bar's coordinates, ready for mouse events
// sent to the bar.
QRect thumbRect(QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

// Sends one wheel event with an angle only and no pixel delta. 120 is one notch, positive away
// from the user, that is, up. sendEvent returns after the event has been handled, so the caller
// can check the position at once.
void sendWheel(TListBox *box, int angleDelta)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &event);
}

} // namespace

// One huge box is built once and shared by the tests that need its size; the others make small
// boxes of their own. Most expectations are counted in lines and assume that Rows lines are
// visible.
class TestTListBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void itemsAddClear();
    void updateModeDefersRangeAndPaint();
    void topIndexClamps_data();
    void topIndexClamps();
    void resizeKeepsLastPageFull();
    void scrollBarActions_data();
    void scrollBarActions();
    void draggedThumbIsFollowedLive();
    void mouseDragOfThumb();
    void wheel_data();
    void wheel();
    void keyboard_data();
    void keyboard();
    void currentIndex_data();
    void currentIndex();
    void mouse_data();
    void mouse();
    void activation();
    void copy_data();
    void copy();
    void rowHeight();
    void paintEmpty();
    void paintRows();
    void paintMatchesValues_data();
    void paintMatchesValues();
    void focusRectangle();
    void accessibility();

private:
    // Shared by all tests. init resets its selection and position only, so a test that changes
    // anything else about it must put that back itself.
    std::unique_ptr<TListBox> m_big;
};

void TestTListBox::initTestCase()
{
    // Built once for the whole run, because adding 30 million items for each test would take far
    // too long.
    m_big = makeBox(kBigCount, bigValue);
    QVERIFY(QTest::qWaitForWindowExposed(m_big.get()));
    QCOMPARE(m_big->count(), kBigCount);
    // The expected positions in the data tables are computed with Rows, so they hold only if
    // exactly that many lines fit.
    QCOMPARE(m_big->visibleRowCount(), Rows);
}

// Qt Test calls this before each test function and again before each data row, so every row starts
// with nothing selected and the first line on top.
void TestTListBox::init()
{
    m_big->setCurrentIndex(-1);
    // The position is set last because a change of selection can scroll the list.
    m_big->setTopIndex(0);
}

void TestTListBox::itemsAddClear()
{
    auto box = makeBox(0);
    // The values fall as well as rise, and the last two are as far apart as qint32 allows: their
    // difference does not fit in 32 bits.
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
    // Indexes outside the list are allowed and give an empty text or the value 0. As 0 is also a
    // real value here, a caller can't tell the two apart by the value alone.
    QCOMPARE(box->itemText(-1), QString());
    QCOMPARE(box->itemText(box->count()), QString());
    QCOMPARE(box->value(box->count()), 0);

    // Something must be selected for clear to have a selection to drop. The spy is made after
    // this, so it sees only the signal from clear.
    box->setCurrentIndex(4);
    box->setTopIndex(0);
    QSignalSpy current(box.get(), &TListBox::currentChanged);
    box->clear();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->items(), QStringList());
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    QCOMPARE(current.size(), 1);
    // The signal carries the new index first and the old one second.
    QCOMPARE(current.first(), (QVariantList{-1, 4}));
    // Clearing must give the memory back, not merely set the count to 0.
    QVERIFY(box->store().memoryBytes() < 1024);

    // The list must take items again after clear, starting from an empty store.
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
    // Paints still due from the adds above are let through before the counter is set to 0, so that
    // later ones can only come from the update block.
    QApplication::processEvents();
    counter.paints = 0;

    box->beginUpdate();
    // Update blocks nest: only the endUpdate that matches the first beginUpdate brings the range
    // and the painting up to date.
    box->beginUpdate();
    QVERIFY(box->isUpdating());
    for (int i = 25; i < 100'000; ++i)
        box->add(i);
    // A paint that was scheduled by mistake would only run in the event loop, so the loop must
    // turn before the counter is checked.
    QApplication::processEvents();
    // The range still shows the 25 items from before the block: 25 - 10 = 15.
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
    // The range is right as soon as endUpdate returns, but painting comes through the event loop,
    // so this waits for it.
    QTRY_VERIFY(counter.paints > 0);

    // Clearing inside update mode leaves the range for endUpdate as well.
    box->setTopIndex(5000);
    box->beginUpdate();
    box->clear();
    // The two differ inside the block: the top line is 0 at once, while the bar keeps its old
    // maximum of 99990 until endUpdate.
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

    // The highest top line that still fills the view, 29999990.
    const int last = kBigCount - Rows;
    QTest::newRow("first line") << 0 << 0;
    QTest::newRow("middle") << 15'000'000 << 15'000'000;
    QTest::newRow("just after a checkpoint") << 256 * 1000 + 1 << 256 * 1000 + 1;
    QTest::newRow("last full page") << last << last;
    QTest::newRow("one past the last page") << last + 1 << last;
    QTest::newRow("past the end") << kBigCount + 5 << last;
    // Arithmetic on the request, such as adding the visible lines, would overflow here if it came
    // before the clamping.
    QTest::newRow("int max") << std::numeric_limits<int>::max() << last;
    QTest::newRow("negative") << -5 << 0;
}

void TestTListBox::topIndexClamps()
{
    QFETCH(int, requested);
    QFETCH(int, expected);

    QScrollBar *bar = m_big->verticalScrollBar();
    QCOMPARE(bar->minimum(), 0);
    // The maximum is the last full page and not the last item, so the bar's value is the index of
    // the top line, with no scaling between them.
    QCOMPARE(bar->maximum(), kBigCount - Rows);
    QCOMPARE(bar->pageStep(), Rows);

    m_big->setTopIndex(requested);
    QCOMPARE(m_big->topIndex(), expected);
    QCOMPARE(bar->value(), expected);
}

void TestTListBox::resizeKeepsLastPageFull()
{
    auto box = makeBox(1000);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Starts on the last page, at 990, where a taller view would otherwise leave blank lines below
    // the end.
    box->setTopIndex(1000 - Rows);
    QCOMPARE(box->topIndex(), 1000 - Rows);

    // Twice as many lines fit: the list moves up rather than leave blank lines.
    box->resize(box->width(), 2 * Rows * box->rowHeight() + 2 * box->frameWidth());
    // The new size may reach the box only through the event loop, so the first check waits. The
    // others follow from it: with 20 lines the last page starts at 980.
    QTRY_COMPARE(box->visibleRowCount(), 2 * Rows);
    QCOMPARE(box->topIndex(), 1000 - 2 * Rows);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - 2 * Rows);
    QCOMPARE(box->verticalScrollBar()->pageStep(), 2 * Rows);
}

void TestTListBox::scrollBarActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    // The enum is stored as an int column and cast back in the test.
    QTest::newRow("arrow down: one line") << int(QAbstractSlider::SliderSingleStepAdd) << 100 << 101;
    QTest::newRow("arrow up: one line") << int(QAbstractSlider::SliderSingleStepSub) << 100 << 99;
    QTest::newRow("page down: a page") << int(QAbstractSlider::SliderPageStepAdd) << 100 << 100 + Rows;
    QTest::newRow("page up: a page") << int(QAbstractSlider::SliderPageStepSub) << 100 << 100 - Rows;
    // A full page up from 3 would be -7, so the step is cut at the first line.
    QTest::newRow("page up near the top stops at 0") << int(QAbstractSlider::SliderPageStepSub) << 3 << 0;
    QTest::newRow("to maximum") << int(QAbstractSlider::SliderToMaximum) << 0 << kBigCount - Rows;
}

void TestTListBox::scrollBarActions()
{
    QFETCH(int, action);
    QFETCH(int, start);
    QFETCH(int, expected);

    m_big->setTopIndex(start);
    // The spy starts after the box is in position, so the signal from setTopIndex is not counted.
    QSignalSpy topChanged(m_big.get(), &TListBox::topIndexChanged);
    m_big->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(m_big->topIndex(), expected);
    // One action gives one signal, even though both the bar's value and the box's top line change.
    QCOMPARE(topChanged.size(), 1);
    QCOMPARE(topChanged.first().first().toInt(), expected);
}

void TestTListBox::draggedThumbIsFollowedLive()
{
    QScrollBar *bar = m_big->verticalScrollBar();
    // This puts the bar in the state it has while the user holds the thumb.
    bar->setSliderDown(true);
    // The jumps go both ways and include the last page and 1048575, the line just before a
    // multiple of 256.
    for (int position : {1, 777'777, kBigCount - Rows, 12'345'678, 256 * 4096 - 1}) {
        bar->setSliderPosition(position);
        // Checked at each position while the slider is still down: the list must not wait for the
        // release.
        QCOMPARE(m_big->topIndex(), position);
    }
    bar->setSliderDown(false); // released: the list stays where it was dragged
    QCOMPARE(m_big->topIndex(), 256 * 4096 - 1);
    QCOMPARE(bar->value(), 256 * 4096 - 1);

    // The SliderMove action, as a style emits it, is followed as well.
    bar->setSliderDown(true);
    bar->setSliderPosition(42);
    // SliderMove adds no step of its own; it only reports the position set just before. The list
    // must therefore stay at 42.
    bar->triggerAction(QAbstractSlider::SliderMove);
    QCOMPARE(m_big->topIndex(), 42);
    bar->setSliderDown(false);
    QCOMPARE(m_big->topIndex(), 42);
}

void TestTListBox::mouseDragOfThumb()
{
    QScrollBar *bar = m_big->verticalScrollBar();
    // A taller box gives the bar a longer groove, so the thumb has room for the drag of 30 pixels
    // below.
    m_big->resize(m_big->width(), 30 * m_big->rowHeight() + 2 * m_big->frameWidth());
    QTRY_COMPARE(m_big->visibleRowCount(), 30);
    QVERIFY(bar->isVisible());
    // Starting at a quarter of the way leaves room below the thumb for all five moves.
    m_big->setTopIndex(kBigCount / 4);

    const QRect thumb = thumbRect(bar);
    QVERIFY(thumb.isValid());
    QPoint at = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    int previous = m_big->topIndex();
    for (int step = 0; step < 5; ++step) {
        at.ry() += 6;
        // A move has no button of its own but lists the left one as held. Without that the bar
        // would not treat it as part of a drag.
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        // Each move of 6 pixels must scroll on, so a list that only catches up at the release
        // fails here.
        QVERIFY2(m_big->topIndex() > previous, "the list follows the thumb while it is dragged");
        QCOMPARE(m_big->topIndex(), bar->value());
        previous = m_big->topIndex();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    // Releasing the button must not make the list jump from where the last move left it.
    QCOMPARE(m_big->topIndex(), previous);
    QCOMPARE(bar->value(), previous);

    // init does not restore the size, and the tests that follow count on Rows visible lines in the
    // shared box.
    m_big->resize(m_big->width(), Rows * m_big->rowHeight() + 2 * m_big->frameWidth());
    QTRY_COMPARE(m_big->visibleRowCount(), Rows);
}

void TestTListBox::wheel_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("linesDown");

    // The number of lines per notch is a setting of the application, so the expectations are
    // computed from it.
    const int lines = QApplication::wheelScrollLines();
    QTest::newRow("one notch down") << 1000 << QList<int>{-120} << lines;
    QTest::newRow("two notches up") << 1000 << QList<int>{120, 120} << -2 * lines;
    // Parts of a notch have to be added up: -60 and -60 make -120, one whole notch, while a single
    // -60 moves nothing.
    QTest::newRow("two half notches make one") << 1000 << QList<int>{-60, -60} << lines;
    QTest::newRow("half a notch does nothing") << 1000 << QList<int>{-60} << 0;
    QTest::newRow("up at the top stays") << 0 << QList<int>{120} << 0;
    // The list is already at its last full page, so the notch has no lines left to scroll.
    QTest::newRow("down at the end stays") << kBigCount - Rows << QList<int>{-120} << 0;
}

void TestTListBox::wheel()
{
    QFETCH(int, start);
    QFETCH(QList<int>, deltas);
    QFETCH(int, linesDown);

    m_big->setTopIndex(start);
    for (int delta : deltas)
        sendWheel(m_big.get(), delta);
    QCOMPARE(m_big->topIndex(), start + linesDown);
    QCOMPARE(m_big->verticalScrollBar()->value(), start + linesDown);
}

void TestTListBox::keyboard_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("startCurrent");
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("top");

    // 10 lines visible; with 100 items the last page starts at 90.
    QTest::newRow("down with nothing selected takes the first visible line") << 100 << -1 << 40 << int(Qt::Key_Down) << 40 << 40;
    QTest::newRow("up with nothing selected takes the first visible line") << 100 << -1 << 40 << int(Qt::Key_Up) << 40 << 40;
    QTest::newRow("down moves one line") << 100 << 5 << 0 << int(Qt::Key_Down) << 6 << 0;
    QTest::newRow("down from the bottom line scrolls one line") << 100 << 9 << 0 << int(Qt::Key_Down) << 10 << 1;
    QTest::newRow("up from the top line scrolls one line") << 100 << 40 << 40 << int(Qt::Key_Up) << 39 << 39;
    QTest::newRow("up on the first item stays") << 100 << 0 << 0 << int(Qt::Key_Up) << 0 << 0;
    QTest::newRow("down on the last item stays") << 100 << 99 << 90 << int(Qt::Key_Down) << 99 << 90;
    QTest::newRow("page down goes to the bottom line") << 100 << 3 << 0 << int(Qt::Key_PageDown) << 9 << 0;
    QTest::newRow("page down from the bottom line turns a page") << 100 << 9 << 0 << int(Qt::Key_PageDown) << 18 << 9;
    // A full step would pass the end. The view is already on the last page, so only the selection
    // moves, to 99.
    QTest::newRow("page down near the end stops on the last item") << 100 << 95 << 90 << int(Qt::Key_PageDown) << 99 << 90;
    QTest::newRow("page up goes to the top line") << 100 << 15 << 10 << int(Qt::Key_PageUp) << 10 << 10;
    QTest::newRow("page up from the top line turns a page back") << 100 << 10 << 10 << int(Qt::Key_PageUp) << 1 << 1;
    QTest::newRow("page up near the start stops on the first item") << 100 << 3 << 3 << int(Qt::Key_PageUp) << 0 << 0;
    QTest::newRow("home") << 100 << 50 << 45 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("end") << 100 << 3 << 0 << int(Qt::Key_End) << 99 << 90;
    QTest::newRow("end with nothing selected") << 100 << -1 << 0 << int(Qt::Key_End) << 99 << 90;
    // All 4 items fit in the view, so End moves the selection but the top line stays 0.
    QTest::newRow("end on a list shorter than the view") << 4 << 0 << 0 << int(Qt::Key_End) << 3 << 0;
    QTest::newRow("down on an empty list selects nothing") << 0 << -1 << 0 << int(Qt::Key_Down) << -1 << 0;
    QTest::newRow("end on an empty list selects nothing") << 0 << -1 << 0 << int(Qt::Key_End) << -1 << 0;
}

void TestTListBox::keyboard()
{
    QFETCH(int, count);
    QFETCH(int, startCurrent);
    QFETCH(int, startTop);
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(int, top);

    // Each row needs its own number of items, so the shared box can't serve here.
    auto box = makeBox(count);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->visibleRowCount(), Rows);
    box->setCurrentIndex(startCurrent);
    // The selection is set first because it may scroll; the starting top line is then set over it.
    box->setTopIndex(startTop);
    // Makes sure that the row's start was possible and was not clamped, which would make the
    // result below meaningless.
    QCOMPARE(box->topIndex(), startTop);

    QSignalSpy changed(box.get(), &TListBox::currentChanged);
    QTest::keyClick(box.get(), Qt::Key(key));
    QCOMPARE(box->currentIndex(), current);
    QCOMPARE(box->topIndex(), top);
    QCOMPARE(box->verticalScrollBar()->value(), top);
    // The signal must come once for a real change, with the new and the old index, and not at all
    // for a key that leaves the selection where it is.
    if (current != startCurrent) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first(), (QVariantList{current, startCurrent}));
    } else {
        QCOMPARE(changed.size(), 0);
    }
}

void TestTListBox::currentIndex_data()
{
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedTop");

    QTest::newRow("visible line: no scrolling") << 1000 << 1005 << 1005 << 1000;
    // The list scrolls just far enough: with 10 lines in view, item 25000000 ends at the bottom
    // when the top line is 24999991.
    QTest::newRow("far below: becomes the bottom line") << 0 << 25'000'000 << 25'000'000 << 25'000'000 - Rows + 1;
    QTest::newRow("far above: becomes the top line") << 25'000'000 << 77 << 77 << 77;
    QTest::newRow("last item") << 0 << kBigCount - 1 << kBigCount - 1 << kBigCount - Rows;
    // An index outside the list counts as -1 and must not scroll, so the top line stays at 500.
    QTest::newRow("past the end selects nothing") << 500 << kBigCount << -1 << 500;
    QTest::newRow("below -1 selects nothing") << 500 << -7 << -1 << 500;
}

void TestTListBox::currentIndex()
{
    QFETCH(int, startTop);
    QFETCH(int, requested);
    QFETCH(int, expected);
    QFETCH(int, expectedTop);

    // The position goes first, as the scrolling done by setCurrentIndex depends on which lines are
    // in view at that moment.
    m_big->setTopIndex(startTop);
    m_big->setCurrentIndex(requested);
    QCOMPARE(m_big->currentIndex(), expected);
    QCOMPARE(m_big->topIndex(), expectedTop);
}

void TestTListBox::mouse_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");

    const int h = TListBox::kDefaultRowHeight;
    QTest::newRow("click on the fourth line") << 100 << 20 << 3 * h + 2 << 23;
    QTest::newRow("click on the top edge of the first line") << 100 << 20 << 0 << 20;
    // y is 25, the last pixel of the second line, so the item is 21. One pixel further would be
    // 22.
    QTest::newRow("click on the last pixel of a line") << 100 << 20 << 2 * h - 1 << 21;
    // y is 91, in the eighth line, but there are only 5 items.
    QTest::newRow("click below the last item selects nothing") << 5 << 0 << 7 * h << -1;
}

void TestTListBox::mouse()
{
    QFETCH(int, count);
    QFETCH(int, top);
    QFETCH(int, y);
    QFETCH(int, expected);

    auto box = makeBox(count);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->setTopIndex(top);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, y));
    QCOMPARE(box->currentIndex(), expected);
    // The line clicked is already in view, so selecting it must not scroll the list.
    QCOMPARE(box->topIndex(), top);
    QVERIFY(box->hasFocus());
}

void TestTListBox::activation()
{
    auto box = makeBox(50);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QSignalSpy activated(box.get(), &TListBox::itemActivated);

    // One pixel into the third line, so item 2. The double click both selects it and activates it,
    // and the single press that belongs to it must not activate anything.
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 2 * box->rowHeight() + 1));
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.last().first().toInt(), 2);

    // Down only moves the selection to item 3. The next activation has to come from Return alone.
    QTest::keyClick(box.get(), Qt::Key_Down);
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(activated.size(), 2);
    QCOMPARE(activated.last().first().toInt(), 3);
}

void TestTListBox::copy_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("windowShortcut");
    QTest::addColumn<QString>("clipboard");

    // The values start at -1000000 and fall by one, so item 7 is -1000007. The minus sign has to
    // reach the clipboard as well.
    QTest::newRow("selected line goes to the clipboard") << 7 << false << QStringLiteral("-1000007");
    QTest::newRow("nothing selected leaves the clipboard alone") << -1 << false << QStringLiteral("before");
    QTest::newRow("a window shortcut on the same keys does not take it") << 3 << true << QStringLiteral("-1000003");
}

void TestTListBox::copy()
{
    QFETCH(int, current);
    QFETCH(bool, windowShortcut);
    QFETCH(QString, clipboard);

    QWidget window;
    // The window is the parent and deletes the box when it goes out of scope.
    auto *box = new TListBox(&window);
    box->resize(200, 150);
    for (int i = 0; i < 20; ++i)
        box->add(-1'000'000 - i);
    QAction copyAction(QStringLiteral("Copy"));
    QSignalSpy windowCopied(&copyAction, &QAction::triggered);
    if (windowShortcut) {
        // The window now has an action on the same keys as the box. With the box focused, the keys
        // must go to the box and not trigger the action.
        copyAction.setShortcut(QKeySequence::Copy);
        window.addAction(&copyAction);
    }
    window.show();
    // Key events and shortcuts depend on the active window and its focus widget, so the test waits
    // for activation before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setCurrentIndex(current);

    // A known text is put there first, so a copy that should not happen would be noticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keySequence(box, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(windowCopied.size(), 0);
}

void TestTListBox::rowHeight()
{
    auto box = makeBox(1000);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->rowHeight(), 13);
    // Read from the widget instead of assumed. With the size from makeBox it is 130 pixels, so
    // lines of 26 pixels leave 5 in view and a maximum of 995.
    const int viewportHeight = box->viewport()->height();

    box->setRowHeight(26);
    QCOMPARE(box->property("rowHeight").toInt(), 26);
    QCOMPARE(box->visibleRowCount(), viewportHeight / 26);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - viewportHeight / 26);
    // y is 55, and 55 / 26 is 2, so the click must use the new height. With the old one of 13 it
    // would hit item 4.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 26 * 2 + 3));
    QCOMPARE(box->currentIndex(), 2);

    box->setRowHeight(0); // never below one pixel
    QCOMPARE(box->rowHeight(), 1);
}

void TestTListBox::paintEmpty()
{
    auto box = makeBox(0);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QImage image = renderViewport(box.get());
    // Every pixel must be white. This finds areas left unpainted, which stay magenta, and also any
    // focus rectangle drawn for an empty list.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));
}

void TestTListBox::paintRows()
{
    auto box = makeBox(0);
    // The numbers of digits, 1, 8, 3, 4 and 2, all differ, so the width of a line's text tells
    // which value was drawn there.
    for (qint32 v : {1, 22222222, 333, 4444, 55})
        box->add(v);
    box->setCurrentIndex(2);
    // Without focus no focus rectangle is drawn, whose pixels could be taken for text.
    box->clearFocus();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const int h = box->rowHeight();
    const QImage image = renderViewport(box.get());
    const QRgb highlight = box->palette().color(QPalette::Highlight).rgb();

    for (int row = 0; row < Rows; ++row) {
        const QByteArray name = "row " + QByteArray::number(row);
        QVERIFY2(bandHasColor(image, row, h, highlight) == (row == 2), name);
        // The selected line is left out because its highlight could itself count as ink.
        if (row != 2)
            QVERIFY2(bandHasInk(image, row, h) == (row < 5), name);
    }
    // The selected line's text is drawn in the highlighted-text colour.
    QVERIFY(bandHasColor(image, 2, h, box->palette().color(QPalette::HighlightedText).rgb()));
    // Longer numbers reach further right: each line shows its own value.
    QVERIFY(rightmostInk(image, 0, h) < rightmostInk(image, 4, h));
    // Together the comparisons order the lines by length: 1, 55, 4444, 22222222.
    QVERIFY(rightmostInk(image, 4, h) < rightmostInk(image, 3, h));
    QVERIFY(rightmostInk(image, 3, h) < rightmostInk(image, 1, h));
    // Text starts at the left edge.
    QVERIFY(rightmostInk(image, 0, h) < 20);
}

void TestTListBox::paintMatchesValues_data()
{
    QTest::addColumn<int>("top");

    QTest::newRow("first page") << 0;
    QTest::newRow("page starting on a checkpoint") << 256 * 50'000;
    // 12345677 is not a multiple of 256, so the page starts partway between two checkpoints.
    QTest::newRow("page starting off a checkpoint") << 12'345'677;
    QTest::newRow("last page") << kBigCount - Rows;
}

void TestTListBox::paintMatchesValues()
{
    QFETCH(int, top);

    // A page of the 30-million-line list looks like a short list of the same values.
    m_big->setTopIndex(top);
    // The second line of the page is selected. It is in view already, so the page does not move.
    m_big->setCurrentIndex(top + 1);
    m_big->clearFocus();
    // The lambda copies top and shifts the index, so the short box holds just the ten values that
    // the big one shows.
    auto reference = makeBox(Rows, [top](int i) { return bigValue(top + i); });
    // Ten items in ten lines need no scroll bar. Without this the viewport would be wider than
    // that of the big box, and the images could not match.
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reference->setCurrentIndex(1);
    reference->resize(m_big->size());
    QVERIFY(QTest::qWaitForWindowExposed(reference.get()));
    // Focus is cleared again once the window is up, as showing it can bring focus back.
    reference->clearFocus();
    // Images of different sizes never compare equal, so the layout has to settle first.
    QTRY_COMPARE(reference->viewport()->size(), m_big->viewport()->size());

    const QImage big = renderViewport(m_big.get());
    // Text in the last line shows that the page was really painted; two blank images would be
    // equal too.
    QVERIFY(bandHasInk(big, Rows - 1, m_big->rowHeight()));
    QCOMPARE(big, renderViewport(reference.get()));
}

void TestTListBox::focusRectangle()
{
    // Focus comes by the Tab key, so that styles that mark keyboard focus only do so.
    QWidget window;
    // Created before the box, so it comes first in the tab order and Tab leads from it to the box.
    auto *before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto *box = new TListBox(&window);
    box->setGeometry(0, 20, 200, Rows * box->rowHeight() + 2 * box->frameWidth());
    for (int i = 0; i < 30; ++i)
        box->add(i);
    box->setCurrentIndex(4);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus is placed elsewhere first, so the first image shows the same selection without focus.
    // The only thing that changes between the two images is the focus.
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    const QImage unfocused = renderViewport(box);
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(box->hasFocus());
    const QImage focused = renderViewport(box);

    // Only the current line's band changes.
    QVERIFY(focused != unfocused);
    const int h = box->rowHeight();
    // The line's place in the viewport, not in the list. Here it is 4, so with lines of 13 pixels
    // the band covers y 52 to 64.
    const int line = box->currentIndex() - box->topIndex();
    for (int y = 0; y < focused.height(); ++y) {
        const bool inCurrentLine = y >= line * h && y < (line + 1) * h;
        bool differs = false;
        // One differing pixel is enough to judge the whole row of pixels, so the search stops
        // there.
        for (int x = 0; x < focused.width() && !differs; ++x)
            differs = focused.pixel(x, y) != unfocused.pixel(x, y);
        if (differs)
            QVERIFY2(inCurrentLine, qPrintable(QStringLiteral("line y=%1 changed").arg(y)));
    }
}

void TestTListBox::accessibility()
{
    auto box = makeBox(10, [](int i) { return 1000 + i; });
    box->setAccessibleName(QStringLiteral("Primes"));
    box->setCurrentIndex(6);
    // The interface is owned by Qt's accessibility system, so the test does not delete it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Primes"));
    // The value is the text of the selected line, item 6, and not its index.
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("1006"));
    box->setCurrentIndex(-1);
    // The same interface is asked again: it must follow the selection and not keep the earlier
    // text.
    QCOMPARE(iface->text(QAccessible::Value), QString());
}

// Widgets need a QApplication, which this main creates, unlike the guiless one.
QTEST_MAIN(TestTListBox)

#include "tst_tlistbox.moc"
