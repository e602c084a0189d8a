// Tests of TListBox's input driven as a user would: its scroll bar's actions and a dragged
// thumb over tens of millions of lines, the wheel, the keyboard, the mouse, activation,
// selecting a range of lines and copying to the clipboard, up to the most lines copied at once.
#include "ui/listbox/tlistbox.h"

#include "listboxfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

namespace {

// Drives TListBox with the events a user's wheel, mouse and keyboard would cause, and reads the
// outcome from the current line, the top line, the signals and the clipboard. Scroll bar, wheel
// and copy limit tests share the box of 30,000,000 lines, which init() rewinds before each data
// row; the others build small boxes of their own. The selected range is never read directly: the
// tests copy it and compare the clipboard with text built separately. Clipboard tests first store
// "before" there, so that a copy that did nothing can be told from one that did.
QRect thumbRect(QScrollBar *bar)
{
    // Filled by hand from the bar's public state, because QScrollBar::initStyleOption() is
    // protected. The style then gives the thumb in the bar's own coordinates, ready for mouse
    // events sent to it.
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

// Sends one wheel event to the viewport, with the angle in eighths of a degree: 120 is a usual
// notch, and negative turns scroll down. The pixel delta stays empty, so only the angle can move
// the list. sendEvent() returns after delivery, so the caller can check the top line at once.
void sendWheel(TListBox *box, int angleDelta)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &event);
}

} // namespace

class TestTListBoxInput : public QObject, private BigBoxFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void scrollBarActions_data();
    void scrollBarActions();
    void draggedThumbIsFollowedLive();
    void mouseDragOfThumb();
    void wheel_data();
    void wheel();
    void keyboard_data();
    void keyboard();
    void mouse_data();
    void mouse();
    void activation();
    void copy_data();
    void copy();
    void rangeGestures_data();
    void rangeGestures();
    void copyBound_data();
    void copyBound();
};

void TestTListBoxInput::initTestCase()
{
    makeBigBox();
}

// Also drops the selection a previous row left behind, such as the million lines of copyBound().
void TestTListBoxInput::init()
{
    resetBigBox();
}

void TestTListBoxInput::scrollBarActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    // Actions travel as int, a type QTest columns take without registration, and
    // scrollBarActions() casts them back.
    QTest::newRow("arrow down: one line") << int(QAbstractSlider::SliderSingleStepAdd) << 100 << 101;
    QTest::newRow("arrow up: one line") << int(QAbstractSlider::SliderSingleStepSub) << 100 << 99;
    QTest::newRow("page down: a page") << int(QAbstractSlider::SliderPageStepAdd) << 100 << 100 + Rows;
    QTest::newRow("page up: a page") << int(QAbstractSlider::SliderPageStepSub) << 100 << 100 - Rows;
    // A page up from 3 would give 3 - 10 = -7, which has to stop at 0.
    QTest::newRow("page up near the top stops at 0") << int(QAbstractSlider::SliderPageStepSub) << 3 << 0;
    QTest::newRow("to maximum") << int(QAbstractSlider::SliderToMaximum) << 0 << kBigCount - Rows;
}

void TestTListBoxInput::scrollBarActions()
{
    QFETCH(int, action);
    QFETCH(int, start);
    QFETCH(int, expected);

    m_big->setTopIndex(start);
    // Attached after the start position is set, so that the scroll to it is not counted. A row
    // whose start equals its expected top would not suit this test, since it demands exactly one
    // signal.
    QSignalSpy topChanged(m_big.get(), &TListBox::topIndexChanged);
    m_big->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(m_big->topIndex(), expected);
    // One signal for the whole move, even for a page or the jump to the end, carrying the new top
    // line.
    QCOMPARE(topChanged.size(), 1);
    QCOMPARE(topChanged.first().first().toInt(), expected);
}

