// TListBoxAccessible: accessible interfaces of TListBox and of its rows, and their factory.
#include "ui/listbox/tlistboxaccessible.h"

#include "ui/listbox/tlistbox.h"

#include <QPointer>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// True for the visibleRowCount() rows that start at topIndex(): with a top of 10 and 5 visible
// rows, that is rows 10 to 14. Row state, row geometry and pruning all use this one test, so they
// agree on what is in view.
bool isVisibleRow(const TListBox *box, int row)
{
    return row >= box->topIndex() && row < box->topIndex() + box->visibleRowCount();
}

// One line of the list, a cell of its one-column table. It holds no text of its own: it reads
// the list when asked.
class RowAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    RowAccessible(TListBox *box, int row) : m_box(box), m_row(row) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cell interface is the second base class, at another address than the first. The cast
        // must be done here, as the caller gets a bare void pointer and cannot adjust it.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && m_box->isSelected(m_row); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    int row() const { return m_row; }

    // A row beyond the end, after the list has shrunk, or one whose box is gone is invalid.
    // Members that read the row's content test this first. There is no test for negative rows
    // because child() refuses them before making an interface.
    bool isValid() const override { return m_box && m_row < m_box->count(); }
    // A row has no QObject of its own, which is why events about it are sent for the list with the
    // row set as the child.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_box.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text type) const override
    {
        if (!isValid() || (type != QAccessible::Name && type != QAccessible::Value))
            return QString();
        return m_box->itemText(m_row);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            // Returns before the box is touched, since an invalid row may have no box left to ask.
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool current = m_box->currentIndex() == m_row;
        state.selected = m_box->isSelected(m_row);
        state.focused = current && m_box->hasFocus();
        state.invisible = !isVisibleRow(m_box, m_row);
        state.offscreen = state.invisible;
        return state;
    }

    // The row's rectangle in screen coordinates, empty for a row out of view. With a top of 10 and
    // rows 20 pixels high, row 12 starts 40 pixels below the viewport's top edge.
    QRect rect() const override
    {
        if (!isValid() || !isVisibleRow(m_box, m_row))
            return QRect();
        const QWidget *viewport = m_box->viewport();
        const int top = (m_row - m_box->topIndex()) * m_box->rowHeight();
        return QRect(viewport->mapToGlobal(QPoint(0, top)), QSize(viewport->width(), m_box->rowHeight()));
    }

private:
    // Becomes null when the box is destroyed, so a row interface that outlives its box turns
    // invalid instead of reading freed memory.
    QPointer<TListBox> m_box;
    int m_row;
};

// The lists someone has asked about, with their interfaces. Lists nobody asked about send no
// events, so a program without assistive technology pays nothing.
QHash<const QWidget *, TListBoxAccessible *> &interfaces()
{
    // The map does not own the interfaces: each enters itself in its constructor and takes itself
    // out in its destructor.
    static QHash<const QWidget *, TListBoxAccessible *> lists;
    return lists;
}

// Never null, so send() calls it unchecked: setEventSink() puts Qt's own function back when given
// null.
TListBoxAccessible::EventSink g_eventSink = &QAccessible::updateAccessibility;

// Every event of these lists goes through here. The callers build events on the stack, so a sink
// must copy what it wants to keep before it returns.
void send(QAccessibleEvent *event)
{
    g_eventSink(event);
}

// Qt asks with the object's own class name and then with those of its base classes until a factory
// answers. Comparing with TListBox alone therefore serves subclasses too. Null leaves the object
// to other factories.
QAccessibleInterface *createListBoxInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TListBox::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new TListBoxAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TListBoxAccessible::TListBoxAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::List)
{
    interfaces().insert(widget, this);
}

TListBoxAccessible::~TListBoxAccessible()
{
    interfaces().remove(widget());
    // Qt's accessibility cache owns the row interfaces and m_rows holds just their ids, so they
    // have to be deleted by id; destroying the map would leave them registered.
    for (QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

void *TListBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TListBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

QString TListBoxAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value) {
        const TListBox *box = listBox();
        return box->itemText(box->currentIndex());
    }
    return QAccessibleWidget::text(type);
}

int TListBoxAccessible::childCount() const
{
    return listBox()->count();
}

