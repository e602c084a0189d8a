// CaretRest: a timer restarted by each input event, and the style hint's flash time.
#include "ui/caretrest.h"

#include <QGuiApplication>
#include <QStyleHints>

CaretRest::CaretRest(std::chrono::milliseconds rest, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(rest);
    connect(&m_timer, &QTimer::timeout, this, &CaretRest::rest);
    qApp->installEventFilter(this);
    m_timer.start();
}

CaretRest::~CaretRest()
{
    wake();
}

void CaretRest::rest()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    if (resting() || hints->cursorFlashTime() <= 0)
        return;
    m_flashTime = hints->cursorFlashTime();
    // Line edits and text boxes follow the hint at once, their cursor left shown.
    hints->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (!resting())
        return;
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
    m_flashTime = -1;
}

bool CaretRest::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
        wake();
        // Restarting a timer costs no wake-up: the next wait just ends later.
        m_timer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
