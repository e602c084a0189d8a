// PointerTracker: where the pointer is, as the pointer's own events tell it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Follows the pointer through the application's move, enter and leave events, so that what
// lies under it is known without asking the window system. It also notes each change worth a
// new look: a move, the pointer leaving a window, a popup closing over the same spot, or new
// texts.
class PointerTracker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(PointerTracker)
public:
    PointerTracker();

    // The widget under the pointer, its window's own when no child is there; null while the
    // pointer is outside every window of the program.
    QWidget *widgetUnder() const;
    // Whether something changed since the last call.
    bool takeChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPoint m_global;
    bool m_changed = true;
};
