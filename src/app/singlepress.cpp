// Drops the repeats of a held command key before any widget, shortcut or menu sees them.
// Qt marks a repeat by looking ahead in the event queue, which a task handling pending events
// in the middle of a key press defeats, so presses are judged on the server's own key events,
// all of which pass here in order: Qt may later drop a release (one aimed at a window that a
// modal box now blocks), and a new press must not pass for a repeat because of it.
#include "app/singlepress.h"
#include "app/xdisplay.h"

#include <QCoreApplication>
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

// Presses the server sent that Qt has yet to hand on; a handful at most.
constexpr qsizetype kVerdictsKept = 64;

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

bool KeyRepeatJudge::press(quint32 key, quint64 time)
{
    Key &k = m_keys[key];
    const bool repeat = (k.held && time >= k.lastPress && time - k.lastPress < kLongestRepeatGapMs)
        || (k.justReleased && k.lastRelease == time);
    k.held = true;
    k.lastPress = time;
    k.justReleased = false;
    return repeat;
}

void KeyRepeatJudge::release(quint32 key, quint64 time)
{
    Key &k = m_keys[key];
    k.held = false;
    k.justReleased = true;
    k.lastRelease = time;
}

SinglePressFilter::SinglePressFilter(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        app->installNativeEventFilter(this);
    }
}

SinglePressFilter::~SinglePressFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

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

bool SinglePressFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout.
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    if (type == XCB_KEY_RELEASE) {
        m_judge.release(key->detail, key->time);
        return false;
    }
    m_verdicts.append({key->detail, key->time, m_judge.press(key->detail, key->time)});
    if (m_verdicts.size() > kVerdictsKept)
        m_verdicts.removeFirst();
    return false;
}

bool SinglePressFilter::isRepeatPress(const QKeyEvent &event) const
{
    if (event.isAutoRepeat())
        return true;
    // A press the server never sent (made up by a program) is a new one.
    for (const Verdict &v : m_verdicts) {
        if (v.key == event.nativeScanCode() && v.time == event.timestamp())
            return v.repeat;
    }
    return false;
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
    xcb_connection_t *connection = orvanta::display::connection();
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