// Returns the interface already made for the row, or makes and registers one. Only making one
// prunes: a pointer obtained earlier for a row that is neither visible nor current may be dangling
// after that.
QAccessibleInterface *TListBoxAccessible::child(int index) const
{
    TListBox *box = listBox();
    if (index < 0 || index >= box->count())
        return nullptr;
    if (const auto found = m_rows.constFind(index); found != m_rows.cend())
        return QAccessible::accessibleInterface(*found);
    pruneRows(index);
    auto *row = new RowAccessible(box, index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

// Gives -1 for null, for an interface of another kind, for a row no longer in the list and for a
// row of another list.
int TListBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const RowAccessible *>(child);
    if (!row || !row->isValid() || child->parent() != this)
        return -1;
    return row->row();
}

QAccessibleInterface *TListBoxAccessible::childAt(int x, int y) const
{
    const TListBox *box = listBox();
    const QPoint local = box->viewport()->mapFromGlobal(QPoint(x, y));
    if (!box->viewport()->rect().contains(local))
        return nullptr;
    // The viewport test above keeps y from being negative. With a top of 10 and rows 20 pixels
    // high, y = 45 gives 10 + 2 = row 12. The blank space below the last row gives an index past
    // the end, hence the check that follows.
    const int row = box->topIndex() + local.y() / box->rowHeight();
    return row < box->count() ? child(row) : nullptr;
}

QAccessibleInterface *TListBoxAccessible::focusChild() const
{
    const TListBox *box = listBox();
    if (!box->hasFocus() || box->currentIndex() < 0)
        return nullptr;
    return child(box->currentIndex());
}

QAccessibleInterface *TListBoxAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int TListBoxAccessible::selectedCellCount() const
{
    return listBox()->selectedCount();
}

QList<QAccessibleInterface *> TListBoxAccessible::selectedCells() const
{
    const TListBox *box = listBox();
    QList<int> rows;
    // Cuts the selection down to the rows in view: rows 5 to 30 selected, a top of 10 and 8
    // visible rows give 10 to 17. With nothing selected, last is -1 and the loop does not run.
    const int first = std::max(box->selectionFirst(), box->topIndex());
    const int last = std::min(box->selectionLast(), box->topIndex() + box->visibleRowCount() - 1);
    for (int row = first; row <= last; ++row)
        rows << row;
    if (box->currentIndex() >= 0 && !rows.contains(box->currentIndex()))
        rows << box->currentIndex();
    // Visible rows and the current one are never pruned: asking for one keeps the others.
    QList<QAccessibleInterface *> cells;
    for (int row : std::as_const(rows))
        cells << child(row);
    return cells;
}

int TListBoxAccessible::selectedColumnCount() const
{
    return isColumnSelected(0) ? 1 : 0;
}

int TListBoxAccessible::selectedRowCount() const
{
    return listBox()->selectedCount();
}

int TListBoxAccessible::rowCount() const
{
    return listBox()->count();
}

QList<int> TListBoxAccessible::selectedColumns() const
{
    return isColumnSelected(0) ? QList<int>{0} : QList<int>{};
}

QList<int> TListBoxAccessible::selectedRows() const
{
    const TListBox *box = listBox();
    QList<int> rows;
    const int first = box->selectionFirst();
    // Rows 200 to 5000 selected give 200 to 1199. With nothing selected both ends are -1, and the
    // loop's test of first keeps -1 from being listed as a row.
    const int last = std::min(box->selectionLast(), first + kSelectedRowsListed - 1);
    for (int row = first; first >= 0 && row <= last; ++row)
        rows << row;
    return rows;
}

bool TListBoxAccessible::isColumnSelected(int column) const
{
    const TListBox *box = listBox();
    // An empty list would pass the comparison as 0 == 0, so it is ruled out first.
    return column == 0 && box->count() > 0 && box->selectedCount() == box->count();
}

bool TListBoxAccessible::isRowSelected(int row) const
{
    return listBox()->isSelected(row);
}

bool TListBoxAccessible::selectRow(int row)
{
    TListBox *box = listBox();
    if (row < 0 || row >= box->count())
        return false;
    // The range keeps its far end as anchor; with nothing selected the row is the range.
    int anchor = row;
    // With rows 10 to 20 selected, row 5 takes 20 as anchor and the range becomes 5 to 20; row 25
    // takes 10 and it becomes 10 to 25.
    if (box->currentIndex() >= 0)
        anchor = row < box->selectionFirst() ? box->selectionLast() : box->selectionFirst();
    box->setSelection(anchor, row);
    return true;
}

bool TListBoxAccessible::selectColumn(int column)
{
    if (column != 0)
        return false;
    listBox()->selectAll();
    return true;
}

bool TListBoxAccessible::unselectRow(int row)
{
    TListBox *box = listBox();
    // The selection is one unbroken range, so a row cannot be taken out of a longer one; that is
    // refused and nothing changes.
    if (box->selectedCount() != 1 || !box->isSelected(row))
        return false;
    box->setCurrentIndex(-1);
    return true;
}

// The default `keep` of -1 matches no row, as child() stores no negative keys; a current index of
// -1 matches none either.
void TListBoxAccessible::pruneRows(int keep) const
{
    const TListBox *box = listBox();
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const int row = it.key();
        const bool wanted = row < box->count()
            && (row == keep || row == box->currentIndex() || isVisibleRow(box, row));
        if (wanted) {
            ++it;
        } else {
            QAccessible::deleteAccessibleInterface(it.value());
            // Continues from the iterator erase() returns, as the erased one is no longer valid.
            it = m_rows.erase(it);
        }
    }
}

