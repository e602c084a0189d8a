// The prime listing command through the window: what it lists and shows, the locked
// window while it runs, Stop arriving during it, in its last pass or while idle, a
// close request waiting for it, a failing progress text, and a listing of two million, which
// the list keeps in little memory.
// Which percentages show, batching and the time slice are the listing loop's own tests.
#include "tasks/engine.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "primelist/valuesource.h"
#include "ui/numberedit.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString Interrupted = QStringLiteral("Informação | A execução foi interrompida pelo utilizador. | information");

// Stop as the user gives it: through the event queue, delivered at the loop's next turn.
void postStop(TfrmPrimeFactors *window)
{
    QMetaObject::invokeMethod(window->ui().ActBreak, "trigger", Qt::QueuedConnection);
}

// Stop's handler itself, also where the command is unavailable: the flag it leaves is
// what the next listing must not take for a Stop of its own.
void runStopHandler(TfrmPrimeFactors *window)
{
    QVERIFY(QMetaObject::invokeMethod(window, "ActBreakExecute"));
}

// Long enough for the time slice to have passed at the next clock check.
void letSlicePass()
{
    QThread::msleep(20);
}

// The libraries of a folder that tests/lyinglibraries laid for one lie.
std::unique_ptr<EngineLibraries> lyingLibraries(const QString &lie)
{
    QString error;
    std::unique_ptr<EngineLibraries> libraries =
        EngineLibraries::load(QStringLiteral(LYING_LIBRARIES_FOLDER "/") + lie, &error);
    if (!libraries)
        qWarning("%s", qPrintable(error));
    return libraries;
}

QStringList primesUpTo(int n)
{
    QList<int32_t> primes(n);
    primes.resize(fake::referenceListPrimes(1, n, primes.data(), n));
    QStringList texts;
    for (int32_t p : std::as_const(primes))
        texts << QString::number(p);
    return texts;
}

// When the first progress text shows, the listing has begun: `command` is queued then,
// for the loop's next turn to hand over.
void queueOnceListingRuns(TaskWindow &w, QObject *receiver, const char *command)
{
    auto queued = std::make_shared<bool>(false);
    QObject::connect(w.ui().lblProgress, &CaptionLabel::captionChanged, receiver, [queued, receiver, command] {
        if (!std::exchange(*queued, true))
            QMetaObject::invokeMethod(receiver, command, Qt::QueuedConnection);
    });
}

QList<int> upTo(int last)
{
    QList<int> values;
    for (int i = 0; i <= last; ++i)
        values << i;
    return values;
}

} // namespace

class ListingTests : public QObject
{
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
    void progressTextWithoutPercentage();
    void lockedWhileRunning();
    void stopDuringListing();
    void stopInLastPass();
    void stopWhileIdle();
    void closeWaitsForListing();
    void unformattableProgressText();
    void twoMillion();
    void brokenListPrimes_data();
    void brokenListPrimes();
    void windowReachesRefusedLibrary_data();
    void windowReachesRefusedLibrary();
};

void ListingTests::lists_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Primality>("engine");
    QTest::addColumn<QStringList>("listed");

    const auto ref = Primality::Reference;
    QTest::newRow("1: nothing listed") << "1" << ref << QStringList();
    QTest::newRow("1: listed when ISPrime says so") << "1" << Primality::EverythingPrime << QStringList({"1"});
    QTest::newRow("2") << "2" << ref << QStringList({"2"});
    QTest::newRow("leading zeros 0010") << "0010" << ref << QStringList({"2", "3", "5", "7"});
    QTest::newRow("100") << "100" << ref
                         << QString("2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61 67 71 73 79 83 89 97")
                                .split(u' ');
}

void ListingTests::lists()
{
    QFETCH(QString, entry);
    QFETCH(Primality, engine);
    QFETCH(QStringList, listed);
    TaskWindow w(engineWith(engine));
    QList<int> asked;
    fake::beforeIsPrime = [&](int32_t i) { asked << i; };
    w.ui().ListBox1->add(4); // left from before: the listing starts from an empty list
    w.ui().edtNumber->setText(entry);

    w.ui().ActLoadPrimes->trigger();

    const int n = entry.toInt();
    QList<int> every;
    for (int i = 1; i <= n; ++i)
        every << i;
    QCOMPARE(asked, every);
    QCOMPARE(w.ui().ListBox1->items(), listed);
    QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = %1").arg(listed.size()));
    QCOMPARE(w.ui().lblPrimes->text(), QStringLiteral("Números primos:"));
    QCOMPARE(w.ui().lblProgress->text(), QStringLiteral("Barra de Progresso:"));
    QCOMPARE(w.ui().JvProgressBar1->maximum(), n);
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.picture(), QStringLiteral("arabe"));
    QCOMPARE(availability(*w.window), AtRest);
    QVERIFY(!w.ui().ListBox1->isUpdating());
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 1);
    const QStringList row = w.lastHistoryRow();
    QCOMPARE(row.value(0), QString::number(n));
    QCOMPARE(row.value(1), QStringLiteral("Números primos"));
    QVERIFY2(isElapsedText(row.value(2)), qPrintable(row.value(2)));
    QCOMPARE(row.value(3), QString());
}

