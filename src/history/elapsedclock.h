// How long a task took: a monotonic stopwatch and the "hh:nn:ss.zzz" text of a duration
// shown in the history table.
#pragma once

#include <QChar>
#include <QElapsedTimer>
#include <QtGlobal>

class QString;

// Measures on a monotonic clock: the wall clock jumps at daylight-saving changes and
// when the user sets the time, which would record a wrong (even negative) duration.
class ElapsedClock
{
public:
    void start();
    // Milliseconds since start(); 0 when never started.
    qint64 elapsedMs() const;
    bool isStarted() const;

private:
    QElapsedTimer m_timer;
};

// The separator between hours and minutes in a Qt time format ("HH:mm" gives ':'),
// ':' when the format has no single separator character after the hours.
QChar timeSeparatorFromFormat(const QString &timeFormat);

// The time separator of the user's locale, ':' when it names none.
QChar localeTimeSeparator();

// "hh:nn:ss.zzz" with two-digit hours 00-23; whole days are dropped, negative
// durations count as zero.
QString elapsedTimeText(qint64 milliseconds, QChar timeSeparator = localeTimeSeparator());
