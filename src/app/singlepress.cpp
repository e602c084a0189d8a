// Drops the repeats of a held command key before any widget, shortcut or menu sees them.
// Qt marks a repeat by looking ahead in the event queue, which a task handling pending events
// in the middle of a key press defeats: its repeats came through as new presses.
#include "app/singlepress.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

// The header names a field "explicit", a word C++ keeps for itself.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {

// Keyboards repeat at least every second or so; a later press of a key whose release never
// reached us (it went to another program) is a new one.
constexpr quint64 kLongestRepeatGapMs = 2000;

quint32 keyId(const QKeyEvent &event)
{
    // The physical key where the platform says which; else the key's code.
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : quint32(event.key()) | 0x80000000u;
}

bool isMovingKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

SinglePressFilter::SinglePressFilter(QObject *parent) : QObject(parent) {}

bool SinglePressFilter::isCommandKey(const QKeyEvent &event, const QObject *receiver)
{
    const int key = event.key();
    if (isMovingKey(key))
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    // A letter in an open menu picks its item.
    return qobject_cast<const QMenu *>(receiver) || qobject_cast<const QMenuBar *>(receiver);
}

bool SinglePressFilter::isRepeatPress(const QKeyEvent &event)
{
    const quint32 id = keyId(event);
    const quint64 time = event.timestamp();
    const auto down = m_down.constFind(id);
    if (time != 0 && down != m_down.cend() && down->lastPress == time)
        return down->lastWasRepeat;
    // Untimed events (made up by a program) are taken at their word.
    const bool repeat = event.isAutoRepeat()
        || (time != 0 && down != m_down.cend() && time > down->lastPress && time - down->lastPress < kLongestRepeatGapMs)
        || (time != 0 && m_lastRelease.value(id, 0) == time);
    m_down.insert(id, Down{time, repeat});
    return repeat;
}

bool SinglePressFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isRepeatPress(*key) && isCommandKey(*key, watched)) {
            // Accepted, so that no shortcut takes it either.
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat())
            return isCommandKey(*key, watched);
        m_down.remove(keyId(*key));
        if (key->timestamp() != 0)
            m_lastRelease.insert(keyId(*key), key->timestamp());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace orvanta::keyboard {

bool requestDetectableRepeat()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie =
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    xcb_xkb_per_client_flags_reply_t *reply = xcb_xkb_per_client_flags_reply(connection, cookie, nullptr);
    const bool granted = reply && (reply->value & flag);
    std::free(reply);
    return granted;
}

} // namespace orvanta::keyboard
