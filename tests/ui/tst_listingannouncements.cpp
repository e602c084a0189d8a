// What a screen reader hears during a listing: the progress bar and its text at most once a
// second each, and their final state once at the end, however fast they change.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/throttledannouncements.h"

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

namespace {

struct Heard
{
    QObject *control;
    QAccessible::Event type;
    QVariant value;
};

QList<Heard> g_heard;

void record(QAccessibleEvent *event)
{
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    g_heard.append({event->object(), event->type(), value});
}

QList<QVariant> valuesHeard(QObject *control)
{
    QList<QVariant> values;
    for (const Heard &heard : std::as_const(g_heard))
        if (heard.control == control && heard.type == QAccessible::ValueChanged)
            values << heard.value;
    return values;
}

int countHeard(QObject *control, QAccessible::Event type)
{
    return int(std::count_if(g_heard.cbegin(), g_heard.cend(),
                             [&](const Heard &heard) { return heard.control == control && heard.type == type; }));
}

} // namespace

class ListingAnnouncementsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Run by with-reader.sh: Qt's bridge comes on once it has reached the bus, and then the
        // controls send their events. This test hears them in the bridge's place.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bridge: run under with-reader.sh", 10000);
        QAccessible::installUpdateHandler(&record);
    }
    void init() { g_heard.clear(); }
    void cleanupTestCase()
    {
        QAccessible::installUpdateHandler(nullptr);
    }

    // Values set at given milliseconds: those heard at once, and the final one heard at the end
    // when it was held back.
    void valuesAtMostOnceASecond_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<QVariant>>("heard");
        QTest::newRow("one change") << QList<int>{0} << QList<QVariant>{1};
        QTest::newRow("none") << QList<int>{} << QList<QVariant>{};
        QTest::newRow("a burst: the first, then the last at the end")
            << QList<int>{0, 10, 20, 999} << QList<QVariant>{1, 4};
        QTest::newRow("a second apart") << QList<int>{0, 1000, 2000} << QList<QVariant>{1, 2, 3};
        QTest::newRow("held, then heard when a second has passed: nothing left for the end")
            << QList<int>{0, 500, 1000} << QList<QVariant>{1, 3};
        QTest::newRow("the second counts from the last heard")
            << QList<int>{0, 1000, 1500, 2100, 2200} << QList<QVariant>{1, 2, 4, 5};
    }
    void valuesAtMostOnceASecond()
    {
        QFETCH(QList<int>, times);
        QFETCH(QList<QVariant>, heard);
        // Qt tells readers of shown controls only.
        QWidget window;
        auto *bar = new QProgressBar(&window);
        bar->setRange(0, 100);
        auto *other = new QProgressBar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        g_heard.clear();
        qint64 now = 0;
        {
            ThrottledAnnouncements throttled({bar}, [&now] { return now; });
            for (int i = 0; i < times.size(); ++i) {
                now = times[i];
                bar->setValue(i + 1);
                // Controls not named pass untouched.
                other->setValue(i + 1);
            }
        }
        QCOMPARE(valuesHeard(bar), heard);
        QCOMPARE(valuesHeard(other).size(), times.size());
        // Once the scope has ended, every change is heard again.
        bar->setValue(50);
        QCOMPARE(valuesHeard(bar).last(), QVariant(50));
    }

    // A listing changes the bar at every slice and its text at every percent; a reader hears
    // each at most once a second and, at the end, the state the window rests in.
    void listingIsHeardAtAReadersPace()
    {
        TaskWindow window;
        QProgressBar *bar = window.ui().JvProgressBar1;
        CaptionLabel *progress = window.ui().lblProgress;
        window->ui().edtNumber->setText(QStringLiteral("1000000"));
        window->idleUpdate();
        QElapsedTimer timer;
        timer.start();
        g_heard.clear();
        window->ui().ActLoadPrimes->trigger();
        const qint64 seconds = timer.elapsed() / 1000;
        QCOMPARE(window.ui().ListBox1->count(), 78498);
        const QList<QVariant> values = valuesHeard(bar);
        QVERIFY2(values.size() <= seconds + 2, qPrintable(QString::number(values.size())));
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.last(), QVariant(0));
        const int texts = countHeard(progress, QAccessible::NameChanged);
        QVERIFY2(texts >= 1 && texts <= seconds + 2, qPrintable(QString::number(texts)));
    }
};

ORVANTA_TEST_MAIN(ListingAnnouncementsTest)

#include "tst_listingannouncements.moc"
