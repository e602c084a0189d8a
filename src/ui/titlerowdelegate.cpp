// Painting of the history grid's cells.
#include "ui/titlerowdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFocusRect>

TitleRowDelegate::TitleRowDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void TitleRowDelegate::initStyleOption(QStyleOptionViewItem *option,
                                       const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

void TitleRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const bool titleCell = index.row() == 0 && index.column() >= 0
        && index.column() < kTitleColumns;
    if (!titleCell) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();
    painter->setClipRect(opt.rect);
    painter->fillRect(opt.rect, titleColour());
    painter->setFont(opt.font);
    // The ordinary text colour: the title row shows no selection or focus.
    painter->setPen(opt.palette.color(QPalette::Active, QPalette::Text));
    const QRect textRect = opt.rect.adjusted(kTitleTextOffset, kTitleTextOffset, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, opt.text);

    // The current title cell still shows the focus, as the other cells do, with the style's
    // frame; kept to the cell's edge so that the title colour stays inside.
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(opt);
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        frame.backgroundColor = titleColour();
        const QRegion edge = QRegion(opt.rect).subtracted(QRegion(opt.rect.adjusted(2, 2, -2, -2)));
        painter->setClipRegion(edge);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
    painter->restore();
}
