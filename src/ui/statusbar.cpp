// The status bar's panels and the clock.
#include "ui/statusbar.h"

#include "ui/captionlabel.h"
#include "ui/liveregion.h"
#include "ui/readername.h"

#include <QEvent>
#include <QTime>
#include <QTimer>

StatusClock::StatusClock(const QString &name, QWidget *parent, TimeSource now)
    : QLabel(parent), m_now(std::move(now)), m_timer(new QTimer(this))
{
    setObjectName(name);
    // A label with no accessible name of its own tells readers of every new text: once a
    // second here, a steady stream. Readers ask for the time shown instead (set first: the
    // name's own event makes the interface).
    nameForReaders(this, "text", QAccessible::Clock);
    setAccessibleName(name);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(p);
    // Once a second, on the second: an idle window wakes for nothing else, and the seconds
    // never lag. A precise timer is never early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &StatusClock::tick);
    tick();
}

void StatusClock::keepInStep(QTimer *timer)
{
    timer->setTimerType(Qt::PreciseTimer);
    m_inStep << timer;
}

void StatusClock::tick()
{
    // A tick may land this far past the second and still count as on it.
    constexpr int kOnTheSecond = 20;
    const QTime now = m_now();
    const QString shown = now.toString(QStringLiteral("HH:mm:ss"));
    if (shown != text())
        setText(shown);
    const bool onTheSecond = now.msec() <= kOnTheSecond;
    if (onTheSecond && m_timer->isActive() && !m_timer->isSingleShot())
        return;
    if (!onTheSecond) {
        // Early, late, or the time of day was set: aimed at a millisecond past the next second,
        // when the time read is already the new one.
        m_timer->setSingleShot(true);
        m_timer->start(1000 - now.msec() + 1);
        return;
    }
    // Every second from this one on, with the timers kept in step started in the same instant.
    m_timer->setSingleShot(false);
    m_timer->start(1000);
    for (QTimer *timer : std::as_const(m_inStep))
        if (timer)
            timer->start();
}

FormStatusBar::FormStatusBar(const QString &name, QWidget *parent) : QStatusBar(parent)
{
    setObjectName(name);
    setFixedHeight(19);
    setSizeGripEnabled(false);
    m_hintPanel = new CaptionLabel(name + QStringLiteral("Panel0"), this);
    // 500 wide; narrower only in a window forced below its minimum, so the clock stays in sight.
    m_hintPanel->setMinimumWidth(0);
    m_hintPanel->setMaximumWidth(500);
    m_hintPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_clockPanel = new QWidget(this);
    m_clockPanel->setObjectName(name + QStringLiteral("Panel1"));
    m_clockPanel->setFixedWidth(50);
    addWidget(m_hintPanel, 1);
    addWidget(m_clockPanel);
    // Outside the bar's layout, at its corner.
    m_liveRegion = new LiveRegion(name + QStringLiteral("Announcements"), this);
}

QString FormStatusBar::hint() const
{
    return m_hintPanel->caption();
}

void FormStatusBar::showHint(const QString &hint)
{
    m_hintPanel->setCaption(hint);
}

void FormStatusBar::announce(const QString &text)
{
    m_liveRegion->announce(text);
}

void FormStatusBar::placeClock(QWidget *clock)
{
    m_clock = clock;
    clock->setParent(this);
    clock->show();
    m_clockPanel->installEventFilter(this);
    drawClockPanel();
}

bool FormStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The bar lays out its panels; the clock follows panel 1 wherever it goes.
    if (watched == m_clockPanel && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        drawClockPanel();
    return QStatusBar::eventFilter(watched, event);
}

void FormStatusBar::drawClockPanel()
{
    // A fixed size: a new second's text then asks the bar for no new layout.
    if (m_clock && m_clock->parentWidget() == this) {
        m_clock->setFixedSize(m_clockPanel->size());
        m_clock->move(m_clockPanel->pos());
    }
}
