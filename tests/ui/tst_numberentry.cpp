// The number entry: what it accepts, entering and leaving it, the preparation
// every task runs first, and the random command.
#include "ui/actions.h"
#include "app/application.h"
#include "testkit/fakeengine.h"
#include "history/historygrid.h"
#include "ui/mainwindow.h"
#include "testkit/recordingdialogs.h"
#include "suites.h"
#include "ui/listbox/tlistbox.h"
#include "ui/widgets.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace {
const QColor kPaleYellow(255, 254, 236);

// The offscreen platform leaves a closed popup menu the active window; a window
// manager gives the activation back to the main window.
void giveActivationBack(QWidget &window)
{
    if (QApplication::activeWindow() != &window)
        window.activateWindow();
}

// One key (or "Alt" alone, or a click on a menu title) to whatever has the keyboard.
void pressInMenus(const QString &key)
{
    auto *form = qobject_cast<TfrmPrimeFactors *>(QApplication::activeWindow());
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    QVERIFY(target);
    if (key == QLatin1String("Alt")) {
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt);
    } else if (key.startsWith(QLatin1String("click "))) {
        QVERIFY(form);
        QMenuBar *bar = form->menuBar();
        for (QAction *title : bar->actions())
            if (title->text() == key.mid(6))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QTRY_VERIFY(QApplication::activePopupWidget());
    } else {
        QTest::keyClick(target, QKeySequence(key)[0].key());
    }
}
}

class NumberEntryTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<TfrmPrimeFactors> m_window;
    TfrmPrimeFactors &w() { return *m_window; }
    TApplication &app() { return *static_cast<TApplication *>(qApp); }

