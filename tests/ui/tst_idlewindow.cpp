// What the window does while nobody uses it: the clock's ticks on each whole second, the hint
// found from the pointer's own moves, the text cursor at rest, and the note's blink.
#include "app/application.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/caretrest.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"

#include "testkit/window/mainwindowfixture.h"

#include <QMenu>
#include <QPalette>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <QTimer>

#include <functional>

namespace {

TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

QTimer *clockTimer(StatusClock &clock)
{
    return clock.findChild<QTimer *>();
}

} // namespace

class IdleWindowTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

    // Moves the pointer over `target` as the window system reports it, then lets the window
    // go idle.
    void pointTo(QWidget *target)
    {
        QWindow *window = w().windowHandle();
        QTest::mouseMove(window, target->mapTo(&w(), target->rect().center()));
        QVERIFY(app().idle());
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void clockTicksOnTheWholeSecond_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("woken");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("inStep");
        QTest::newRow("woken on the second") << QTime(11, 59, 59, 700) << QTime(12, 0, 0) << "12:00:00" << 1000 << true;
        QTest::newRow("started a quarter past") << QTime(12, 0, 0, 250) << QTime(12, 0, 0, 250) << "12:00:00" << 750 << false;
        QTest::newRow("woken on the next second") << QTime(8, 30, 0, 400) << QTime(8, 30, 1, 1) << "08:30:01" << 999 << true;
        QTest::newRow("woken a hair early") << QTime(8, 30, 0, 400) << QTime(8, 30, 0, 998) << "08:30:00" << 2 << false;
        QTest::newRow("woken late") << QTime(8, 30, 0, 400) << QTime(8, 30, 1, 600) << "08:30:01" << 400 << false;
        QTest::newRow("midnight") << QTime(23, 59, 59, 500) << QTime(0, 0, 0, 2) << "00:00:00" << 998 << true;
    }
    void clockTicksOnTheWholeSecond()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, woken);
        QFETCH(QString, shown);
        QFETCH(int, wait);
        QFETCH(bool, inStep);
        QTime now = start;
        StatusClock clock(QStringLiteral("clock"), nullptr, [&now] { return now; });
        // A timer of its own second, started at some other instant.
        QTimer partner;
        partner.start(1000);
        QTest::qWait(30);
        clock.keepInStep(&partner);
        now = woken;
        QVERIFY(QMetaObject::invokeMethod(&clock, "tick"));
        QCOMPARE(clock.text(), shown);
        // One wake-up a second, just past the second: never one that shows the second before.
        QTimer *timer = clockTimer(clock);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY2(timer->interval() >= wait && timer->interval() <= wait + 5, qPrintable(QString::number(timer->interval())));
        // On the second the partner starts again with the clock and keeps its interval.
        QCOMPARE(partner.interval(), 1000);
        QVERIFY(partner.isActive());
        const int apart = qAbs(partner.remainingTime() - timer->remainingTime());
        QVERIFY2(inStep ? apart <= 1 : apart >= 20, qPrintable(QString::number(apart)));
    }

    void hintFollowsThePointer_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("hint");
        QTest::newRow("onto a button") << "ListBox1" << "btbRandom"
                                       << "permitir que o computador escolha um número de forma aleatória";
        QTest::newRow("onto the entry") << "btbRandom" << "edtNumber" << "caixa para escrever o valor pretendido";
        QTest::newRow("onto a control without a hint") << "btbRandom" << "ListBox1" << "";
        QTest::newRow("onto the button's caption row") << "edtNumber" << "btbBreak" << "interrompe a pesquisa de números Primos";
    }
    void hintFollowsThePointer()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, hint);
        QTimer *clock = clockTimer(*ui().JvClock1);
        clock->stop(); // no tick between the moves
        pointTo(w().findChild<QWidget *>(from));
        pointTo(w().findChild<QWidget *>(to));
        QCOMPARE(ui().StatusBar1->hint(), hint);
        QCOMPARE(w().applicationHint(), hint);
    }

    void hintClearsWhenThePointerLeaves()
    {
        pointTo(ui().btbRandom);
        QVERIFY(!ui().StatusBar1->hint().isEmpty());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&w(), &leave);
        QVERIFY(app().idle());
        QCOMPARE(ui().StatusBar1->hint(), QString());
    }

    void openMenuOwnsTheHintUntilItCloses()
    {
        pointTo(ui().edtNumber);
        ui().Tarefas1->popup(w().mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(ui().Tarefas1));
        emit ui().Tarefas1->hovered(ui().ActBreak1);
        QVERIFY(app().idle());
        QCOMPARE(ui().StatusBar1->hint(), QStringLiteral("interrompe a pesquisa de números Primos"));
        ui().Tarefas1->hide();
        QVERIFY(app().idle());
        // Back to what lies under the pointer, which has not moved.
        QCOMPARE(ui().StatusBar1->hint(), QStringLiteral("caixa para escrever o valor pretendido"));
    }

    void caretRestsUntilTheProgramIsUsed_data()
    {
        QTest::addColumn<int>("wakeBy");
        QTest::newRow("a key") << int(QEvent::KeyPress);
        QTest::newRow("a click") << int(QEvent::MouseButtonPress);
        QTest::newRow("a wheel") << int(QEvent::Wheel);
        QTest::newRow("a pointer move") << int(QEvent::MouseMove);
    }
    void caretRestsUntilTheProgramIsUsed()
    {
        QFETCH(int, wakeBy);
        QStyleHints *hints = QGuiApplication::styleHints();
        QTest::keyClick(ui().edtNumber, Qt::Key_Shift); // the program's own rest starts over
        const int blink = hints->cursorFlashTime();
        QVERIFY(blink > 0);
        {
            CaretRest rest(std::chrono::milliseconds(50));
            QTRY_COMPARE(hints->cursorFlashTime(), 0);
            QWidget *entry = ui().edtNumber;
            const QPoint at = entry->rect().center();
            switch (wakeBy) {
            case QEvent::KeyPress:
                QTest::keyClick(entry, Qt::Key_5);
                break;
            case QEvent::MouseButtonPress:
                QTest::mouseClick(entry, Qt::LeftButton, {}, at);
                break;
            case QEvent::Wheel: {
                QWheelEvent wheel(at, entry->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(entry, &wheel);
                break;
            }
            default:
                // Two points: a move to where the pointer already is never reaches the widgets.
                QTest::mouseMove(w().windowHandle(), entry->mapTo(&w(), at));
                QTest::mouseMove(w().windowHandle(), entry->mapTo(&w(), at + QPoint(2, 0)));
            }
            QCOMPARE(hints->cursorFlashTime(), blink);
            // And rests again.
            QTRY_COMPARE(hints->cursorFlashTime(), 0);
        }
        // Its end gives the blink back.
        QCOMPARE(hints->cursorFlashTime(), blink);
    }

    void noteBlinksOnItsOwnSecond()
    {
        // Its second ticks with the clock's, once the clock has reached a whole second.
        QTimer *clock = clockTimer(*ui().JvClock1);
        QTRY_VERIFY_WITH_TIMEOUT(clock->isActive() && !clock->isSingleShot(), 2500);
        QVERIFY(ui().Timer1->isActive());
        QVERIFY(!ui().Timer1->isSingleShot());
        QCOMPARE(ui().Timer1->interval(), 1000);
        QVERIFY(qAbs(ui().Timer1->remainingTime() - clock->remainingTime()) <= 1);
        // The clock's ticks themselves leave the note as it is.
        const QColor before = ui().lblNote->fontColor();
        for (int i = 0; i < 3; ++i)
            QVERIFY(QMetaObject::invokeMethod(ui().JvClock1, "tick"));
        QCOMPARE(ui().lblNote->fontColor(), before);
    }

    // The note paints its blinks from pictures it keeps; each must be what a fresh paint of
    // that caption, colour and background shows, whichever looks came before.
    void notePaintsWhatItShows()
    {
        CaptionLabel *note = ui().lblNote;
        QWidget *under = note->parentWidget();
        const QString caption = note->caption();
        const auto painted = [note](bool kept) {
            note->setKeepsLooks(kept);
            const QImage image = note->grab().toImage();
            note->setKeepsLooks(true);
            return image;
        };
        struct Step
        {
            const char *what;
            std::function<void()> change;
        };
        const Step steps[] = {
            {"maroon", [note] { note->setFontColor(QColor(128, 0, 0)); }},
            {"green", [note] { note->setFontColor(QColor(0, 128, 0)); }},
            {"maroon again", [note] { note->setFontColor(QColor(128, 0, 0)); }},
            {"another caption", [note] { note->setCaption(QStringLiteral("Another note, shorter")); }},
            {"green, another caption", [note] { note->setFontColor(QColor(0, 128, 0)); }},
            {"the first caption", [note, caption] { note->setCaption(caption); }},
            {"a darker background", [under] {
                 QPalette p = under->palette();
                 p.setColor(QPalette::Window, QColor(200, 200, 180));
                 under->setPalette(p);
             }},
            {"a narrower note", [note] { note->resize(note->width() - 40, note->height()); }},
            {"a bold font", [note] {
                 QFont f = note->font();
                 f.setBold(true);
                 note->setFont(f);
             }},
        };
        note->setKeepsLooks(true);
        for (const Step &step : steps) {
            step.change();
            // The first paint has the picture made once it is over; the next paints from it.
            note->grab();
            QCoreApplication::processEvents();
            const QImage kept = painted(true);
            QCOMPARE(kept.size(), note->size() * note->devicePixelRatioF());
            if (kept != painted(false))
                QFAIL(qPrintable(QStringLiteral("%1: the kept picture is not what a paint shows").arg(QLatin1String(step.what))));
        }
    }
};

ORVANTA_TEST_MAIN(IdleWindowTest)

#include "tst_idlewindow.moc"
