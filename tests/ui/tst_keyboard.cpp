// The main window from the keyboard alone: Return and keypad Enter pressing the command button
// that has the focus, the number entry keeping its own Enter, a held key pressing once, the
// focus staying where a task started, and F10 opening the menu bar.
#include "app/application.h"
#include "testkit/window/testmain.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include "testkit/window/mainwindowfixture.h"

#include <QDialog>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractEventDispatcher>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

namespace {

TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

// One key event as the X server gives it: the physical key and the server's time. Only Qt's
// own look-ahead marks a repeat, so these come unmarked, as when it misses one. Every event
// passes the native event filters; one that Qt drops on the way (a release aimed at a window
// that a modal box now blocks) never reaches a widget.
struct ServerKey
{
    QEvent::Type type;
    quint64 time;
    bool reachesWidget = true;
};
using ServerKeys = QList<ServerKey>;

void sendServerKey(QWidget *to, int key, const ServerKey &k)
{
    const quint32 scanCode = key == Qt::Key_Space ? 65 : key == Qt::Key_Enter ? 104 : 36;
    xcb_key_press_event_t native{};
    native.response_type = k.type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    native.detail = xcb_keycode_t(scanCode);
    native.time = xcb_timestamp_t(k.time);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &native, &result);
    if (!k.reachesWidget)
        return;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent event(k.type, key, modifiers, scanCode, 0, 0, text);
    event.setTimestamp(k.time);
    QApplication::sendEvent(to, &event);
}

} // namespace

Q_DECLARE_METATYPE(ServerKeys)

class KeyboardTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

    // What a pressed button may have changed, as one comparable line.
    QString state()
    {
        return QStringLiteral("boxes=%1 rows=%2 primes=%3 entry=%4 calculator=%5 window=%6")
            .arg(boxes().size())
            .arg(m_window->historyRows())
            .arg(ui().ListBox1->count())
            .arg(ui().edtNumber->text().isEmpty() ? QStringLiteral("empty")
                 : ui().edtNumber->text() == QLatin1String("0017") ? QStringLiteral("typed")
                                                                   : ui().edtNumber->text())
            .arg(m_calculatorStarts)
            .arg(w().isVisible() ? QStringLiteral("shown") : QStringLiteral("closed"));
    }
    QMenuBar *bar() { return w().menuBar(); }
    QMenu *firstMenu() { return bar()->actions().constFirst()->menu(); }