private slots:
    void init()
    {
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_window = std::make_unique<TfrmPrimeFactors>(fake::reference());
        app().setMainForm(m_window.get());
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QTRY_VERIFY(w().edtNumber->hasFocus());
    }
    void cleanup()
    {
        app().setMainForm(nullptr);
        m_window.reset();
        m_dialogs.reset();
    }

    void keyboardAcceptsDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << "0123" << "0123";
        QTest::newRow("letters and signs dropped") << "a1-2+b3.e" << "123";
        QTest::newRow("nine characters at most") << "12345678901" << "123456789";
        QTest::newRow("blank") << " " << "";
    }
    void keyboardAcceptsDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QTest::keyClicks(w().edtNumber, typed);
        QCOMPARE(w().edtNumber->text(), text);
    }

    void pasteAcceptsDigitsOnly_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << "4711" << "4711";
        QTest::newRow("digits with a letter") << "47a11" << "";
        QTest::newRow("negative number") << "-5" << "";
        QTest::newRow("ten digits") << "1234567890" << "123456789";
    }
    void pasteAcceptsDigitsOnly()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QGuiApplication::clipboard()->setText(clipboard);
        w().edtNumber->paste();
        QCOMPARE(w().edtNumber->text(), text);
    }

    void enteringClearsTheResults()
    {
        QCOMPARE(w().edtNumber->color(), kPaleYellow);
        w().edtNumber->setText(QStringLiteral("12"));
        w().ActFactorPrimes->trigger();
        w().ListBox1->add(2);
        QVERIFY(w().lblFactor->isVisible());
        const int rows = w().JvStringGrid1->rowCount();
        w().btbClose->setFocus(Qt::TabFocusReason);
        QCOMPARE(w().edtNumber->color(), QColor(Qt::white));
        QTest::mouseClick(w().edtNumber, Qt::LeftButton);
        QTRY_VERIFY(w().edtNumber->hasFocus());
        QCOMPARE(w().edtNumber->color(), kPaleYellow);
        QCOMPARE(w().edtNumber->text(), QString());
        QCOMPARE(w().ListBox1->count(), 0);
        QVERIFY(!w().lblFactor->isVisible());
        QCOMPARE(w().lblPrimes->text(), QStringLiteral("Números primos:"));
        QCOMPARE(w().lblTotal->text(), QStringLiteral("Total = 0"));
        QCOMPARE(w().lblDecompose->text(), QString());
        QCOMPARE(w().imgPrime->property("picture").toString(), QStringLiteral("numbers"));
        QCOMPARE(w().JvStringGrid1->rowCount(), rows);
    }

    void anotherWindowTakingTheFocusIsNotLeaving()
    {
        w().edtNumber->setText(QStringLiteral("5"));
        // A message box (any other window) takes the focus and gives it back.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &other);
        QCOMPARE(w().edtNumber->color(), kPaleYellow);
        w().activateWindow();
        QTRY_VERIFY(w().edtNumber->hasFocus());
        QCOMPARE(w().edtNumber->text(), QStringLiteral("5"));
        QCOMPARE(w().edtNumber->color(), kPaleYellow);
    }

    void menusLeaveTheEntryAlone_data()
    {
        // Keys sent one after the other to whatever has the keyboard: a popup menu, the menu
        // bar or the entry. "Alt" is a press and release of Alt alone.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Alt, Escape") << QStringList{"Alt", "Escape"};
        QTest::newRow("Alt, Alt") << QStringList{"Alt", "Alt"};
        QTest::newRow("Alt, Down into a menu, Escape twice") << QStringList{"Alt", "Down", "Escape", "Escape"};
        QTest::newRow("Alt, Right, Down, Escape twice") << QStringList{"Alt", "Right", "Down", "Escape", "Escape"};
        QTest::newRow("mouse on the menu bar, Escape twice") << QStringList{"click Tarefas", "Escape", "Escape"};
    }
    void menusLeaveTheEntryAlone()
    {
        QFETCH(QStringList, keys);
        w().edtNumber->setText(QStringLiteral("12"));
        w().ActFactorPrimes->trigger();
        QCOMPARE(w().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
        QTest::keyClicks(w().edtNumber, QStringLiteral("7"));
        for (const QString &key : std::as_const(keys))
            pressInMenus(key);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        giveActivationBack(w());
        QTRY_VERIFY(w().edtNumber->hasFocus());
        QCOMPARE(w().edtNumber->text(), QStringLiteral("127"));
        QCOMPARE(w().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
        QVERIFY(w().lblFactor->isVisible());
        QCOMPARE(w().edtNumber->color(), kPaleYellow);
    }

    void commandChosenFromTheKeyboardRunsOnTheNumber()
    {
        QTest::keyClicks(w().edtNumber, QStringLiteral("12"));
        QVERIFY(app().idle());
        pressInMenus(QStringLiteral("Alt"));
        pressInMenus(QStringLiteral("Right"));
        pressInMenus(QStringLiteral("Down"));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (int i = 0; i < 10 && menu->activeAction() != w().findChild<QAction *>("ActFactorPrimes1"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), w().findChild<QAction *>("ActFactorPrimes1"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(w().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
        giveActivationBack(w());
        QTRY_VERIFY(w().edtNumber->hasFocus());
        QCOMPARE(w().edtNumber->text(), QStringLiteral("12"));
    }

    void undoDoesNotBringBackTheNumber()
    {
        QTest::keyClicks(w().edtNumber, QStringLiteral("17"));
        w().btbClose->setFocus(Qt::TabFocusReason);
        w().edtNumber->setFocus(Qt::TabFocusReason);
        QCOMPARE(w().edtNumber->text(), QString());
        QVERIFY(!w().edtNumber->isUndoAvailable());
        QTest::keyClick(w().edtNumber, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w().edtNumber->text(), QString());
    }

    void preparation_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<bool>("converts");
        QTest::newRow("leading zeros") << "0007" << "7" << true;
        QTest::newRow("inner zeros kept") << "100" << "100" << true;
        QTest::newRow("nine nines") << "999999999" << "999999999" << true;
        QTest::newRow("zero") << "0" << "" << false;
        QTest::newRow("zeros only") << "000000000" << "" << false;
        QTest::newRow("put there by the program, too large") << "2147483648" << "2147483648" << false;
    }
    void preparation()
    {
        QFETCH(QString, entry);
        QFETCH(QString, normalised);
        QFETCH(bool, converts);
        w().edtNumber->setMaxLength(32);
        w().edtNumber->setText(entry);
        QCOMPARE(w().PrepareNumberEntry(), converts);
        QCOMPARE(w().edtNumber->text(), normalised);
        if (converts) {
            QVERIFY(m_dialogs->boxes.isEmpty());
        } else {
            QCOMPARE(m_dialogs->boxes.size(), 1);
            QCOMPARE(m_dialogs->boxes[0].title, QStringLiteral("Atenção"));
            QCOMPARE(m_dialogs->boxes[0].text, QStringLiteral("O valor máximo permitido é 2147483647!"));
            QCOMPARE(m_dialogs->boxes[0].icon, QMessageBox::Critical);
            QCOMPARE(m_dialogs->boxes[0].owner, &w());
        }
    }

    void emptyEntryIsLeftAlone()
    {
        QVERIFY(!w().PrepareNumberEntry());
        QVERIFY(m_dialogs->boxes.isEmpty());
    }

    void taskEndsQuietlyOnAnInvalidEntry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("primality test") << "ActTestPrime";
        QTest::newRow("listing") << "ActLoadPrimes";
        QTest::newRow("factorization") << "ActFactorPrimes";
    }
    void taskEndsQuietlyOnAnInvalidEntry()
    {
        QFETCH(QString, command);
        w().edtNumber->setText(QStringLiteral("0"));
        const int rows = w().JvStringGrid1->rowCount();
        w().findChild<TAction *>(command)->trigger();
        QCOMPARE(m_dialogs->boxes.size(), 1); // message 20 only, no second error box
        QCOMPARE(w().JvStringGrid1->rowCount(), rows);
        QCOMPARE(w().imgPrime->property("picture").toString(), QStringLiteral("numbers"));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w().cursor().shape(), Qt::ArrowCursor);
        QVERIFY(w().edtNumber->isEnabled());
        QVERIFY(app().idle());
        QVERIFY(!w().ActTestPrime->isEnabled());
        QVERIFY(!w().ActLoadPrimes->isEnabled());
        QVERIFY(!w().ActFactorPrimes->isEnabled());
        QVERIFY(w().ActRandom->isEnabled());
    }

    void randomNumbers()
    {
        for (int i = 0; i < 2000; ++i) {
            w().ActRandomExecute();
            const QString text = w().edtNumber->text();
            bool ok = false;
            const int value = text.toInt(&ok);
            QVERIFY(ok);
            QVERIFY2(value >= 1 && value <= 100000000, qPrintable(text));
            QVERIFY(!text.startsWith(u'0'));
        }
        // The command neither moves the focus nor changes the entry's colour.
        QVERIFY(w().edtNumber->hasFocus());
        QCOMPARE(w().edtNumber->color(), kPaleYellow);
    }
};

int runNumberEntryTests(int argc, char **argv)
{
    NumberEntryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numberentry.moc"
