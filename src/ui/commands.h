// Commands and the menu items bound to them. A command carries caption, hint, image and
// availability; a menu item (like an ImageButton) keeps its own caption and hint but takes
// the command's when they are set, follows its availability and runs it.
#pragma once

#include <QAction>

// Hints are kept whole ("short|long") in an object's "hint" property: the declared one of
// the classes below, a dynamic one elsewhere. The long part goes to the status bar.
void setHint(QObject *object, const QString &hint);
QString hintOf(const QObject *object);
QString longHint(const QString &hint);

// An action with a caption (its text) and a whole hint, each announced when set: the part
// that commands and their menu items share.
class CaptionedAction : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY(CaptionedAction)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY hintChanged)
public:
    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    void setText(const QString &) = delete; // the caption is the one way to the text
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);

signals:
    void captionChanged(const QString &caption);
    void hintChanged(const QString &hint);

protected:
    CaptionedAction(const QString &name, QObject *parent);

private:
    QString m_hint;
};

class CommandAction : public CaptionedAction
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandAction)
public:
    CommandAction(const QString &name, QObject *parent);

    // Image index into the enabled and disabled image lists; -1 for none.
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);

signals:
    // Asks the owner to run the update handler at idle time.
    void update();

private:
    int m_imageIndex = -1;
};

class CommandMenuItem : public CaptionedAction
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandMenuItem)
public:
    CommandMenuItem(const QString &name, CommandAction *command, QObject *parent);
    CommandAction *command() const { return m_command; }

private:
    CommandAction *m_command;
};

// Makes `control` (a menu item or a button) take the command's caption, hint, image and
// availability now and follow later changes of them, and run the command when
// `activated` fires.
template <typename Control, typename Signal>
void bindToCommand(Control *control, CommandAction *command, Signal activated)
{
    control->setCaption(command->caption());
    control->setHint(command->hint());
    control->setIcon(command->icon());
    control->setEnabled(command->isEnabled());
    QObject::connect(control, activated, command, [command] { command->trigger(); });
    QObject::connect(command, &QAction::enabledChanged, control, [control](bool on) { control->setEnabled(on); });
    QObject::connect(command, &CommandAction::captionChanged, control, [control](const QString &caption) { control->setCaption(caption); });
    QObject::connect(command, &CommandAction::hintChanged, control, [control](const QString &hint) { control->setHint(hint); });
}
