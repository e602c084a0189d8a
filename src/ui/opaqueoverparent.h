// OpaqueOverParent: makes a widget that draws no background of its own opaque, by painting
// under it what its parent paints there, kept from one rendering of the parent alone until the
// widget or the parent changes. Qt then paints neither the parent nor the panels under it when
// the widget alone is repainted: a label repainted at every percent, or once a second, costs
// one paint of itself.
#pragma once

#include <QObject>
#include <QPixmap>

class QWidget;

class OpaqueOverParent : public QObject
{
public:
    // A child of the widget; the widget must have a parent.
    explicit OpaqueOverParent(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QPixmap m_under;
};
