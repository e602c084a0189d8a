// ThrottledAnnouncements: while it lives, the accessibility events of a few busy controls (the
// progress bar and its text, which a listing changes dozens of times a second) reach screen
// readers at most once a second for each control and kind of change; when it ends, each change
// held back is announced once, in the control's final state. Other events pass untouched.
#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>

#include <functional>

class ThrottledAnnouncements
{
public:
    static constexpr qint64 kIntervalMs = 1000;
    // Steady milliseconds; a test passes its own.
    using Clock = std::function<qint64()>;

    explicit ThrottledAnnouncements(const QList<QObject *> &controls, Clock clock = {});
    ~ThrottledAnnouncements();
    Q_DISABLE_COPY_MOVE(ThrottledAnnouncements)

private:
    struct Change
    {
        QPointer<QObject> control;
        QAccessible::Event type;
        qint64 passedAt;
        bool held;
    };

    static void handle(QAccessibleEvent *event);
    // True when the event was held back.
    bool hold(QAccessibleEvent *event);
    void pass(QAccessibleEvent *event);

    QList<QObject *> m_controls;
    Clock m_clock;
    QList<Change> m_changes;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
    ThrottledAnnouncements *m_outer = nullptr;
};
