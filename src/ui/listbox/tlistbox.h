// TListBox: the program's list box, a virtual list of int32 values shown as decimal text,
// one per line; it paints only the visible rows, so tens of millions of items stay cheap.
// The values come from a model (a ValueSource) that it reads and follows as rows are
// appended: the box's own compact store, or one it is given and does not own.
// A selection is a range of lines between an anchor and the current line: two indices,
// however many lines it spans.
#pragma once

#include "primelist/valuestore.h"

#include <QAbstractScrollArea>
#include <QStringList>

class QAction;

class TListBox : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListBox)
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(int topIndex READ topIndex WRITE setTopIndex NOTIFY topIndexChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)

public:
    static constexpr int kDefaultRowHeight = 13;
    // Lines copied at once at most: at most 12 million characters of text. A larger
    // selection copies nothing.
    static constexpr int kMostRowsCopied = 1'000'000;

    explicit TListBox(QWidget *parent = nullptr);
    ~TListBox() override;

    int count() const;
    // Appends the value to the model shown; its text is the value in decimal.
    void add(qint32 value);
    // Appends many values at once, as add() does for each.
    void add(const qint32 *values, int count);
    // Shows its own store again, emptied: a model it was given is let go, untouched.
    void clear();
    // Shows the model's values as the items, and follows the rows appended to it (through
    // add() or by anyone else). The model stays its owner's; if it is destroyed, the box
    // shows its own empty store. Null: the box's own store.
    void setSource(ValueSource *source);
    // Empty text and 0 for an index out of range.
    QString itemText(int index) const;
    qint32 value(int index) const;
    // Every item's text: meant for small lists.
    QStringList items() const;

    // First visible line; setTopIndex clamps to 0 .. count() - visibleRowCount().
    int topIndex() const;
    void setTopIndex(int index);
    // -1 when no item is selected; an index out of range selects nothing. Setting it selects
    // that one line.
    int currentIndex() const;
    void setCurrentIndex(int index);
    // Selects the lines from anchor to current, either way round, and makes current the
    // current line; a current index out of range selects nothing.
    void setSelection(int anchor, int current);
    void selectAll();
    // The selected range, first <= last; both -1 when nothing is selected.
    int selectionFirst() const;
    int selectionLast() const;
    int selectedCount() const;
    bool isSelected(int index) const;
    // Puts the selected lines' texts on the clipboard, one a line in order; more than
    // kMostRowsCopied lines copy nothing and emit copyRefused instead.
    void copySelection();

    int rowHeight() const;
    void setRowHeight(int pixels);
    // Lines that fit wholly in the viewport (at least 1).
    int visibleRowCount() const;

    // Nestable. In update mode, rows appended to the model neither repaint nor touch the
    // scroll range; the last endUpdate() brings both up to date at once.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    // The model shown, for reading runs of values cheaply.
    const ValueSource &source() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int current, int previous);
    void topIndexChanged(int topIndex);
    // Double click or Return on an item.
    void itemActivated(int index);
    // The selected range changed (its current end included).
    void selectionChanged();
    // A copy was refused as too large; `reason` says so in the active language, for a box.
    void copyRefused(const QString &reason);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int clampedTop(int index) const;
    int rowAt(int y) const;
    void applyTop(int index);
    void updateScrollRange();
    void syncScrollBarValue();
    void ensureVisible(int index);
    // Moves the current line to `index` (clamped into the list), extending the selection from
    // the anchor or, without `extend`, selecting that line alone.
    void moveCurrent(qint64 index, bool extend);
    void select(int anchor, int current, bool scroll);
    QString selectionText() const;
    void follow(ValueSource *source);
    void rowsAppended(qsizetype first);
    // The rows shown are gone: nothing selected, back at the top.
    void rowsCleared();

    ValueStore m_store;
    ValueSource *m_source = &m_store;
    QList<QMetaObject::Connection> m_following;
    QAction *m_copyAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    int m_rowHeight = kDefaultRowHeight;
    int m_top = 0;
    int m_current = -1;
    int m_anchor = -1; // the selection's other end; -1 exactly when m_current is
    int m_updateDepth = 0;
    int m_wheelRemainder = 0; // eighths of a degree not yet turned into lines
    bool m_syncingScrollBar = false;
};
