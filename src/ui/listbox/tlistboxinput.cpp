// TListBox: keyboard, mouse, wheel and focus handling, and copying the selected line.
#include "ui/listbox/tlistbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kWheelNotch = 120; // angleDelta units per wheel notch
} // namespace

void TListBox::keyPressEvent(QKeyEvent *event)
{
    // event() claims this key combination while a line is selected, so that it arrives here as a
    // key press instead of triggering a shortcut.
    if (event->matches(QKeySequence::Copy)) {
        copyCurrent();
        event->accept();
        return;
    }
    const int n = count();
    const int visible = visibleRowCount();
    // A page is one line short of the view, so one line of the old page stays in sight; the
    // minimum of 1 keeps the keys moving when only one line fits.
    const qint64 page = std::max(1, visible - 1);
    const qint64 bottom = qint64(m_top) + visible - 1;
    // With nothing selected, navigation starts from the first visible line.
    const bool none = m_current < 0;
    const qint64 from = none ? m_top : m_current;
    qint64 target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With nothing selected, the first Up or Down selects the top visible line itself instead
        // of stepping past it.
        target = none ? from : from - 1;
        break;
    case Qt::Key_Down:
        target = none ? from : from + 1;
        break;
    case Qt::Key_PageUp:
        // First to the top of the page, then a page further.
        target = from > m_top ? m_top : from - page;
        break;
    case Qt::Key_PageDown:
        // First to the last whole line, then a page further: with 20 lines visible from row 0, row
        // 5 goes to 19 and then to 38, which leaves row 19 at the top.
        target = from < bottom ? bottom : from + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = n - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0)
            emit itemActivated(m_current);
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // An empty list must skip this, since std::clamp needs an upper bound that is not below the
    // lower one.
    if (n > 0)
        setCurrentIndex(int(std::clamp<qint64>(target, 0, n - 1)));
    event->accept();
}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint().y());
    // A click below the last item gives -1 and leaves the selection as it was.
    if (row >= 0)
        setCurrentIndex(row);
    event->accept();
}

void TListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || count() == 0) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragging past the top or bottom edge moves the selection one line beyond it.
    const int y = event->position().toPoint().y();
    int row;
    // Negative y needs its own branch because integer division rounds toward zero: -5 / 13 is 0,
    // which would pick the top row instead of the one above it.
    if (y < 0)
        row = m_top - 1;
    else if (y >= viewport()->height())
        row = m_top + visibleRowCount();
    else
        row = m_top + y / m_rowHeight;
    // The clamp keeps a drag beyond either end on the first or last item; an index out of range
    // would clear the selection.
    setCurrentIndex(std::clamp(row, 0, count() - 1));
    event->accept();
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0) {
        // The row is made current before itemActivated is emitted.
        setCurrentIndex(row);
        emit itemActivated(row);
    }
    event->accept();
}

void TListBox::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // Fine-grained wheels send fractions of a notch: keep the rest for the next event.
    m_wheelRemainder += delta;
    // Division rounds toward zero, so the remainder keeps its sign: three deltas of 50 make 150,
    // which is one notch with 30 left over, and three of -50 give -1 and -30.
    const int notches = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= notches * kWheelNotch;
    if (notches != 0) {
        // A positive delta scrolls up: at 3 lines a notch, one notch takes top row 10 to 7. The
        // clamp below only makes the value fit an int; applyTop() finds the real last top row.
        const qint64 top = m_top - qint64(notches) * QApplication::wheelScrollLines();
        applyTop(int(std::clamp<qint64>(top, 0, count())));
    }
    event->accept();
}

void TListBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus rectangle is drawn in paintEvent(), so a focus change needs a repaint.
    viewport()->update();
}

void TListBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TListBox::copyCurrent() const
{
    // Without a selection the clipboard keeps what it holds.
    if (m_current >= 0)
        QGuiApplication::clipboard()->setText(itemText(m_current));
}