void TestTListBoxInput::draggedThumbIsFollowedLive()
{
    QScrollBar *bar = m_big->verticalScrollBar();
    bar->setSliderDown(true);
    // Jumps both ways, including the last full page. The final position, 256 * 4096 - 1 =
    // 1,048,575, is the one the release must keep.
    for (int position : {1, 777'777, kBigCount - Rows, 12'345'678, 256 * 4096 - 1}) {
        bar->setSliderPosition(position);
        QCOMPARE(m_big->topIndex(), position);
    }
    bar->setSliderDown(false); // released: the list stays where it was dragged
    QCOMPARE(m_big->topIndex(), 256 * 4096 - 1);
    QCOMPARE(bar->value(), 256 * 4096 - 1);

    // The SliderMove action, as a style emits it, is followed as well.
    bar->setSliderDown(true);
    bar->setSliderPosition(42);
    // The position is already 42 here, so the action repeats it and must leave the list on that
    // line.
    bar->triggerAction(QAbstractSlider::SliderMove);
    QCOMPARE(m_big->topIndex(), 42);
    bar->setSliderDown(false);
    QCOMPARE(m_big->topIndex(), 42);
}

void TestTListBoxInput::mouseDragOfThumb()
{
    QScrollBar *bar = m_big->verticalScrollBar();
    // A taller box gives the thumb a longer groove to travel. The box is shared, so its height is
    // put back at the end.
    m_big->resize(m_big->width(), 30 * m_big->rowHeight() + 2 * m_big->frameWidth());
    QTRY_COMPARE(m_big->visibleRowCount(), 30);
    QVERIFY(bar->isVisible());
    m_big->setTopIndex(kBigCount / 4);

    // Taken after the resize and the scroll, as both move the thumb; a press beside it would page
    // instead of drag.
    const QRect thumb = thumbRect(bar);
    QVERIFY(thumb.isValid());
    QPoint at = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    int previous = m_big->topIndex();
    for (int step = 0; step < 5; ++step) {
        // Six pixels are many lines here, because the groove has far fewer pixels than the list
        // has lines. Each step must therefore raise the top line, not just keep it.
        at.ry() += 6;
        // A move event names no button of its own, but has to report the left one as held, or the
        // scroll bar ignores it.
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QVERIFY2(m_big->topIndex() > previous, "the list follows the thumb while it is dragged");
        QCOMPARE(m_big->topIndex(), bar->value());
        previous = m_big->topIndex();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_big->topIndex(), previous);
    QCOMPARE(bar->value(), previous);

    // Later tests count on 10 visible lines: the wheel rows, for example, take kBigCount - Rows as
    // the last top line.
    m_big->resize(m_big->width(), Rows * m_big->rowHeight() + 2 * m_big->frameWidth());
    QTRY_COMPARE(m_big->visibleRowCount(), Rows);
}

void TestTListBoxInput::wheel_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("linesDown");

    // Read from the application, since the desktop may set it. With 3 lines a notch, two notches
    // up from 1000 end on 994.
    const int lines = QApplication::wheelScrollLines();
    QTest::newRow("one notch down") << 1000 << QList<int>{-120} << lines;
    QTest::newRow("two notches up") << 1000 << QList<int>{120, 120} << -2 * lines;
    // Part notches have to add up: -60 and -60 make the -120 of one full notch, though neither
    // scrolls alone.
    QTest::newRow("two half notches make one") << 1000 << QList<int>{-60, -60} << lines;
    // The rows after this one expect no movement at either end of the list, so a half notch left
    // over from here cannot change their result.
    QTest::newRow("half a notch does nothing") << 1000 << QList<int>{-60} << 0;
    QTest::newRow("up at the top stays") << 0 << QList<int>{120} << 0;
    QTest::newRow("down at the end stays") << kBigCount - Rows << QList<int>{-120} << 0;
}

void TestTListBoxInput::wheel()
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

void TestTListBoxInput::keyboard_data()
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
    QTest::newRow("page down near the end stops on the last item") << 100 << 95 << 90 << int(Qt::Key_PageDown) << 99 << 90;
    QTest::newRow("page up goes to the top line") << 100 << 15 << 10 << int(Qt::Key_PageUp) << 10 << 10;
    QTest::newRow("page up from the top line turns a page back") << 100 << 10 << 10 << int(Qt::Key_PageUp) << 1 << 1;
    // 3 - 9 would be -6, so the move stops on item 0.
    QTest::newRow("page up near the start stops on the first item") << 100 << 3 << 3 << int(Qt::Key_PageUp) << 0 << 0;
    QTest::newRow("home") << 100 << 50 << 45 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("end") << 100 << 3 << 0 << int(Qt::Key_End) << 99 << 90;
    QTest::newRow("end with nothing selected") << 100 << -1 << 0 << int(Qt::Key_End) << 99 << 90;
    // Four items do not fill ten lines, so the last one is selected and the top stays 0.
    QTest::newRow("end on a list shorter than the view") << 4 << 0 << 0 << int(Qt::Key_End) << 3 << 0;
    QTest::newRow("down on an empty list selects nothing") << 0 << -1 << 0 << int(Qt::Key_Down) << -1 << 0;
    QTest::newRow("end on an empty list selects nothing") << 0 << -1 << 0 << int(Qt::Key_End) << -1 << 0;
}

