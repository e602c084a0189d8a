// The main window's status bar: the hint panel and the panel that the clock covers.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStatusBar>
#include <QTime>

#include <functional>

class CaptionLabel;
class LiveRegion;
class QTimer;

// A digital 24-hour clock with seconds that refreshes itself.
class StatusClock : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(StatusClock)
public:
    using TimeSource = std::function<QTime()>;
    // `now` tells the time of day; tests give a clock of their own.
    StatusClock(const QString &name, QWidget *parent, TimeSource now = &QTime::currentTime);
    // Starts `timer` again with the clock on each whole second it aims at, so that both tick in
    // the one wake-up a second. The timer keeps its interval.
    void keepInStep(QTimer *timer);

private slots:
    // Shows the time and waits for the next tick.
    void tick();

private:
    TimeSource m_now;
    QTimer *m_timer;
    QList<QPointer<QTimer>> m_inStep;
};

// Panel 0 shows the hint, 500 pixels wide; panel 1, 50 wide, is where a clock placed in
// the bar with placeClock() stays, wherever the bar's layout moves the panel.
class FormStatusBar : public QStatusBar
{
    Q_OBJECT
    Q_DISABLE_COPY(FormStatusBar)
public:
    FormStatusBar(const QString &name, QWidget *parent);

    QString hint() const;
    void showHint(const QString &hint);
    // Makes `clock` a child of the bar over panel 1.
    void placeClock(QWidget *clock);
    // Tells screen readers the end of a task, as a status line does, without moving the focus.
    void announce(const QString &text);
    LiveRegion *liveRegion() const { return m_liveRegion; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawClockPanel();

    CaptionLabel *m_hintPanel;
    QWidget *m_clockPanel;
    QWidget *m_clock = nullptr;
    LiveRegion *m_liveRegion;
};