void ListingTests::progressTextWithoutPercentage()
{
    TaskWindow w;
    // The window compares texts, not percentages: a message 19 without a directive shows once.
    w->messages().setStrings(Message::ProgressPattern, QStringLiteral("A processar..."));
    w.ui().edtNumber->setText(QStringLiteral("7"));

    w.ui().ActLoadPrimes->trigger();

    QCOMPARE(w.progressTexts, QStringList({"A processar...", "Barra de Progresso:"}));
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 1);
}

void ListingTests::lockedWhileRunning()
{
    TaskWindow w;
    runStopHandler(w.window.get()); // a Stop left from before must not end this listing
    w.ui().ListBox1->add(4);
    const int n = 10;
    QStringList seen;
    fake::beforeIsPrime = [&](int32_t i) {
        if (i != 1 && i != n)
            return;
        seen << QStringLiteral("%1: %2 picture:%3 listed:%4 max:%5 task:%6")
                    .arg(i)
                    .arg(availability(*w.window), w.picture())
                    .arg(w.ui().ListBox1->count())
                    .arg(w.ui().JvProgressBar1->maximum())
                    .arg(w->isTaskRunning() ? "yes" : "no");
    };
    w.ui().edtNumber->setText(QString::number(n));

    w.ui().ActLoadPrimes->trigger();

    const QString busy = QStringLiteral("%1 picture:holmes listed:0 max:10 task:yes").arg(Busy);
    QCOMPARE(seen, QStringList({QStringLiteral("1: ") + busy, QStringLiteral("10: ") + busy}));
    QCOMPARE(availability(*w.window), AtRest);
    QVERIFY(!w->isTaskRunning());
    // Run to its end: every prime listed and recorded, no interruption reported.
    QCOMPARE(w.ui().ListBox1->items(), QStringList({"2", "3", "5", "7"}));
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 1);
}

void ListingTests::stopDuringListing()
{
    // Given between two clock checks, after the slice has passed: the next check hands it over.
    const int stopAt = 1500;
    const int lastAsked = 2048;
    TaskWindow w;
    int asked = 0;
    fake::beforeIsPrime = [&](int32_t i) {
        asked = std::max(asked, int(i));
        if (i == stopAt) {
            postStop(w.window.get());
            letSlicePass();
        }
    };
    w.ui().edtNumber->setText(QStringLiteral("5000"));

    w.ui().ActLoadPrimes->trigger();

    // The flag is read before every number: none is asked after the turn that saw Stop.
    QCOMPARE(asked, lastAsked);
    QVERIFY(w.progressTexts.size() >= 3);
    QCOMPARE(w.progressTexts.mid(w.progressTexts.size() - 3),
             QStringList({"Barra de Progresso:", percentText(0), "Barra de Progresso:"}));
    QCOMPARE(w.ui().ListBox1->count(), 0);
    QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 0"));
    QCOMPARE(w.ui().lblPrimes->text(), QStringLiteral("Números primos:"));
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.dialogs.boxes.size(), 1);
    QCOMPARE(boxLine(w.dialogs.boxes.first()), Interrupted);
    QCOMPARE(w.historyRows(), 0);
    QCOMPARE(w.picture(), QStringLiteral("arabe"));
    QCOMPARE(availability(*w.window), AtRest);
}

void ListingTests::stopInLastPass()
{
    // Given while the last number is asked: only the last turn can hand it over.
    const int n = 3000;
    TaskWindow w;
    int asked = 0;
    fake::beforeIsPrime = [&](int32_t i) {
        asked = std::max(asked, int(i));
        if (i == n)
            postStop(w.window.get());
    };
    w.ui().edtNumber->setText(QString::number(n));

    w.ui().ActLoadPrimes->trigger();

    QCOMPARE(asked, n);
    // The loop ran out: no pass after Stop, so no 0% text after its reset.
    QCOMPARE(w.progressTexts.mid(w.progressTexts.size() - 2),
             QStringList({"Barra de Progresso:", "Barra de Progresso:"}));
    QCOMPARE(w.ui().ListBox1->count(), 0);
    QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 0"));
    QCOMPARE(w.dialogs.boxes.size(), 1);
    QCOMPARE(boxLine(w.dialogs.boxes.first()), Interrupted);
    QCOMPARE(w.historyRows(), 0);
    QCOMPARE(availability(*w.window), AtRest);
}

