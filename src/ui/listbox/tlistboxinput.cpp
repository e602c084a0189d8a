// TListBox: keyboard, mouse, wheel and focus handling, the context menu, and copying the
// selected lines.
#include "ui/listbox/tlistbox.h"

#include "primelist/valuesource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {
constexpr int kWheelNotch = 120; // angleDelta units per wheel notch
constexpr int kCopyRun = 4096;   // values read from the source at a time while copying
constexpr int kWidestLine = 12;  // "-2147483648" and its line break

// The list's texts are in the context "PrimeList" of the program's translations. The locale
// whose digit grouping they use is the translation's too, so numbers follow the language.
QLocale textLocale()
{
    return QLocale(QCoreApplication::translate(
        "PrimeList", "en_GB", "The locale (a QLocale name) whose digit grouping the numbers in these texts follow"));
}

// The number with its digits in groups of three, as the locale separates them. Not
// QLocale::toString: Qt 6.4 leaves the first groups of Portuguese and Spanish millions
// together ("1000 000").
QString groupedNumber(int value, const QLocale &locale)
{
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > (value < 0 ? 1 : 0); at -= 3)
        digits.insert(at, locale.groupSeparator());
    return digits;
}

// Writes the value's decimal text at out; returns the end.
QChar *writeNumber(QChar *out, qint32 value)
{
    quint32 magnitude = value < 0 ? 0u - quint32(value) : quint32(value);
    if (value < 0)
        *out++ = u'-';
    std::array<char16_t, 10> digits;
    int n = 0;
    do {
        digits[size_t(n++)] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *out++ = QChar(digits[size_t(--n)]);
    return out;
}

} // namespace

void TListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    const int n = count();
    const int visible = visibleRowCount();
    const qint64 page = std::max(1, visible - 1);
    const qint64 bottom = qint64(m_top) + visible - 1;
    // With nothing selected, navigation starts from the first visible line.
    const bool none = m_current < 0;
    const qint64 from = none ? m_top : m_current;
    qint64 target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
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
    if (n > 0)
        moveCurrent(target, event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void TListBox::moveCurrent(qint64 index, bool extend)
{
    const int current = int(std::clamp<qint64>(index, 0, count() - 1));
    // With nothing selected yet, Shift starts the range at the line it moves to.
    select(extend && m_current >= 0 ? m_anchor : current, current, true);
}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        moveCurrent(row, event->modifiers() & Qt::ShiftModifier);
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
    if (y < 0)
        row = m_top - 1;
    else if (y >= viewport()->height())
        row = m_top + visibleRowCount();
    else
        row = m_top + y / m_rowHeight;
    moveCurrent(row, event->modifiers() & Qt::ShiftModifier);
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

void TListBox::contextMenuEvent(QContextMenuEvent *event)
{
    m_copyAction->setText(QCoreApplication::translate("PrimeList", "&Copy"));
    m_copyAction->setEnabled(m_current >= 0);
    m_selectAllAction->setText(QCoreApplication::translate("PrimeList", "Select &All"));
    m_selectAllAction->setEnabled(count() > 0);
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.addAction(m_selectAllAction);
    // From the keyboard, the menu opens at the current line when it is shown.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard && m_current >= m_top && m_current < m_top + visibleRowCount())
        at = viewport()->mapToGlobal(QPoint(kWidestLine, (m_current - m_top + 1) * m_rowHeight));
    menu.exec(at);
    event->accept();
}

void TListBox::copySelection()
{
    const int rows = selectedCount();
    if (rows == 0)
        return;
    // Counted before a single line is read: a refused copy costs nothing.
    if (rows > kMostRowsCopied) {
        const QLocale locale = textLocale();
        emit copyRefused(QCoreApplication::translate("PrimeList", "Only %1 numbers can be copied at a time, and %2 are "
                                                                  "selected. Select fewer numbers and copy again.")
                             .arg(groupedNumber(kMostRowsCopied, locale), groupedNumber(rows, locale)));
        return;
    }
    QGuiApplication::clipboard()->setText(selectionText());
}

QString TListBox::selectionText() const
{
    // One buffer for the widest lines, filled in one pass from runs of values and cut to what
    // was written: no text per line, and the source lists each of its blocks once.
    const int first = selectionFirst();
    const int last = selectionLast();
    QString text;
    text.resize(qsizetype(last - first + 1) * kWidestLine);
    QChar *const begin = text.data();
    QChar *out = begin;
    std::array<qint32, kCopyRun> run;
    for (qsizetype row = first; row <= last;) {
        const qsizetype got = m_source->read(row, run.data(), std::min<qsizetype>(kCopyRun, last - row + 1));
        if (got <= 0)
            break;
        for (qsizetype i = 0; i < got; ++i) {
            out = writeNumber(out, run[size_t(i)]);
            *out++ = u'\n';
        }
        row += got;
    }
    // No line break after the last line, as a single line is copied.
    text.truncate(std::max<qsizetype>(0, out - begin - 1));
    return text;
}
