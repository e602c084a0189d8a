// Commands, and the menu items that follow them.
#include "ui/commands.h"

#include "resources/orvanta_resources.h"

namespace {
// Captions and hints set on a command are stored, then announced by signals that bindToCommand()
// connects to the bound controls. The property name here must match the Q_PROPERTY, or setHint()
// on an action would bypass hintChanged.
const char *const kHintProperty = "hint";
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
    // "Stop|Ends the task" has its bar at 4, so the text from 5 on is returned.
    return bar < 0 ? hint : hint.mid(bar + 1);
}

CaptionedAction::CaptionedAction(const QString &name, QObject *parent) : QAction(parent)
{
    setObjectName(name);
}

void CaptionedAction::setCaption(const QString &caption)
{
    // Passed on even when unchanged: a bound control may have a caption of its own by now.
    QAction::setText(caption);
    emit captionChanged(caption);
}

void CaptionedAction::setHint(const QString &hint)
{
    m_hint = hint;
    emit hintChanged(hint);
}

CommandAction::CommandAction(const QString &name, QObject *parent) : CaptionedAction(name, parent) {}

void CommandAction::setImageIndex(int index)
{
    m_imageIndex = index;
    // bindToCommand() copies the icon once and connects no signal for it, so set the image before
    // controls are bound.
    setIcon(index < 0 ? QIcon() : orvanta::resources::commandIcon(orvanta::resources::Command(index)));
}

CommandMenuItem::CommandMenuItem(const QString &name, CommandAction *command, QObject *parent)
    : CaptionedAction(name, parent), m_command(command)
{
    bindToCommand(this, command, &QAction::triggered);
}