void TestTListBoxInput::keyboard()
{
    QFETCH(int, count);
    QFETCH(int, startCurrent);
    QFETCH(int, startTop);
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(int, top);

    auto box = makeBox(count);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->visibleRowCount(), Rows);
    box->setCurrentIndex(startCurrent);
    box->setTopIndex(startTop);
    // Guards the table itself: a start beyond the last full page would be clamped and the row
    // would test something else.
    QCOMPARE(box->topIndex(), startTop);

    QSignalSpy changed(box.get(), &TListBox::currentChanged);
    QTest::keyClick(box.get(), Qt::Key(key));
    QCOMPARE(box->currentIndex(), current);
    QCOMPARE(box->topIndex(), top);
    QCOMPARE(box->verticalScrollBar()->value(), top);
    // A key that leaves the current line where it was must emit nothing; a real move emits once,
    // with the new index before the old one.
    if (current != startCurrent) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first(), (QVariantList{current, startCurrent}));
    } else {
        QCOMPARE(changed.size(), 0);
    }
}

void TestTListBoxInput::mouse_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");

    // The default height is used because no box exists yet when the rows are built. A click at y
    // falls on line top + y / h.
    const int h = TListBox::kDefaultRowHeight;
    // (3h + 2) / h is 3, so with 20 on top the click selects 23.
    QTest::newRow("click on the fourth line") << 100 << 20 << 3 * h + 2 << 23;
    QTest::newRow("click on the top edge of the first line") << 100 << 20 << 0 << 20;
    // (2h - 1) / h is still 1, which gives 21; one pixel lower would be the next line.
    QTest::newRow("click on the last pixel of a line") << 100 << 20 << 2 * h - 1 << 21;
    QTest::newRow("click below the last item selects nothing") << 5 << 0 << 7 * h << -1;
}

void TestTListBoxInput::mouse()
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
    // A click on a line in view, or on the empty space below the items, must not scroll.
    QCOMPARE(box->topIndex(), top);
    QVERIFY(box->hasFocus());
}

void TestTListBoxInput::activation()
{
    auto box = makeBox(50);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QSignalSpy activated(box.get(), &TListBox::itemActivated);

    // One pixel into the third line, which is item 2 as the list stands at the top.
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 2 * box->rowHeight() + 1));
    QCOMPARE(box->currentIndex(), 2);
    // A double click is sent as a series of presses and releases, yet it must activate only once.
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.last().first().toInt(), 2);

    // Moves the current line from 2 to 3 without activating, so Return brings the second signal,
    // for item 3.
    QTest::keyClick(box.get(), Qt::Key_Down);
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(activated.size(), 2);
    QCOMPARE(activated.last().first().toInt(), 3);
}

void TestTListBoxInput::copy_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("windowShortcut");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("selected line goes to the clipboard") << 7 << false << QStringLiteral("-1000007");
    QTest::newRow("nothing selected leaves the clipboard alone") << -1 << false << QStringLiteral("before");
    QTest::newRow("a window shortcut on the same keys does not take it") << 3 << true << QStringLiteral("-1000003");
}

