// The main window from the keyboard alone: Return and keypad Enter pressing the command button
// that has the focus, the number entry keeping its own Enter, and F10 opening the menu bar.
#include "app/application.h"
#include "testkit/window/testmain.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include "testkit/window/mainwindowfixture.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

} // namespace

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
