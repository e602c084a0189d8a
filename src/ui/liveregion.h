// LiveRegion: an unseen, unfocusable control that screen readers hear speak, politely and with
// no focus change, the end of a task: each text announced is its name, with a name change.
#pragma once

#include <QWidget>

class LiveRegion : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(LiveRegion)
    Q_PROPERTY(QString lastAnnounced READ lastAnnounced)
public:
    LiveRegion(const QString &name, QWidget *parent);

    QString lastAnnounced() const { return m_text; }
    // Heard even when it repeats the previous text: a second task may end with the same answer.
    void announce(const QString &text);

private:
    QString m_text;
};
