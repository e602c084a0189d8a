// TListBoxAccessible: what assistive technology is told about a TListBox: a list whose rows
// are list items, the selected ones selected and the current one focused, and whose value is
// the current row's text. As a one-column table it reports which rows are selected.
// Row interfaces are made only for the rows asked about and dropped once they are neither
// visible nor current, so a list of fifty million numbers costs a screenful of them.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TListBox;

class TListBoxAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    // The selection as it stood: current row, first and last selected row (-1: none).
    struct Selection
    {
        int current;
        int first;
        int last;
    };
    // selectedRows() lists at most this many, from the first: a reader asking for every row of
    // fifty million selected would otherwise get 200 MB. selectedRowCount() is exact.
    static constexpr int kSelectedRowsListed = 1000;

    explicit TListBoxAccessible(QWidget *widget);
    ~TListBoxAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // QAccessibleTableInterface: one column, a row per item.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    // The selected rows in view and the current one: the ones a reader can be shown.
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // Selecting a row extends the range to it; a row unselected only when it is the one.
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // Row interfaces alive now.
    int rowInterfaceCount() const { return int(m_rows.size()); }

    // Registers the interface for TListBox and its subclasses; safe to call often.
    static void install();
    // The current row or the selected range changed from `before`: the value, rows a reader
    // knows that joined or left the selection, a change within the list for a range, and,
    // with the keyboard focus in the list, the focus move to the new current row.
    static void notifySelectionChanged(TListBox *listBox, const Selection &before);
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
