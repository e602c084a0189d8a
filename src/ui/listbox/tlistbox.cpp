// TListBox: items, selection, painting and scrolling of the virtual list box; its keyboard
// and mouse handling, its context menu and copying are in tlistboxinput.cpp.
#include "ui/listbox/tlistbox.h"

#include "ui/listbox/tlistboxaccessible.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QPen>
#include <QStyleOptionFocusRect>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
constexpr int kTextMargin = 2;     // pixels between the left edge and the text
constexpr int kItemsRun = 4096;    // values items() reads from the source at a time
} // namespace

TListBox::TListBox(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    TListBoxAccessible::install();
    follow(&m_store);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The whole viewport is painted on every paint event.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The scroll bar counts rows and follows a dragged thumb live.
    verticalScrollBar()->setTracking(true);
    updateScrollRange();

    // The context menu's commands; their texts are set in the active language as it opens.
    // The keys they show are the list's own (keyPressEvent), not shortcuts of theirs.
    m_copyAction = new QAction(this);
    m_copyAction->setObjectName(QStringLiteral("ListCopy"));
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this, &TListBox::copySelection);
    m_selectAllAction = new QAction(this);
    m_selectAllAction->setObjectName(QStringLiteral("ListSelectAll"));
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(m_selectAllAction, &QAction::triggered, this, &TListBox::selectAll);
}

TListBox::~TListBox() = default;

int TListBox::count() const
{
    return int(m_source->count());
}

void TListBox::add(qint32 value)
{
    add(&value, 1);
}

void TListBox::add(const qint32 *values, int count)
{
    const qsizetype room = qsizetype(std::numeric_limits<int>::max()) - m_source->count();
    if (count > room) {
        qWarning("TListBox::add: the list is full");
        count = int(room);
    }
    m_source->append(values, count);
}

void TListBox::clear()
{
    if (m_source != &m_store)
        follow(&m_store);
    // Emptying its own store resets the view, through the store's signal.
    m_store.clear();
}

void TListBox::setSource(ValueSource *source)
{
    if (!source) {
        clear();
        return;
    }
    if (source == m_source)
        return;
    follow(source);
    // Its own items are not kept behind a model's.
    m_store.clear();
    rowsCleared();
}

void TListBox::follow(ValueSource *source)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_following))
        disconnect(connection);
    m_source = source;
    m_following = {
        connect(source, &ValueSource::rowsAppended, this, [this](qsizetype first) { rowsAppended(first); }),
        connect(source, &ValueSource::cleared, this, &TListBox::rowsCleared),
    };
    if (source != &m_store) {
        // Nothing of a destroyed model may be read, not even its count: its own store instead.
        m_following << connect(source, &QObject::destroyed, this, [this] {
            follow(&m_store);
            rowsCleared();
        });
    }
}

void TListBox::rowsAppended(qsizetype first)
{
    if (m_updateDepth > 0)
        return;
    updateScrollRange();
    if (first <= qsizetype(m_top) + visibleRowCount())
        viewport()->update();
    TListBoxAccessible::notifyRowsChanged(this);
}

void TListBox::rowsCleared()
{
    const TListBoxAccessible::Selection before{m_current, selectionFirst(), selectionLast()};
    const int previousCurrent = m_current;
    const int previousTop = m_top;
    m_current = -1;
    m_anchor = -1;
    m_top = 0;
    if (m_updateDepth == 0) {
        updateScrollRange();
        viewport()->update();
    }
    // Rows of the old list are gone whether or not an update is under way.
    TListBoxAccessible::notifyRowsChanged(this);
    if (previousTop != 0)
        emit topIndexChanged(0);
    if (previousCurrent != -1) {
        emit currentChanged(-1, previousCurrent);
        emit selectionChanged();
        TListBoxAccessible::notifySelectionChanged(this, before);
    }
}

QString TListBox::itemText(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return QString::number(m_source->at(index));
}

qint32 TListBox::value(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return m_source->at(index);
}

QStringList TListBox::items() const
{
    QStringList texts;
    texts.reserve(count());
    std::vector<qint32> run(size_t(std::min(count(), kItemsRun)));
    for (qsizetype first = 0; first < count();) {
        const qsizetype got = m_source->read(first, run.data(), qsizetype(run.size()));
        if (got <= 0)
            break;
        for (qsizetype i = 0; i < got; ++i)
            texts.append(QString::number(run[size_t(i)]));
        first += got;
    }
    return texts;
}

int TListBox::topIndex() const
{
    return m_top;
}

void TListBox::setTopIndex(int index)
{
    applyTop(index);
}

int TListBox::currentIndex() const
{
    return m_current;
}

void TListBox::setCurrentIndex(int index)
{
    select(index, index, true);
}

void TListBox::setSelection(int anchor, int current)
{
    select(anchor, current, true);
}

void TListBox::selectAll()
{
    // The view stays where it is: the user chose the lines, not a place.
    select(0, count() - 1, false);
}

int TListBox::selectionFirst() const
{
    return std::min(m_anchor, m_current);
}

int TListBox::selectionLast() const
{
    return m_current < 0 ? -1 : std::max(m_anchor, m_current);
}

int TListBox::selectedCount() const
{
    return m_current < 0 ? 0 : selectionLast() - selectionFirst() + 1;
}

bool TListBox::isSelected(int index) const
{
    return m_current >= 0 && index >= selectionFirst() && index <= selectionLast();
}

