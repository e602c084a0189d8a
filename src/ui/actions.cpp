// Commands, and the menu items and buttons that follow them.
#include "actions.h"

#include <QIcon>
#include <QPixmap>

namespace {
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
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QIcon commandIcon(int imageIndex)
{
    QIcon icon;
    if (imageIndex < 0)
        return icon;
    const QString name = QStringLiteral("%1.png").arg(imageIndex, 2, 10, QLatin1Char('0'));
    icon.addPixmap(QPixmap(QStringLiteral(":/images/enabled/") + name), QIcon::Normal);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/disabled/") + name), QIcon::Disabled);
    return icon;
}

TAction::TAction(const QString &name, QObject *parent) : QAction(parent)
{
    setObjectName(name);
}

void TAction::setCaption(const QString &caption)
{
    setText(caption);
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
    setIcon(commandIcon(index));
}

TMenuItem::TMenuItem(const QString &name, TAction *command, QObject *parent)
    : QAction(parent), m_command(command)
{
    setObjectName(name);
    setText(command->caption());
    ::setHint(this, command->hint());
    setIcon(command->icon());
    setEnabled(command->isEnabled());
    connect(this, &QAction::triggered, command, [command] { command->trigger(); });
    connect(command, &QAction::enabledChanged, this, &QAction::setEnabled);
    connect(command, &TAction::captionSet, this, &QAction::setText);
    connect(command, &TAction::hintSet, this, [this](const QString &hint) { ::setHint(this, hint); });
}

TBitBtn::TBitBtn(const QString &name, TAction *command, QWidget *parent)
    : QPushButton(parent), m_command(command)
{
    setObjectName(name);
    setText(command->caption());
    ::setHint(this, command->hint());
    setIcon(command->icon());
    setEnabled(command->isEnabled());
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, command, [command] { command->trigger(); });
    connect(command, &QAction::enabledChanged, this, &QWidget::setEnabled);
    connect(command, &TAction::captionSet, this, &QPushButton::setText);
    connect(command, &TAction::hintSet, this, [this](const QString &hint) { ::setHint(this, hint); });
}
