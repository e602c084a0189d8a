// ListingTask without a window: the primes it lists into a new model of its own each run, the
// order of what it reports, Stop given idle, inside the loop or in a turn, and a receiver that
// fails.
#include "primelist/listingtask.h"
#include "primelist/valuesource.h"
#include "testkit/core/fakeengine.h"

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <stdexcept>

namespace {

enum class StopWhere { None, Idle, InIsPrime, InTurn };

// Every signal of the task, as one line each: "started 0", "3%", "turn 1024", "finished".
struct Recorder
{
    QStringList events;
    QPointer<ValueSource> model;

    explicit Recorder(ListingTask &task)
    {
        QObject::connect(&task, &ListingTask::started, [this](ValueSource *m) {
            model = m;
            events << QStringLiteral("started %1").arg(m->count());
        });
        QObject::connect(&task, &ListingTask::percentReached,
                         [this](qint64 percent) { events << QStringLiteral("%1%").arg(percent); });
        QObject::connect(&task, &ListingTask::progressed,
                         [this](qint64 position) { events << QStringLiteral("turn %1").arg(position); });
        QObject::connect(&task, &ListingTask::finished, [this] { events << QStringLiteral("finished"); });
    }
    // The events from the one before the first "stop" on.
    QStringList aroundStop() const
    {
        const qsizetype at = events.indexOf(QStringLiteral("stop"));
        return at < 0 ? events : events.mid(std::max<qsizetype>(0, at - 1));
    }
};

} // namespace

Q_DECLARE_METATYPE(StopWhere)

class ListingTaskTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { fake::beforeIsPrime = nullptr; }

    void listsIntoItsModel_data();
    void listsIntoItsModel();
    void stop_data();
    void stop();
    void failingReceiver();
};

void ListingTaskTest::listsIntoItsModel_data()
{
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("last"); // the last row; 0 for none
    for (const bool bulk : {false, true}) {
        const char *path = bulk ? "ListPrimes" : "ISPrime";
        QTest::addRow("%s: 0", path) << bulk << 0 << 0 << 0;
        QTest::addRow("%s: 1", path) << bulk << 1 << 0 << 0;
        QTest::addRow("%s: 2", path) << bulk << 2 << 1 << 2;
        QTest::addRow("%s: 100", path) << bulk << 100 << 25 << 97;
        QTest::addRow("%s: 100000", path) << bulk << 100000 << 9592 << 99991;
    }
}

// Each run lists into a new model, announced before any row, and the last run's model goes.
void ListingTaskTest::listsIntoItsModel()
{
    QFETCH(bool, bulk);
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(int, last);
    ListingTask task(bulk ? fake::referenceInBulk() : fake::reference());
    Recorder recorder(task);
    task.run(n);
    const QPointer<ValueSource> first = recorder.model;
    recorder.events.clear();

    task.run(n);

    QVERIFY(!first);
    QVERIFY(recorder.model);
    QCOMPARE(task.model(), recorder.model.data());
    QCOMPARE(recorder.events.first(), QStringLiteral("started 0"));
    QCOMPARE(recorder.events.last(), QStringLiteral("finished"));
    QCOMPARE(task.count(), qsizetype(count));
    QCOMPARE(task.model()->count(), qsizetype(count));
    if (count > 0)
        QCOMPARE(task.model()->at(count - 1), last);
    QCOMPARE(task.position(), qint64(std::max(n, 0)));
    QVERIFY(!task.isRunning());
    QVERIFY(!task.wasStopped());
}

void ListingTaskTest::stop_data()
{
    QTest::addColumn<StopWhere>("where");
    // From the event before the stop on; idle, the first three and the last two.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("count");
    QTest::newRow("idle, before the run: the run clears the flag")
        << StopWhere::Idle << QStringList({"stop", "started 0", "0%", "turn 3000", "finished"}) << 430;
    // The flag is read before every number, after the progress of its pass: the loop ends at
    // the next one (whose 50% still shows), with its turn.
    QTest::newRow("while 1500 is asked")
        << StopWhere::InIsPrime << QStringList({"49%", "stop", "50%", "turn 1501", "finished"}) << 0;
    // Stop starts the position again from 0, as it leaves the bar: 0% shows again, then the
    // loop's last turn at 1.
    QTest::newRow("in a turn") << StopWhere::InTurn
                               << QStringList({"turn 1024", "stop", "0%", "turn 1", "finished"}) << 0;
}

void ListingTaskTest::stop()
{
    QFETCH(StopWhere, where);
    QFETCH(QStringList, events);
    QFETCH(int, count);
    ListingTask task({&fake::hookedIsPrime, &fake::referenceFindFactors});
    Recorder recorder(task);
    const auto stop = [&] {
        task.stop();
        recorder.events << QStringLiteral("stop");
    };
    if (where == StopWhere::Idle) {
        stop();
        QVERIFY(task.wasStopped());
        QVERIFY(!task.isRunning());
    } else if (where == StopWhere::InIsPrime) {
        fake::beforeIsPrime = [&](int32_t i) {
            if (i == 1500)
                stop();
        };
    } else {
        // The slice passes before the first clock check, whose turn then takes the Stop.
        fake::beforeIsPrime = [](int32_t i) {
            if (i == 1000)
                QThread::msleep(20);
        };
        QObject::connect(&task, &ListingTask::progressed, [&](qint64 position) {
            if (position == 1024)
                stop();
        });
    }

    task.run(3000);

    const QStringList &seen = recorder.events;
    QCOMPARE(where == StopWhere::Idle ? seen.first(3) + seen.last(2) : recorder.aroundStop(), events);
    QCOMPARE(task.wasStopped(), where != StopWhere::Idle);
    QCOMPARE(task.count(), qsizetype(count));
    QVERIFY(!task.isRunning());
}

// A receiver that fails leaves the run at once, and the task ready for the next one.
void ListingTaskTest::failingReceiver()
{
    ListingTask task(fake::reference());
    Recorder recorder(task);
    bool fail = true;
    QObject::connect(&task, &ListingTask::percentReached, [&](qint64 percent) {
        if (fail && percent == 50)
            throw std::runtime_error("no text for 50%");
    });

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, task.run(100));

    QVERIFY(!task.isRunning());
    QVERIFY(!recorder.events.contains(QStringLiteral("finished")));
    fail = false;
    task.run(100);
    QCOMPARE(task.count(), qsizetype(25));
    QCOMPARE(recorder.events.last(), QStringLiteral("finished"));
}

QTEST_GUILESS_MAIN(ListingTaskTest)

#include "tst_listingtask.moc"