void ListingTests::stopWhileIdle()
{
    TaskWindow w;
    w.ui().edtNumber->setText(QStringLiteral("30"));
    w.ui().ActLoadPrimes->trigger();
    QCOMPARE(w.ui().ListBox1->count(), 10);
    // Traces a Stop must clear, whatever left them.
    w.ui().JvProgressBar1->setValue(7);
    w.ui().lblProgress->setCaption(percentText(23));
    w.ui().lblPrimes->setCaption(QString());
    w->setCursor(Qt::WaitCursor);
    w.ui().GroupBox1->setCursor(Qt::WaitCursor);

    runStopHandler(w.window.get());

    QCOMPARE(w.ui().ListBox1->count(), 0);
    QCOMPARE(w.ui().lblPrimes->text(), QStringLiteral("Números primos:"));
    QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 0"));
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.ui().lblProgress->text(), QStringLiteral("Barra de Progresso:"));
    QCOMPARE(availability(*w.window), AtRest);
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 1);

    w.ui().edtNumber->setText(QStringLiteral("10"));
    w.ui().ActLoadPrimes->trigger();

    QCOMPARE(w.ui().ListBox1->items(), QStringList({"2", "3", "5", "7"}));
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 2);
    QCOMPARE(w.lastHistoryRow().value(0), QStringLiteral("10"));
}

void ListingTests::closeWaitsForListing()
{
    TaskWindow w;
    const int n = 3000;
    bool visibleAtEnd = false;
    fake::beforeIsPrime = [&](int32_t i) {
        if (i == 1000) {
            QMetaObject::invokeMethod(w.window.get(), "close", Qt::QueuedConnection);
            letSlicePass();
        } else if (i == n) {
            visibleAtEnd = w->isVisible(); // the close was handed over at 1024
        }
    };
    w.ui().edtNumber->setText(QString::number(n));

    w.ui().ActLoadPrimes->trigger();

    QVERIFY(visibleAtEnd);
    QVERIFY(!w->isVisible());
    QCOMPARE(w.ui().ListBox1->count(), 430);
    QCOMPARE(w.historyRows(), 1);
    QCOMPARE(w.dialogs.boxes.size(), 0);
}

void ListingTests::unformattableProgressText()
{
    TaskWindow w;
    w->messages().setStrings(Message::ProgressPattern, QStringLiteral("%d"));
    w.ui().edtNumber->setText(QStringLiteral("100"));

    w.ui().ActLoadPrimes->trigger();

    QCOMPARE(w.dialogs.boxes.size(), 1);
    QCOMPARE(w.dialogs.boxes.first().title, QStringLiteral("Orvanta"));
    QCOMPARE(w.dialogs.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(w.historyRows(), 0);
    QCOMPARE(availability(*w.window), AtRest);
    QVERIFY(!w->isTaskRunning());
    QVERIFY(!w.ui().ListBox1->isUpdating());
    // The rest of the window rests too: picture, bar and progress text.
    QCOMPARE(w.picture(), QStringLiteral("arabe"));
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.ui().lblProgress->caption(), w->messages().Strings(Message::ProgressIdle));

    // Nothing of the failed listing lingers: the next one runs and is recorded.
    w->messages().setStrings(Message::ProgressPattern, MessageTable().Strings(Message::ProgressPattern));
    w.ui().ActLoadPrimes->trigger();
    QCOMPARE(w.ui().ListBox1->count(), 25);
    QCOMPARE(w.historyRows(), 1);
    QCOMPARE(w.dialogs.boxes.size(), 1);
    QVERIFY(w->close());
}