void TestTListBoxInput::copy()
{
    QFETCH(int, current);
    QFETCH(bool, windowShortcut);
    QFETCH(QString, clipboard);

    QWidget window;
    // Owned by the window, which deletes it when the test ends.
    auto *box = new TListBox(&window);
    box->resize(200, 150);
    for (int i = 0; i < 20; ++i)
        box->add(-1'000'000 - i);
    QAction copyAction(QStringLiteral("Copy"));
    QSignalSpy windowCopied(&copyAction, &QAction::triggered);
    if (windowShortcut) {
        copyAction.setShortcut(QKeySequence::Copy);
        window.addAction(&copyAction);
    }
    window.show();
    // Keyboard focus and window shortcuts work only in an active window, so being exposed is not
    // enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setCurrentIndex(current);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keySequence(box, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // Qt lets the focused widget claim a key before a window shortcut fires. The box has to claim
    // the copy keys, so the window's action stays silent even when it has the same shortcut.
    QCOMPARE(windowCopied.size(), 0);
}

namespace {

// The values 1000 + row of the rows first..last, one a line, written out apart from the box.
QString lines(int first, int last)
{
    QStringList texts;
    for (int row = first; row <= last; ++row)
        texts << QString::number(1000 + row);
    // The newline stands only between rows: lines(3, 4) is "1003", a newline and "1004", with none
    // at the end.
    return texts.join(u'\n');
}

} // namespace

// Steps: "click R" and "shift-click R" on row R of the first page, or keys as QKeySequence
// reads them. The copied text is the selected rows in order, and the current row is the one
// the last gesture moved to.
void TestTListBoxInput::rangeGestures_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<int>("current");

    QTest::newRow("shift+click below the clicked row") << QStringList{"click 3", "shift-click 6"} << lines(3, 6) << 6;
    QTest::newRow("shift+click above the clicked row") << QStringList{"click 6", "shift-click 3"} << lines(3, 6) << 3;
    // The anchor stays on 5 while the other end goes from 8 to 2, so rows 2 to 5 are copied and 6
    // to 8 drop out.
    QTest::newRow("a second shift+click moves the end, not the anchor")
        << QStringList{"click 5", "shift-click 8", "shift-click 2"} << lines(2, 5) << 2;
    QTest::newRow("shift+click with nothing selected takes that row") << QStringList{"shift-click 4"} << lines(4, 4) << 4;
    QTest::newRow("plain click collapses to its row")
        << QStringList{"click 3", "shift-click 6", "click 4"} << lines(4, 4) << 4;
    QTest::newRow("shift+down twice") << QStringList{"click 2", "Shift+Down", "Shift+Down"} << lines(2, 4) << 4;
    QTest::newRow("shift+up") << QStringList{"click 5", "Shift+Up"} << lines(4, 5) << 4;
    QTest::newRow("shift+down and back up is one row again")
        << QStringList{"click 5", "Shift+Down", "Shift+Up"} << lines(5, 5) << 5;
    // Shift+Down makes the range 2 to 3 with 3 current, and the plain key goes on from there to 4
    // alone.
    QTest::newRow("plain down collapses below the current row")
        << QStringList{"click 2", "Shift+Down", "Down"} << lines(4, 4) << 4;
    QTest::newRow("shift+down with nothing selected takes the first visible line")
        << QStringList{"Shift+Down"} << lines(0, 0) << 0;
    QTest::newRow("shift+page down to the bottom line") << QStringList{"click 3", "Shift+PgDown"} << lines(3, 9) << 9;
    QTest::newRow("shift+page down twice turns a page")
        << QStringList{"click 3", "Shift+PgDown", "Shift+PgDown"} << lines(3, 18) << 18;
    QTest::newRow("shift+page up from a lower page")
        << QStringList{"click 3", "Shift+PgDown", "Shift+PgDown", "Shift+PgUp"} << lines(3, 9) << 9;
    QTest::newRow("shift+home") << QStringList{"click 3", "Shift+Home"} << lines(0, 3) << 0;
    QTest::newRow("shift+end") << QStringList{"click 3", "Shift+End"} << lines(3, 99) << 99;
    // The range is measured from the anchor again, so it becomes 0 to 3 and not 0 to 99.
    QTest::newRow("shift+end then shift+home crosses the anchor")
        << QStringList{"click 3", "Shift+End", "Shift+Home"} << lines(0, 3) << 0;
    QTest::newRow("ctrl+a") << QStringList{"click 3", "Ctrl+A"} << lines(0, 99) << 99;
    QTest::newRow("ctrl+a with nothing selected") << QStringList{"Ctrl+A"} << lines(0, 99) << 99;
    QTest::newRow("plain click after ctrl+a collapses") << QStringList{"Ctrl+A", "click 2"} << lines(2, 2) << 2;
    QTest::newRow("plain end after a range collapses") << QStringList{"click 1", "Shift+Down", "End"} << lines(99, 99) << 99;
}

