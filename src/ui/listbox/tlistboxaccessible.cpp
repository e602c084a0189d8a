// TListBoxAccessible: accessible interfaces of TListBox and of its rows, and their factory.
#include "ui/listbox/tlistboxaccessible.h"

#include "ui/listbox/tlistbox.h"

#include <QPointer>

namespace {

// Counts only the rows that fit wholly: with topIndex() 10 and 5 whole lines, rows 10 to 14 pass,
// while a partly shown row 15 is treated as out of view.
bool isVisibleRow(const TListBox *box, int row)
{
    return row >= box->topIndex() && row < box->topIndex() + box->visibleRowCount();
}

// One line of the list. It holds no text of its own: it reads the list when asked.
class RowAccessible final : public QAccessibleInterface
{
public:
    RowAccessible(TListBox *box, int row) : m_box(box), m_row(row) {}

    int row() const { return m_row; }

    bool isValid() const override { return m_box && m_row < m_box->count(); }
    // A row has no QObject behind it, so it is reached through its list or through the id that
    // child() registers for it.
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
        // Name and Value both give the row's number as text; the other kinds of text, and a row
        // past the end of a shortened list, give an empty string.
        if (!isValid() || (type != QAccessible::Name && type != QAccessible::Value))
            return QString();
        return m_box->itemText(m_row);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool current = m_box->currentIndex() == m_row;
        state.selected = current;
        state.focused = current && m_box->hasFocus();
        // Rows out of view remain children of the list; they are only marked invisible and
        // offscreen.
        state.invisible = !isVisibleRow(m_box, m_row);
        state.offscreen = state.invisible;
        return state;
    }

    QRect rect() const override
    {
        if (!isValid() || !isVisibleRow(m_box, m_row))
            return QRect();
        const QWidget *viewport = m_box->viewport();
        // Rows are placed relative to the top one: with topIndex() 100 and a row height of 13, row
        // 103 starts 39 pixels below the viewport's top edge, and is then mapped to screen
        // coordinates.
        const int top = (m_row - m_box->topIndex()) * m_box->rowHeight();
        return QRect(viewport->mapToGlobal(QPoint(0, top)), QSize(viewport->width(), m_box->rowHeight()));
    }

private:
    // Becomes null when the list box is destroyed, which isValid() and window() test for.
    QPointer<TListBox> m_box;
    int m_row;
};

// The lists someone has asked about, with their interfaces. Lists nobody asked about send no
// events, so a program without assistive technology pays nothing.
QHash<const QWidget *, TListBoxAccessible *> &interfaces()
{
    // The map does not own the interfaces: each enters itself in its constructor and leaves in its
    // destructor.
    static QHash<const QWidget *, TListBoxAccessible *> lists;
    return lists;
}

TListBoxAccessible::EventSink g_eventSink = &QAccessible::updateAccessibility;

// The events passed here live on the caller's stack, so a sink must finish with one before it
// returns.
void send(QAccessibleEvent *event)
{
    g_eventSink(event);
}

// Qt asks for a widget's own class first and then for its base classes, so a subclass of TListBox
// ends up here under the base name. Null means that this factory does not handle the class.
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
    // From here on existing() finds this list without consulting QAccessible::isActive().
    interfaces().insert(widget, this);
}

TListBoxAccessible::~TListBoxAccessible()
{
    interfaces().remove(widget());
    // m_rows holds only ids; QAccessible owns the registered row objects. Deleting by id removes
    // both the registration and the object.
    for (QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

QString TListBoxAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value) {
        const TListBox *box = listBox();
        // With nothing selected the index is -1, for which itemText() gives an empty string.
        return box->itemText(box->currentIndex());
    }
    return QAccessibleWidget::text(type);
}

int TListBoxAccessible::childCount() const
{
    return listBox()->count();
}

QAccessibleInterface *TListBoxAccessible::child(int index) const
{
    TListBox *box = listBox();
    if (index < 0 || index >= box->count())
        return nullptr;
    // A row asked for again keeps its interface and id for as long as pruneRows() leaves it in the
    // map.
    if (const auto found = m_rows.constFind(index); found != m_rows.cend())
        return QAccessible::accessibleInterface(*found);
    // Pruning before each new row keeps a walk through a long list cheap: asking for row 501 drops
    // row 500 if that is neither visible nor current. A pointer to such a row must therefore not
    // be kept across calls.
    pruneRows(index);
    auto *row = new RowAccessible(box, index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int TListBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const RowAccessible *>(child);
    // The parent check turns away rows that belong to another list box.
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
    // The check above guarantees a y of at least 0. With topIndex() 100 and a row height of 13, y
    // 40 gives row 103. A partly shown last line is found too.
    const int row = box->topIndex() + local.y() / box->rowHeight();
    return row < box->count() ? child(row) : nullptr;
}

QAccessibleInterface *TListBoxAccessible::focusChild() const
{
    const TListBox *box = listBox();
    // With no current row, null leaves the focus on the list itself.
    if (!box->hasFocus() || box->currentIndex() < 0)
        return nullptr;
    return child(box->currentIndex());
}

void TListBoxAccessible::pruneRows(int keep) const
{
    const TListBox *box = listBox();
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const int row = it.key();
        // The count is tested first because visibleRowCount() is at least 1: in an emptied list
        // row 0 would otherwise still pass as visible.
        const bool wanted = row < box->count()
            && (row == keep || row == box->currentIndex() || isVisibleRow(box, row));
        if (wanted) {
            ++it;
        } else {
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_rows.erase(it);
        }
    }
}

void TListBoxAccessible::install()
{
    // The static's initializer runs once, so the factory is installed once however many list boxes
    // are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(createListBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// Gives the list's interface, creating one only while accessibility is active. Otherwise it
// returns null and the notify functions do nothing.
TListBoxAccessible *TListBoxAccessible::existing(TListBox *listBox)
{
    if (TListBoxAccessible *list = interfaces().value(listBox))
        return list;
    if (!QAccessible::isActive())
        return nullptr;
    return static_cast<TListBoxAccessible *>(QAccessible::queryAccessibleInterface(listBox));
}

void TListBoxAccessible::notifyCurrentChanged(TListBox *listBox)
{
    TListBoxAccessible *list = existing(listBox);
    if (!list)
        return;
    // The previous current row loses its interface here if it is out of view.
    list->pruneRows();
    const int current = listBox->currentIndex();
    QAccessibleValueChangeEvent valueEvent(listBox, listBox->itemText(current));
    send(&valueEvent);
    // The value event above is sent for a cleared selection too, with empty text; the events below
    // need a row to name.
    if (current < 0)
        return;
    QAccessibleEvent selection(listBox, QAccessible::Selection);
    selection.setChild(current);
    send(&selection);
    if (listBox->hasFocus()) {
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
    list->pruneRows();
    // The total count after the change decides, not the number of rows added: 1000 rows give a
    // reorder event, 1001 a model reset.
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
    // Scrolling sends no event; it only drops the interfaces of rows that left the view.
    if (TListBoxAccessible *list = existing(listBox))
        list->pruneRows();
}

void TListBoxAccessible::setEventSink(EventSink sink)
{
    // A null sink restores Qt's own delivery.
    g_eventSink = sink ? sink : &QAccessible::updateAccessibility;
}

TListBox *TListBoxAccessible::listBox() const
{
    // The cast requires that the constructor was given a TListBox, as createListBoxInterface()
    // does.
    return static_cast<TListBox *>(widget());
}
