// Text targets by name: lookup, reading and setting.
#include "ui/textbinding.h"

#include "ui/commands.h"

#include <QMenu>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Maps a text target, given by component name and property, to the object and the place where its
// text lives. targetText() and setTargetText() choose that place by the same tests in the same
// order, so that what one sets the other reads back.
bool isHint(QLatin1StringView property)
{
    return property.compare("Hint"_L1, Qt::CaseInsensitive) == 0;
}

} // namespace

QObject *findTextTarget(QObject *window, QLatin1StringView component)
{
    // findChild() searches descendants alone, so the window's own name has to be tested first.
    if (window->objectName() == component)
        return window;
    return window->findChild<QObject *>(QString(component));
}

const QObject *findTextTarget(const QObject *window, QLatin1StringView component)
{
    return findTextTarget(const_cast<QObject *>(window), component);
}

QString targetText(const QObject *target, QLatin1StringView property)
{
    if (isHint(property))
        return hintOf(target);
    // A menu is itself a popup window, so this test must come before isWindow(), or the window
    // title would be read instead.
    if (auto *menu = qobject_cast<const QMenu *>(target))
        return menu->title();
    if (target->isWidgetType() && static_cast<const QWidget *>(target)->isWindow())
        return static_cast<const QWidget *>(target)->windowTitle();
    return target->property("caption").toString();
}

void setTargetText(QObject *target, QLatin1StringView property, const QString &text)
{
    if (isHint(property))
        setHint(target, text);
    else if (auto *menu = qobject_cast<QMenu *>(target))
        menu->setTitle(text);
    else if (target->isWidgetType() && static_cast<QWidget *>(target)->isWindow())
        static_cast<QWidget *>(target)->setWindowTitle(text);
    else
        target->setProperty("caption", text);
}

void setDesignedTexts(QObject *window, std::span<const TextTarget> targets)
{
    for (const TextTarget &target : targets) {
        QObject *object = findTextTarget(window, target.component);
        // A name missing from the window stops a debug build here; a release build skips that
        // target and sets the rest.
        Q_ASSERT_X(object, "setDesignedTexts", target.component.data());
        if (object)
            setTargetText(object, target.property, target.builtInText());
    }
}
