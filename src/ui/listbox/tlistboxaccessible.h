// TListBoxAccessible: what assistive technology is told about a TListBox: a list whose rows
// are list items, the current one selected and focused, and whose value is that row's text.
// Row interfaces are made only for the rows asked about and dropped once they are neither
// visible nor current, so a list of fifty million numbers costs a screenful of them.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TListBox;

class TListBoxAccessible : public QAccessibleWidget
{
public:
    explicit TListBoxAccessible(QWidget *widget);
    ~TListBoxAccessible() override;

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // Row interfaces alive now.
    int rowInterfaceCount() const { return int(m_rows.size()); }

    // Registers the interface for TListBox and its subclasses; safe to call often.
    static void install();
    // The current row changed: its value, its selection and, with the keyboard focus in the
    // list, the focus move to it.
    static void notifyCurrentChanged(TListBox *listBox);
    // Rows were added or removed: one event for the whole change. A reordered object has its
    // children announced one by one (over AT-SPI, one message and one row interface each, some
    // 80 us a row with a reader listening), so past kRowsAnnouncedOneByOne rows the list says
    // instead that its model was reset; a reader then reads the rows it wants when it wants them.
    static constexpr int kRowsAnnouncedOneByOne = 1000;
    static void notifyRowsChanged(TListBox *listBox);
    // Other rows came into view.
    static void notifyScrolled(TListBox *listBox);

    // Where the lists' events go: Qt's accessibility, which drops them unless a platform
    // bridge is active. Tests without a display catch them here.
    using EventSink = void (*)(QAccessibleEvent *event);
    static void setEventSink(EventSink sink);

private:
    TListBox *listBox() const;
    // Drops the row interfaces that are out of range, or neither visible nor current, except
    // `keep`.
    void pruneRows(int keep = -1) const;
    static TListBoxAccessible *existing(TListBox *listBox);

    mutable QHash<int, QAccessible::Id> m_rows;
};