void ListingTests::twoMillion()
{
    TaskWindow w(fake::reference());
    w.ui().edtNumber->setText(QStringLiteral("2000000"));

    w.ui().ActLoadPrimes->trigger();

    TListBox *list = w.ui().ListBox1;
    QCOMPARE(list->count(), 148933);
    QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 148933"));
    QCOMPARE(list->itemText(0), QStringLiteral("2"));
    QCOMPARE(list->itemText(4095), QStringLiteral("38873"));
    QCOMPARE(list->itemText(4096), QStringLiteral("38891"));
    QCOMPARE(list->itemText(9999), QStringLiteral("104729"));
    QCOMPARE(list->itemText(99999), QStringLiteral("1299709"));
    QCOMPARE(list->itemText(147455), QStringLiteral("1978993"));
    QCOMPARE(list->itemText(147456), QStringLiteral("1978997"));
    QCOMPARE(list->itemText(148932), QStringLiteral("1999993"));
    QCOMPARE(list->itemText(148933), QString());
    // The list keeps the range it found, not its 148,933 numbers.
    QVERIFY2(list->source().memoryBytes() < 64 * 1024, qPrintable(QString::number(list->source().memoryBytes())));
    // Many turns of the window system along the way, yet each percentage shows once.
    QCOMPARE(w.progressTexts, percentTexts(upTo(99)) + QStringList({"Barra de Progresso:"}));
    QCOMPARE(w.lastHistoryRow().value(0), QStringLiteral("2000000"));

    list->setTopIndex(148933 - 1000);
    QCOMPARE(list->topIndex(), 148933 - 1000);
    list->setTopIndex(148932);
    QCOMPARE(list->topIndex(), 148933 - list->visibleRowCount());
}

void ListingTests::brokenListPrimes_data()
{
    QTest::addColumn<QString>("lie"); // the folder the library lies in
    QTest::newRow("never past the start: every range from 2") << "from-two";
    QTest::newRow("a full buffer of zeros") << "zeros";
    QTest::newRow("a count 1000 past the buffer") << "over-capacity";
    QTest::newRow("a count of INT32_MAX") << "int32-max";
    QTest::newRow("the first two values swapped") << "out-of-order";
    QTest::newRow("a value past the range") << "outside-range";
    QTest::newRow("a 4 among the values") << "four-among";
    // Counts that cannot be true leave the listing to ListPrimes.
    QTest::newRow("a negative count") << "negative-count";
    QTest::newRow("a count above its span's numbers") << "count-over-span";
    QTest::newRow("more counts than asked") << "more-spans";
    QTest::newRow("out of memory") << "failed";
}

// Through the program's own binding: the library is refused, ISPrime (or, for counts,
// ListPrimes) lists the rest, and the rows read again later come from it too.
void ListingTests::brokenListPrimes()
{
    QFETCH(QString, lie);
    const std::unique_ptr<EngineLibraries> libraries = lyingLibraries(lie);
    QVERIFY(libraries && libraries->engine().listPrimes);
    TaskWindow w(libraries->engine());
    w.ui().edtNumber->setText(QStringLiteral("100000"));

    w.ui().ActLoadPrimes->trigger();

    QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 9592"));
    QCOMPARE(w.ui().ListBox1->items(), primesUpTo(100000));
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 1);
    QCOMPARE(availability(*w.window), AtRest);
}

void ListingTests::windowReachesRefusedLibrary_data()
{
    QTest::addColumn<QString>("lie");
    QTest::addColumn<bool>("stop"); // else Close
    QTest::newRow("a full buffer of zeros: Stop") << "zeros" << true;
    QTest::newRow("a full buffer of zeros: Close") << "zeros" << false;
    QTest::newRow("every range from 2: Close") << "from-two" << false;
}

// A library that never gets past the start is refused, so the loop takes its turns again:
// Stop ends a listing that ISPrime alone would take hours over, and Close waits for its end.
void ListingTests::windowReachesRefusedLibrary()
{
    QFETCH(QString, lie);
    QFETCH(bool, stop);
    const std::unique_ptr<EngineLibraries> libraries = lyingLibraries(lie);
    QVERIFY(libraries);
    TaskWindow w(libraries->engine());
    w.ui().edtNumber->setText(stop ? QStringLiteral("999999999") : QStringLiteral("100000"));
    if (stop)
        queueOnceListingRuns(w, w.ui().ActBreak, "trigger");
    else
        queueOnceListingRuns(w, w.window.get(), "close");

    w.ui().ActLoadPrimes->trigger();

    QCOMPARE(availability(*w.window), AtRest);
    if (stop) {
        QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 0"));
        QCOMPARE(w.dialogs.boxes.size(), 1);
        QCOMPARE(boxLine(w.dialogs.boxes.first()), Interrupted);
        QCOMPARE(w.historyRows(), 0);
    } else {
        QVERIFY(!w->isVisible());
        QCOMPARE(w.ui().lblTotal->text(), QStringLiteral("Total = 9592"));
        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w.historyRows(), 1);
    }
}

ORVANTA_TEST_MAIN(ListingTests)

#include "tst_listing.moc"
