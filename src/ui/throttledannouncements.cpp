// ThrottledAnnouncements: an accessibility update handler stacked over whatever was there.
#include "ui/throttledannouncements.h"

#include <QElapsedTimer>

#include <memory>

namespace {

// Filters accessibility events through a stack of scopes, the innermost in g_current because Qt's
// update handler is a plain function without an object. handle() asks hold() whether an event
// comes too soon after the last one passed; if not, pass() hands it to the handler below. Scopes
// must end in reverse order of creation, since each restores the handler and scope it found.
ThrottledAnnouncements *g_current = nullptr;

bool isThrottled(QAccessible::Event type)
{
    return type == QAccessible::ValueChanged || type == QAccessible::NameChanged
        || type == QAccessible::DescriptionChanged;
}

} // namespace

ThrottledAnnouncements::ThrottledAnnouncements(const QList<QObject *> &controls, Clock clock)
    : m_controls(controls), m_clock(std::move(clock)), m_outer(g_current)
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
    m_previousHandler = QAccessible::installUpdateHandler(&ThrottledAnnouncements::handle);
    g_current = this;
}

ThrottledAnnouncements::~ThrottledAnnouncements()
{
    // Restored first, so that the announcements below reach the earlier handler and are not held
    // here again.
    QAccessible::installUpdateHandler(m_previousHandler);
    g_current = m_outer;
    // The final state, once, for every change a reader has not heard.
    for (const Change &change : std::as_const(m_changes)) {
        // A control destroyed meanwhile has left its QPointer null and has nothing to announce.
        if (!change.held || !change.control)
            continue;
        // A value event carries the value itself, so the present one is read; the other kinds
        // carry just their type.
        if (change.type == QAccessible::ValueChanged) {
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(change.control);
            if (QAccessibleValueInterface *value = control ? control->valueInterface() : nullptr) {
                QAccessibleValueChangeEvent event(change.control, value->currentValue());
                QAccessible::updateAccessibility(&event);
            }
        } else {
            QAccessibleEvent event(change.control, change.type);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void ThrottledAnnouncements::handle(QAccessibleEvent *event)
{
    if (!g_current->hold(event))
        g_current->pass(event);
}

bool ThrottledAnnouncements::hold(QAccessibleEvent *event)
{
    if (!isThrottled(event->type()) || !m_controls.contains(event->object()))
        return false;
    const qint64 now = m_clock();
    for (Change &change : m_changes) {
        if (change.control != event->object() || change.type != event->type())
            continue;
        // With events at 0, 400 and 1000 ms, the first passes, the second is held and the third
        // passes, clearing the mark because it announces the newer state.
        if (now - change.passedAt < kIntervalMs) {
            change.held = true;
            return true;
        }
        change.passedAt = now;
        change.held = false;
        return false;
    }
    m_changes.append({event->object(), event->type(), now, false});
    return false;
}

// With handle() still installed, updateAccessibility() would come straight back here without end.
void ThrottledAnnouncements::pass(QAccessibleEvent *event)
{
    // Qt's own delivery runs when no handler is installed: put back what was there, an outer
    // scope included, for this one event.
    QAccessible::installUpdateHandler(m_previousHandler);
    g_current = m_outer;
    QAccessible::updateAccessibility(event);
    g_current = this;
    QAccessible::installUpdateHandler(&ThrottledAnnouncements::handle);
}
