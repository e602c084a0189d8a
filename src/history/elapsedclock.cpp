// Monotonic stopwatch and duration text of the history table.
#include "history/elapsedclock.h"

#include <QLocale>
#include <QString>

void ElapsedClock::start()
{
    m_timer.start();
}

qint64 ElapsedClock::elapsedMs() const
{
    return m_timer.isValid() ? m_timer.elapsed() : 0;
}

bool ElapsedClock::isStarted() const
{
    return m_timer.isValid();
}

QChar timeSeparatorFromFormat(const QString &timeFormat)
{
    const QChar fallback(u':');
    bool inQuote = false;
    for (qsizetype i = 0; i < timeFormat.size(); ++i) {
        const QChar c = timeFormat.at(i);
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        // Quoted text is literal: an 'h' inside it is not the hour field.
        if (inQuote || (c != u'h' && c != u'H'))
            continue;
        qsizetype next = i;
        while (next < timeFormat.size() && timeFormat.at(next) == c)
            ++next;
        if (next >= timeFormat.size())
            return fallback;
        const QChar separator = timeFormat.at(next);
        // Letters are fields, quotes open literal words ("HH 'h' mm"), spaces are padding:
        // none of them is a separator a duration could use.
        if (separator.isLetterOrNumber() || separator == u'\'' || separator.isSpace())
            return fallback;
        return separator;
    }
    return fallback;
}

QChar localeTimeSeparator()
{
    return timeSeparatorFromFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
}

QString elapsedTimeText(qint64 milliseconds, QChar timeSeparator)
{
    constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
    const qint64 ms = milliseconds > 0 ? milliseconds % kMsPerDay : 0;
    const qint64 hours = ms / 3'600'000;
    const qint64 minutes = ms / 60'000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    const qint64 millis = ms % 1000;
    const auto digits = [](qint64 value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
    };
    // Concatenated rather than one arg() pattern: the separator could itself be a '%'.
    return digits(hours, 2) + timeSeparator + digits(minutes, 2) + timeSeparator
        + digits(seconds, 2) + u'.' + digits(millis, 3);
}
