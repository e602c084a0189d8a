// Cell painting of the history grid: the title row (row 0) in its own colour with its text
// 2 px in from the corner; every other cell drawn as usual, left-aligned and centred vertically.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class TitleRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY(TitleRowDelegate)

public:
    // Fill of the title cells, whatever their selection or focus.
    static QColor titleColour() { return QColor(245, 249, 252); }
    static constexpr int kTitleColumns = 4;
    static constexpr int kTitleTextOffset = 2;

    explicit TitleRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