void TListBox::select(int anchor, int current, bool scroll)
{
    const int n = count();
    if (current < 0 || current >= n) {
        current = -1;
        anchor = -1;
    } else {
        anchor = std::clamp(anchor, 0, n - 1);
    }
    if (current >= 0 && scroll)
        ensureVisible(current);
    if (current == m_current && anchor == m_anchor)
        return;
    const TListBoxAccessible::Selection before{m_current, selectionFirst(), selectionLast()};
    m_current = current;
    m_anchor = anchor;
    viewport()->update();
    if (m_current != before.current)
        emit currentChanged(m_current, before.current);
    if (selectionFirst() != before.first || selectionLast() != before.last)
        emit selectionChanged();
    TListBoxAccessible::notifySelectionChanged(this, before);
}

int TListBox::rowHeight() const
{
    return m_rowHeight;
}

void TListBox::setRowHeight(int pixels)
{
    pixels = std::max(1, pixels);
    if (pixels == m_rowHeight)
        return;
    m_rowHeight = pixels;
    updateScrollRange();
    if (m_current >= 0)
        ensureVisible(m_current);
    viewport()->update();
    updateGeometry();
}

int TListBox::visibleRowCount() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

void TListBox::beginUpdate()
{
    ++m_updateDepth;
}

void TListBox::endUpdate()
{
    if (m_updateDepth == 0) {
        qWarning("TListBox::endUpdate without beginUpdate");
        return;
    }
    if (--m_updateDepth > 0)
        return;
    updateScrollRange();
    viewport()->update();
    // One event for everything added while updating.
    TListBoxAccessible::notifyRowsChanged(this);
}

bool TListBox::isUpdating() const
{
    return m_updateDepth > 0;
}

const ValueSource &TListBox::source() const
{
    return *m_source;
}

QSize TListBox::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return QSize(121 + frame, 8 * m_rowHeight + frame);
}

QSize TListBox::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return QSize(40 + frame, m_rowHeight + frame);
}

bool TListBox::event(QEvent *event)
{
    // Ctrl+C copies the selected lines, and Ctrl+A selects them all, even where a window-wide
    // shortcut uses the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((m_current >= 0 && key->matches(QKeySequence::Copy))
            || (count() > 0 && key->matches(QKeySequence::SelectAll))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, Qt::white);

    const int width = viewport()->width();
    const int first = m_top + std::max(0, area.top()) / m_rowHeight;
    const int last = std::min(count() - 1, m_top + area.bottom() / m_rowHeight);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    const int selectedFirst = selectionFirst();
    const int selectedLast = selectionLast();

    QVarLengthArray<qint32, 128> values(std::max(0, last - first + 1));
    const qsizetype got = m_source->read(first, values.data(), values.size());
    for (int row = first; row < first + got; ++row) {
        const QRect rowRect(0, (row - m_top) * m_rowHeight, width, m_rowHeight);
        if (row >= selectedFirst && row <= selectedLast) {
            painter.fillRect(rowRect, highlight);
            painter.setPen(highlightedText);
        } else {
            painter.setPen(Qt::black);
        }
        painter.drawText(rowRect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::number(values[row - first]));
    }

    // With nothing selected the focus rectangle sits on the line the arrow keys select; an
    // empty list shows it on its first line, so that the focus is seen to have arrived.
    const int focusRow = m_current >= 0 ? m_current : m_top;
    if (hasFocus() && focusRow >= m_top && focusRow <= m_top + visibleRowCount()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Shown however the focus came, as item views show theirs; some styles otherwise
        // draw it only after a Tab key.
        option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        option.rect = QRect(0, (focusRow - m_top) * m_rowHeight, width, m_rowHeight);
        const bool selected = isSelected(focusRow);
        option.backgroundColor = selected ? highlight : QColor(Qt::white);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        // A style's frame can all but vanish on the highlight: a dotted line in the
        // highlighted text's colour just inside it keeps the selected line's frame seen.
        if (selected) {
            painter.setPen(QPen(highlightedText, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
    }
}

void TListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TListBox::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // The scroll bar moved (dragged, clicked or stepped): its value is the top row.
    if (!m_syncingScrollBar)
        applyTop(verticalScrollBar()->value());
}

int TListBox::clampedTop(int index) const
{
    return std::max(0, std::min(index, count() - visibleRowCount()));
}

int TListBox::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const qint64 row = qint64(m_top) + y / m_rowHeight;
    return row < count() ? int(row) : -1;
}

void TListBox::applyTop(int index)
{
    const int top = clampedTop(index);
    if (top == m_top) {
        // The scroll bar may have asked for a line past the end: put it back.
        if (m_updateDepth == 0)
            syncScrollBarValue();
        return;
    }
    m_top = top;
    if (m_updateDepth == 0)
        syncScrollBarValue();
    viewport()->update();
    TListBoxAccessible::notifyScrolled(this);
    emit topIndexChanged(m_top);
}

void TListBox::updateScrollRange()
{
    const int visible = visibleRowCount();
    QScrollBar *bar = verticalScrollBar();
    {
        const QScopedValueRollback guard(m_syncingScrollBar, true);
        bar->setRange(0, std::max(0, count() - visible));
        bar->setSingleStep(1);
        bar->setPageStep(visible);
    }
    const int top = clampedTop(m_top);
    if (top != m_top) {
        m_top = top;
        viewport()->update();
        emit topIndexChanged(m_top);
    }
    syncScrollBarValue();
}

void TListBox::syncScrollBarValue()
{
    const QScopedValueRollback guard(m_syncingScrollBar, true);
    verticalScrollBar()->setValue(m_top);
}

void TListBox::ensureVisible(int index)
{
    const int visible = visibleRowCount();
    if (index < m_top)
        applyTop(index);
    else if (index >= m_top + visible)
        applyTop(index - visible + 1);
}