void TListBoxAccessible::install()
{
    // The initializer of a static local runs once, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(createListBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// An interface already made is used even while accessibility is inactive; otherwise one is made
// only when it is active. The cast relies on install() having run before, so that the interface Qt
// returns for the box is of this class.
TListBoxAccessible *TListBoxAccessible::existing(TListBox *listBox)
{
    if (TListBoxAccessible *list = interfaces().value(listBox))
        return list;
    if (!QAccessible::isActive())
        return nullptr;
    return static_cast<TListBoxAccessible *>(QAccessible::queryAccessibleInterface(listBox));
}

// Call it after the box has taken its new selection, with the old one in `before`: the new state
// is read from the box itself.
void TListBoxAccessible::notifySelectionChanged(TListBox *listBox, const Selection &before)
{
    TListBoxAccessible *list = existing(listBox);
    if (!list)
        return;
    list->pruneRows();
    const int current = listBox->currentIndex();
    const int first = listBox->selectionFirst();
    const int last = listBox->selectionLast();
    if (current != before.current) {
        QAccessibleValueChangeEvent valueEvent(listBox, listBox->itemText(current));
        send(&valueEvent);
    }
    if (first != before.first || last != before.last) {
        const bool range = last > first;
        // Rows a reader holds: told one by one, at most a screenful of them. Collected first,
        // as sending an event may make or drop row interfaces.
        QVarLengthArray<int, 64> known;
        for (auto it = list->m_rows.cbegin(); it != list->m_rows.cend(); ++it)
            known.append(it.key());
        for (int row : known) {
            const bool was = row >= before.first && row <= before.last;
            const bool is = row >= first && row <= last;
            // Skips rows whose selection did not change, and a single new row, which gets the
            // Selection event below instead. Moving from row 5 to row 6 sends SelectionRemove for
            // 5, if a reader holds it, then Selection for 6.
            if (was == is || (!range && row == current))
                continue;
            QAccessibleEvent event(listBox, is ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            event.setChild(row);
            send(&event);
        }
        if (!range && current >= 0) {
            QAccessibleEvent selection(listBox, QAccessible::Selection);
            selection.setChild(current);
            send(&selection);
        }
        // Also sent when a range shrinks to one row: going from rows 5 to 8 to row 5 alone sends
        // both Selection and this.
        if (range || before.last > before.first) {
            QAccessibleEvent within(listBox, QAccessible::SelectionWithin);
            send(&within);
        }
    }
    if (current >= 0 && current != before.current && listBox->hasFocus()) {
        QAccessibleEvent focus(listBox, QAccessible::Focus);
        focus.setChild(current);
        send(&focus);
    }
}

void TListBoxAccessible::notifyRowsChanged(TListBox *listBox)
{
    TListBoxAccessible *list = existing(listBox);
    if (!list)
        return;
    // Rows past the new end go before the event is sent, so a reader answering it finds none of
    // them. Rows that stay need no update, as they read their text from the box.
    list->pruneRows();
    if (listBox->count() <= kRowsAnnouncedOneByOne) {
        QAccessibleEvent event(listBox, QAccessible::ObjectReorder);
        send(&event);
    } else {
        QAccessibleTableModelChangeEvent event(listBox, QAccessibleTableModelChangeEvent::ModelReset);
        send(&event);
    }
}

void TListBoxAccessible::notifyScrolled(TListBox *listBox)
{
    if (TListBoxAccessible *list = existing(listBox))
        list->pruneRows();
}

void TListBoxAccessible::setEventSink(EventSink sink)
{
    g_eventSink = sink ? sink : &QAccessible::updateAccessibility;
}

TListBox *TListBoxAccessible::listBox() const
{
    // Unchecked: the constructor accepts any QWidget, so whoever calls it must pass a TListBox, as
    // the factory does after comparing the class name.
    return static_cast<TListBox *>(widget());
}