private slots:
    void init()
    {
        openWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }
    void cleanup() { closeWindow(); }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        const int returnKey = Qt::Key_Return;
        const int keypadEnter = Qt::Key_Enter;
        // The entry reads 0017 before the key; a task strips the zeros.
        QTest::newRow("Return on the test") << "btbTestPrime" << returnKey
                                            << "boxes=1 rows=1 primes=0 entry=17 calculator=0 window=shown";
        QTest::newRow("keypad Enter on the test") << "btbTestPrime" << keypadEnter
                                                  << "boxes=1 rows=1 primes=0 entry=17 calculator=0 window=shown";
        QTest::newRow("Return on the listing") << "btbLoadPrimes" << returnKey
                                               << "boxes=0 rows=1 primes=7 entry=17 calculator=0 window=shown";
        QTest::newRow("keypad Enter on the factorization") << "btbFactorPrimes" << keypadEnter
                                                           << "boxes=0 rows=1 primes=0 entry=17 calculator=0 window=shown";
        QTest::newRow("Return on Close") << "btbClose" << returnKey
                                         << "boxes=0 rows=0 primes=0 entry=typed calculator=0 window=closed";
        QTest::newRow("keypad Enter on the calculator") << "btbCalculator" << keypadEnter
                                                        << "boxes=0 rows=0 primes=0 entry=typed calculator=1 window=shown";
        // The entry keeps what it did before: nothing.
        QTest::newRow("Return in the entry") << "edtNumber" << returnKey
                                             << "boxes=0 rows=0 primes=0 entry=typed calculator=0 window=shown";
        QTest::newRow("keypad Enter in the entry") << "edtNumber" << keypadEnter
                                                   << "boxes=0 rows=0 primes=0 entry=typed calculator=0 window=shown";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, after);
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QTest::keyClicks(ui().edtNumber, QStringLiteral("0017"));
        QVERIFY(app().idle());
        // The calculator becomes available once a factorization has shown its result.
        if (button == QLatin1String("btbCalculator"))
            ui().btbCalculator->command()->setEnabled(true);
        // Reached by Tab, as a user would.
        for (int i = 0; i < 12 && QApplication::focusWidget()->objectName() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), button);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(state(), after);
    }

    void heldEnterPressesOnce()
    {
        ui().edtNumber->setText(QStringLiteral("12"));
        QVERIFY(app().idle());
        ui().btbFactorPrimes->setFocus();
        QTest::keyPress(ui().btbFactorPrimes, Qt::Key_Return);
        // What the keyboard repeats while the key is held down.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(ui().btbFactorPrimes, &repeat);
        }
        QTest::keyRelease(ui().btbFactorPrimes, Qt::Key_Return);
        QCOMPARE(m_window->historyRows(), 1);
    }

    void heldKeyPressesOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<ServerKeys>("events");
        QTest::addColumn<int>("rows");
        constexpr auto press = QEvent::KeyPress;
        constexpr auto release = QEvent::KeyRelease;
        // Held for a second: the first press, a pause, then one repeat every 40 ms.
        const ServerKeys pressesAlone{{press, 1000}, {press, 1660}, {press, 1700}, {press, 1740}, {release, 1760}};
        const ServerKeys releasedAndPressed{{press, 1000}, {release, 1660}, {press, 1660}, {release, 1700},
                                            {press, 1700}, {release, 1740}};
        const int returnKey = Qt::Key_Return;
        QTest::newRow("Return, repeated as presses") << returnKey << pressesAlone << 1;
        QTest::newRow("keypad Enter, repeated as presses") << int(Qt::Key_Enter) << pressesAlone << 1;
        QTest::newRow("Space, repeated as presses") << int(Qt::Key_Space) << pressesAlone << 1;
        QTest::newRow("Return, repeated as release and press") << returnKey << releasedAndPressed << 1;
        QTest::newRow("keypad Enter, repeated as release and press") << int(Qt::Key_Enter) << releasedAndPressed << 1;
        QTest::newRow("Return pressed twice") << returnKey
                                              << ServerKeys{{press, 1000}, {release, 1100}, {press, 1300}, {release, 1400}} << 2;
        // A release that never came (the key was let go in another program) holds nothing back.
        QTest::newRow("Return pressed again long after") << returnKey << ServerKeys{{press, 1000}, {press, 9000}} << 2;
        // The server sent the release, and Qt dropped it: the next press is still a new one.
        QTest::newRow("Return pressed again, its release lost on the way")
            << returnKey << ServerKeys{{press, 1000}, {release, 1100, false}, {press, 1600}, {release, 1700}} << 2;
        // Space presses a button on its release, so the press whose release was lost does nothing.
        QTest::newRow("Space pressed again, its release lost on the way")
            << int(Qt::Key_Space) << ServerKeys{{press, 1000}, {release, 1100, false}, {press, 1400}, {release, 1500}} << 1;
    }
    void heldKeyPressesOnce()
    {
        QFETCH(int, key);
        QFETCH(ServerKeys, events);
        QFETCH(int, rows);
        ui().edtNumber->setText(QStringLiteral("12"));
        QVERIFY(app().idle());
        ui().btbFactorPrimes->setFocus();
        for (const ServerKey &k : std::as_const(events))
            sendServerKey(ui().btbFactorPrimes, key, k);
        QCOMPARE(m_window->historyRows(), rows);
    }

    void aBoxOpenedWhileAKeyIsHeldTakesNoRepeat()
    {
        ui().edtNumber->setText(QStringLiteral("12"));
        QVERIFY(app().idle());
        ui().btbTestPrime->setFocus();
        bool stayedOpen = false;
        bool closedByANewPress = false;
        // The answer's box, as the real one takes the keyboard.
        m_window->dialogs.onShow = [&](const MessageRequest &request) {
            QMessageBox box(request.icon, request.title, request.text, request.buttons, &w());
            box.show();
            QApplication::setActiveWindow(&box);
            QWidget *button = box.defaultButton() ? static_cast<QWidget *>(box.defaultButton()) : &box;
            for (quint64 time : {1660, 1700, 1740})
                sendServerKey(button, Qt::Key_Return, {QEvent::KeyPress, time});
            stayedOpen = box.isVisible();
            // The key is let go; its release went to the window the box now blocks. A quick
            // new press closes the box.
            sendServerKey(ui().btbTestPrime, Qt::Key_Return, {QEvent::KeyRelease, 1760, false});
            sendServerKey(button, Qt::Key_Return, {QEvent::KeyPress, 2200});
            closedByANewPress = !box.isVisible();
            sendServerKey(button, Qt::Key_Return, {QEvent::KeyRelease, 2260});
        };
        sendServerKey(ui().btbTestPrime, Qt::Key_Return, {QEvent::KeyPress, 1000});
        QCOMPARE(boxes().size(), 1);
        QVERIFY(stayedOpen);
        QVERIFY(closedByANewPress);
        QCOMPARE(m_window->historyRows(), 1);
    }

    void taskLeavesTheFocusWhereItStarted_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("after");
        QTest::newRow("listing from its button") << "btbLoadPrimes" << "17" << "btbLoadPrimes"
                                                 << "boxes=0 rows=1 primes=7 entry=17 calculator=0 window=shown";
        // A menu's accelerator leaves the focus in the entry, which is not entered again.
        QTest::newRow("listing from the entry") << "edtNumber" << "17" << "edtNumber"
                                                << "boxes=0 rows=1 primes=7 entry=17 calculator=0 window=shown";
        QTest::newRow("factorization from its button") << "btbFactorPrimes" << "17" << "btbFactorPrimes"
                                                       << "boxes=0 rows=1 primes=0 entry=17 calculator=0 window=shown";
        QTest::newRow("test from its button") << "btbTestPrime" << "17" << "btbTestPrime"
                                              << "boxes=1 rows=1 primes=0 entry=17 calculator=0 window=shown";
        // Message 20 empties the entry, which disables the button: the entry takes the focus.
        QTest::newRow("zeros on the listing") << "btbLoadPrimes" << "000" << "edtNumber"
                                              << "boxes=1 rows=0 primes=0 entry=empty calculator=0 window=shown";
        QTest::newRow("zeros on the factorization") << "btbFactorPrimes" << "000" << "edtNumber"
                                                    << "boxes=1 rows=0 primes=0 entry=empty calculator=0 window=shown";
    }
    void taskLeavesTheFocusWhereItStarted()
    {
        QFETCH(QString, start);
        QFETCH(QString, entry);
        QFETCH(QString, focus);
        QFETCH(QString, after);
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QTest::keyClicks(ui().edtNumber, entry);
        QVERIFY(app().idle());
        auto *from = w().findChild<QWidget *>(start);
        QVERIFY(from);
        from->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(from->hasFocus());
        const QHash<QString, QAction *> commands{{"btbLoadPrimes", ui().ActLoadPrimes},
                                                 {"btbFactorPrimes", ui().ActFactorPrimes},
                                                 {"btbTestPrime", ui().ActTestPrime},
                                                 {"edtNumber", ui().ActLoadPrimes}};
        if (start == QLatin1String("edtNumber"))
            commands.value(start)->trigger();
        else
            QTest::keyClick(from, Qt::Key_Return);
        QVERIFY(app().idle());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(state(), after);
        // Typed digits go where the focus is: a second task runs from there.
        if (focus == QLatin1String("edtNumber") && entry == QLatin1String("000")) {
            QTest::keyClicks(ui().edtNumber, QStringLiteral("5"));
            QCOMPARE(ui().edtNumber->text(), QStringLiteral("5"));
        }
    }

    // The random button turns itself off once the entry holds its number; the focus goes on to
    // the test of that number, not into the entry, whose entering would empty it.
    void randomButtonLeavesItsNumber_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("click") << "click";
        QTest::newRow("Space") << "Space";
        QTest::newRow("Return") << "Return";
    }
    void randomButtonLeavesItsNumber()
    {
        QFETCH(QString, press);
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QVERIFY(app().idle());
        ImageButton *button = ui().btbRandom;
        if (press == QLatin1String("click")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, press == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        }
        const QString drawn = ui().edtNumber->text();
        QVERIFY(!drawn.isEmpty());
        QVERIFY(app().idle());
        QVERIFY(app().idle());
        QCOMPARE(ui().edtNumber->text(), drawn);
        QVERIFY(!ui().btbRandom->isEnabled());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btbTestPrime"));
    }

    void f10OpensTheFirstMenuAndClosesIt()
    {
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QTest::keyClick(ui().edtNumber, Qt::Key_F10);
        QCOMPARE(bar()->activeAction(), bar()->actions().constFirst());
        QTRY_VERIFY(firstMenu()->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), firstMenu());
        // The arrows go on from there as after Alt.
        QTest::keyClick(firstMenu(), Qt::Key_Right);
        QTRY_VERIFY(bar()->actions().at(1)->menu()->isVisible());
        QVERIFY(!firstMenu()->isVisible());
        // F10 again closes whichever menu is open and gives the keyboard back.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F10);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(bar()->activeAction(), nullptr);
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        // And opens the first menu once more.
        QTest::keyClick(ui().edtNumber, Qt::Key_F10);
        QTRY_VERIFY(firstMenu()->isVisible());
        firstMenu()->close();
    }

    void f10LeavesTheMenuBarToTheWindowWithTheKeyboard_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal box") << true;
        // As the update check's answer: the window stays usable, but the box has the keyboard.
        QTest::newRow("modeless box") << false;
    }
    void f10LeavesTheMenuBarToTheWindowWithTheKeyboard()
    {
        QFETCH(bool, modal);
        QDialog box(&w());
        box.setModal(modal);
        box.show();
        box.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &box);
        QTest::keyClick(&box, Qt::Key_F10);
        QCOMPARE(bar()->activeAction(), nullptr);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(box.isVisible());
    }
};

ORVANTA_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