void TestTListBoxInput::rangeGestures()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, copied);
    QFETCH(int, current);

    auto box = makeBox(100, [](int i) { return qint32(1000 + i); });
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->setFocus();
    for (const QString &step : std::as_const(steps)) {
        const QStringList parts = step.split(u' ');
        // Click steps contain a space and split in two, while key names such as "Shift+PgDown"
        // stay whole. A key step written with a space would be taken for a click.
        if (parts.size() == 2) {
            // Row R of the view, wherever the view stands.
            const int y = (parts[1].toInt() - box->topIndex()) * box->rowHeight() + 2;
            const Qt::KeyboardModifiers modifiers = parts[0] == u"shift-click" ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::mouseClick(box->viewport(), Qt::LeftButton, modifiers, QPoint(30, y));
        } else {
            QTest::keySequence(box.get(), QKeySequence(step));
        }
    }
    QCOMPARE(box->currentIndex(), current);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Copying is how the selected range becomes visible to the test: missing, extra or misordered
    // rows all change the text.
    QTest::keySequence(box.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

// A million lines are copied at once; one more copies nothing and says why, before any line
// is read.
void TestTListBoxInput::copyBound_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("selected"); // empty: copied

    // Both ends count: 5 to 1,000,004 is exactly 1,000,000 lines, and the row that goes on to
    // 1,000,005 is one over.
    QTest::newRow("a million lines") << 5 << 5 + 999'999 << "";
    QTest::newRow("a million lines, selected upwards") << 5 + 999'999 << 5 << "";
    QTest::newRow("a million and one lines") << 5 << 5 + 1'000'000 << "1,000,001";
    QTest::newRow("every line") << 0 << kBigCount - 1 << "30,000,000";
}

void TestTListBoxInput::copyBound()
{
    QFETCH(int, anchor);
    QFETCH(int, current);
    QFETCH(QString, selected);

    // Click the anchor, Shift+click the other end, each scrolled into view first.
    const auto pointOf = [this](int row) { return QPoint(30, (row - m_big->topIndex()) * m_big->rowHeight() + 2); };
    m_big->setTopIndex(anchor);
    QTest::mouseClick(m_big->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(anchor));
    // Scrolling must leave the anchor alone. For the last line the top stops at 29,999,990, so
    // pointOf() places the click on the tenth visible line.
    m_big->setTopIndex(current);
    QTest::mouseClick(m_big->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(current));
    QCOMPARE(m_big->currentIndex(), current);
    // The string form compiles even if no such signal exists, hence the isValid() check that
    // follows.
    QSignalSpy refused(m_big.get(), SIGNAL(copyRefused(QString)));
    QVERIFY(refused.isValid());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keySequence(m_big.get(), QKeySequence::Copy);

    // Lines are copied in list order, whichever end was clicked first.
    const int first = std::min(anchor, current);
    const int last = std::max(anchor, current);
    if (!selected.isEmpty()) {
        // A refusal leaves the clipboard as it was and is reported by one signal, whose text gives
        // the selected count with its digits grouped.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().first().toString(),
                 QStringLiteral("Only 1,000,000 numbers can be copied at a time, and %1 are selected. "
                                "Select fewer numbers and copy again.")
                     .arg(selected));
        return;
    }
    QCOMPARE(refused.size(), 0);
    QStringList expected;
    expected.reserve(last - first + 1);
    for (int row = first; row <= last; ++row)
        expected << QString::number(bigValue(row));
    const QString text = QGuiApplication::clipboard()->text();
    // The lengths are compared first, as a short and readable hint. The texts then go through
    // QVERIFY, which does not print the million lines when they differ.
    QCOMPARE(text.size(), expected.join(u'\n').size());
    QVERIFY(text == expected.join(u'\n'));
}

// Runs the tests under a plain QApplication, which the widgets, the clipboard and
// wheelScrollLines() need.
QTEST_MAIN(TestTListBoxInput)

#include "tst_tlistboxinput.moc"
