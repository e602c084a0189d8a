// PointerTracker: the application's pointer events, read as they pass.
#include "ui/pointertracker.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

PointerTracker::PointerTracker()
{
    // Moves over a widget without mouse tracking reach only the application's filters.
    qApp->installEventFilter(this);
}

QWidget *PointerTracker::widgetUnder() const
{
    QWidget *window = m_window;
    if (!window || !window->isVisible())
        return nullptr;
    const QPoint local = window->mapFromGlobal(m_global);
    if (QWidget *child = window->childAt(local))
        return child;
    return window->rect().contains(local) ? window : nullptr;
}

bool PointerTracker::takeChange()
{
    return std::exchange(m_changed, false);
}

bool PointerTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            // Under a grab the moves go to the grabber: the position says where the pointer is.
            m_window = widget->window();
            m_global = static_cast<QSinglePointEvent *>(event)->globalPosition().toPoint();
            m_changed = true;
        }
        break;
    case QEvent::Leave:
        if (watched == m_window.data()) {
            m_window.clear();
            m_changed = true;
        }
        break;
    case QEvent::Hide:
        // A popup closed: what lay under it shows again under a pointer that did not move.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
            m_changed = true;
        break;
    case QEvent::LanguageChange:
        if (watched == qApp)
            m_changed = true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
