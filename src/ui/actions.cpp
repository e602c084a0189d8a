// Commands, and the menu items and buttons that follow them.
#include "ui/actions.h"

#include "resources/orvanta_resources.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// Keeps a command's caption, hint and availability in one TAction and passes them on to the menu
// items and buttons built on it. followCommand copies the current values once, then signal
// connections carry later captions, hints and enabled states from command to control, while
// activating the control triggers the command. Hints are stored as a dynamic property, so writing
// and reading must use this same key.
const char *const kHintProperty = "Hint";
}

void setHint(QObject *object, const QString &hint)
{
    object->setProperty(kHintProperty, hint);
}

QString hintOf(const QObject *object)
{
    return object->property(kHintProperty).toString();
}

QString longHint(const QString &hint)
{
    // Only the first bar splits: "Open|Open a file" has it at 4, so mid(5) gives "Open a file".
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

TAction::TAction(const QString &name, QObject *parent) : QAction(parent)
{
    setObjectName(name);
}

void TAction::setCaption(const QString &caption)
{
    setText(caption);
    // Sent even when the text is unchanged, so a control whose own caption has since been altered
    // takes the command's again.
    emit captionSet(caption);
}

void TAction::setHint(const QString &hint)
{
    ::setHint(this, hint);
    emit hintSet(hint);
}

void TAction::setImageIndex(int index)
{
    m_imageIndex = index;
    setIcon(index < 0 ? QIcon() : orvanta::resources::commandIcon(orvanta::resources::Command(index)));
}

namespace {

// A menu item or a button takes its command's caption, hint, image and
// availability, follows later changes of them, and runs the command.
template <typename Control, typename Signal>
void followCommand(Control *control, TAction *command, Signal activated)
{
    control->setText(command->caption());
    setHint(control, command->hint());
    control->setIcon(command->icon());
    control->setEnabled(command->isEnabled());
    QObject::connect(control, activated, command, [command] { command->trigger(); });
    QObject::connect(command, &QAction::enabledChanged, control, [control](bool on) { control->setEnabled(on); });
    QObject::connect(command, &TAction::captionSet, control, [control](const QString &caption) { control->setText(caption); });
    QObject::connect(command, &TAction::hintSet, control, [control](const QString &hint) { setHint(control, hint); });
}

} // namespace

TMenuItem::TMenuItem(const QString &name, TAction *command, QObject *parent)
    : QAction(parent), m_command(command)
{
    setObjectName(name);
    followCommand(this, command, &QAction::triggered);
}

TBitBtn::TBitBtn(const QString &name, TAction *command, QWidget *parent)
    : QPushButton(parent), m_command(command)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    // An auto-default button in a dialog becomes the default when it gets the focus, and would
    // then take Enter.
    setAutoDefault(false);
    followCommand(this, command, &QPushButton::clicked);
}

void TBitBtn::setSpacing(int pixels)
{
    m_spacing = pixels;
    update();
}

void TBitBtn::paintEvent(QPaintEvent *event)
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
    // With a content width of 100, a 16 pixel image, spacing 8 and 40 pixels of text, the pair
    // starts (100 - 64) / 2 = 18 pixels in. A pair wider than the content starts at its left edge
    // instead.
    const int left = content.x() + qMax(0, (content.width() - image.width() - m_spacing - textWidth) / 2);
    const QPixmap pixmap = icon().pixmap(image, devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.drawPixmap(left, content.y() + (content.height() - image.height()) / 2, pixmap);
    // QRect::right() is the last pixel inside, hence the + 1: in that example 99 - 18 - 16 - 8 + 1
    // = 58.
    const QRect textRect(left + image.width() + m_spacing, content.y(), content.right() - left - image.width() - m_spacing + 1,
                         content.height());
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(), QPalette::ButtonText);
}
