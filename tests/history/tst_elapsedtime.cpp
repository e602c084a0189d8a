// Tests of the duration text "hh:nn:ss.zzz", the locale separator parsing and the stopwatch.
#include "history/elapsedclock.h"

#include <QTest>

// Each data slot fills a table that the slot of the same name without "_data" then runs through
// row by row, fetching the input and comparing one call's result with the expected value. The
// first pair covers elapsedTimeText, the second timeSeparatorFromFormat. The clock test stands
// alone and needs its order: it looks at a fresh clock before it calls start.
class ElapsedTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void durationText_data();
    void durationText();
    void separatorFromFormat_data();
    void separatorFromFormat();
    void clockBeforeAndAfterStart();
};

void ElapsedTimeTest::durationText_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // 24 h x 60 x 60 x 1000 ms: the first duration the hours field cannot show, so day - 1 gives
    // 23:59:59.999 and day itself zero.
    constexpr qint64 day = 86'400'000;
    QTest::newRow("zero") << qint64(0) << QChar(u':') << "00:00:00.000";
    QTest::newRow("1250 ms") << qint64(1250) << QChar(u':') << "00:00:01.250";
    QTest::newRow("59:59.999") << qint64(3'599'999) << QChar(u':') << "00:59:59.999";
    QTest::newRow("23:59:59.999") << day - 1 << QChar(u':') << "23:59:59.999";
    QTest::newRow("exactly one day wraps to zero") << day << QChar(u':') << "00:00:00.000";
    // 3'723'004 is 3'600'000 + 120'000 + 3'000 + 4, and the whole day in front of it leaves no
    // trace in the text.
    QTest::newRow("a day plus 1 h 2 min 3.004 s") << day + 3'723'004 << QChar(u':')
                                                  << "01:02:03.004";
    QTest::newRow("three days plus 7 ms") << 3 * day + 7 << QChar(u':') << "00:00:00.007";
    QTest::newRow("dot separator") << qint64(3'723'004) << QChar(u'.') << "01.02.03.004";
    QTest::newRow("percent separator is literal") << qint64(3'723'004) << QChar(u'%')
                                                  << "01%02%03.004";
    QTest::newRow("negative counts as zero") << qint64(-5) << QChar(u':') << "00:00:00.000";
}

void ElapsedTimeTest::durationText()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(elapsedTimeText(milliseconds, separator), expected);
}

void ElapsedTimeTest::separatorFromFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("HH:mm:ss") << "HH:mm:ss" << QChar(u':');
    QTest::newRow("H.mm.ss (Finnish)") << "H.mm.ss" << QChar(u'.');
    QTest::newRow("12-hour clock with AM/PM after") << "h:mm:ss AP" << QChar(u':');
    QTest::newRow("AM/PM before the hours") << "AP h.mm" << QChar(u'.');
    // The format holds no colon at all, so the expected one is the default, as in the rows without
    // an hour field.
    QTest::newRow("literal word between hours and minutes") << "HH 'h' mm" << QChar(u':');
    // Neither the quoted h nor the dash between minutes and seconds counts; the slash right after
    // HH does.
    QTest::newRow("quoted h is no hour field") << "'h'mm-ss HH/mm" << QChar(u'/');
    QTest::newRow("no hour field") << "mm:ss" << QChar(u':');
    QTest::newRow("hour field at the end") << "mm HH" << QChar(u':');
    QTest::newRow("empty format") << "" << QChar(u':');
}

void ElapsedTimeTest::separatorFromFormat()
{
    QFETCH(QString, format);
    QFETCH(QChar, expected);
    QCOMPARE(timeSeparatorFromFormat(format), expected);
}

void ElapsedTimeTest::clockBeforeAndAfterStart()
{
    ElapsedClock clock;
    QVERIFY(!clock.isStarted());
    QCOMPARE(clock.elapsedMs(), qint64(0));

    clock.start();
    QVERIFY(clock.isStarted());
    const qint64 first = clock.elapsedMs();
    QVERIFY(first >= 0);
    // Two readings may fall in the same millisecond, so equal values must pass.
    QVERIFY(clock.elapsedMs() >= first);
}

QTEST_GUILESS_MAIN(ElapsedTimeTest)

#include "tst_elapsedtime.moc"
