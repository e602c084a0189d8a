// ImageButton: painting the image a set distance left of the caption.
#include "ui/imagebutton.h"

#include "ui/commands.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

ImageButton::ImageButton(const QString &name, CommandAction *command, QWidget *parent)
    : QPushButton(parent), m_command(command)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    bindToCommand(this, command, &QPushButton::clicked);
}

void ImageButton::setCaption(const QString &caption)
{
    QPushButton::setText(caption);
    emit captionChanged(caption);
}

void ImageButton::setHint(const QString &hint)
{
    m_hint = hint;
    emit hintChanged(hint);
}

void ImageButton::setSpacing(int pixels)
{
    m_spacing = pixels;
    update();
}

void ImageButton::keyPressEvent(QKeyEvent *event)
{
    // Return and keypad Enter press the focused button as Space does, also outside a dialog,
    // where no button is a default one. Held down, they press it once.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ImageButton::paintEvent(QPaintEvent *event)
{
    if (icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's own label puts a fixed gap between image and caption.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize image = iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int left = content.x() + qMax(0, (content.width() - image.width() - m_spacing - textWidth) / 2);
    const QPixmap pixmap = icon().pixmap(image, devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.drawPixmap(left, content.y() + (content.height() - image.height()) / 2, pixmap);
    const QRect textRect(left + image.width() + m_spacing, content.y(), content.right() - left - image.width() - m_spacing + 1,
                         content.height());
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(), QPalette::ButtonText);
}
