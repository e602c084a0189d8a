// TListBoxAccessible: what assistive technology is told about a TListBox: a list whose
// value is the selected line's text.
#pragma once

#include <QAccessibleWidget>

class TListBox;

class TListBoxAccessible : public QAccessibleWidget
{
public:
    explicit TListBoxAccessible(QWidget *widget);

    QString text(QAccessible::Text type) const override;

    // Registers the interface for TListBox and its subclasses; safe to call often.
    static void install();
    // Tells assistive technology that the selected line changed.
    static void notifyCurrentChanged(TListBox *listBox);

private:
    TListBox *listBox() const;
};
