// The number entry: what it accepts, entering and leaving it, the preparation every task
// runs first (an entry it refuses ends the task without touching anything), and the random
// command.
#include "app/application.h"
#include "history/historymodel.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include <optional>

#include <memory>

namespace {
// The entry's colour while it is the control being edited. Moving on to another control turns it
// white, but an open menu or another active window does not.
const QColor kPaleYellow(255, 254, 236);

// The offscreen platform leaves a closed popup menu the active window; a window
// manager gives the activation back to the main window.
void giveActivationBack(QWidget &window)
{
    // Activation is only requested here and may arrive later, so callers follow this with
    // QTRY_VERIFY on the entry's focus instead of reading it at once.
    if (QApplication::activeWindow() != &window)
        window.activateWindow();
}

// One key (or "Alt" alone, or a click on a menu title) to whatever has the keyboard.
void pressInMenus(const QString &key)
{
    // While a popup menu is the active window this cast gives null. Only the click branch needs
    // the form and checks it, so a "click" step has to come while the main window itself is
    // active.
    auto *form = qobject_cast<TfrmPrimeFactors *>(QApplication::activeWindow());
    // An open popup takes the keyboard ahead of the focus widget, so it is asked for first.
    // Without one, the target is whichever widget has the focus, such as the menu bar after Alt,
    // or the entry.
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    QVERIFY(target);
    if (key == QLatin1String("Alt")) {
        // Press and release are sent separately because the menu bar reacts to Alt being let go
        // with no other key in between. The modifier belongs to the press and is gone on the
        // release.
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt);
    } else if (key.startsWith(QLatin1String("click "))) {
        QVERIFY(form);
        QMenuBar *bar = form->menuBar();
        // "click " is six characters long, so mid(6) turns "click Tarefas" into "Tarefas". It is
        // compared with the whole text of each title, and a name that matches none opens no menu
        // and fails the popup check below.
        for (QAction *title : bar->actions())
            if (title->text() == key.mid(6))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QTRY_VERIFY(QApplication::activePopupWidget());
    } else {
        // The key's name is parsed as a shortcut, so "Down" becomes Qt::Key_Down. Only the first
        // key is used and its modifiers are dropped, which is why Alt has a branch of its own.
        QTest::keyClick(target, QKeySequence(key)[0].key());
    }
}
}

// Each test drives a fresh window through typed keys, the clipboard, actions or a call by name,
// then reads the widgets and the list of requested message boxes. Availability of the commands is
// brought up to date by app().idle(), so tests that depend on it call that after changing the
// entry.
class NumberEntryTest : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that init() can build a window and cleanup() destroy it around each test.
    // The accessors below dereference it and are valid only between those two calls.
    std::unique_ptr<TaskWindow> m_window;
    // The first dereference reaches the TaskWindow, the second uses its own operator to reach the
    // main form.
    TfrmPrimeFactors &w() { return **m_window; }
    const MainWindowUi &ui() { return m_window->ui(); }
    QList<MessageRequest> &boxes() { return m_window->dialogs.boxes; }
    // The cast is unchecked: it relies on the test program having created its application object
    // as a TApplication.
    TApplication &app() { return *static_cast<TApplication *>(qApp); }

private slots:
    void init()
    {
        m_window = std::make_unique<TaskWindow>();
        // Both waits matter: keys and colours depend on the entry having the focus, and it can
        // only get that once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QTRY_VERIFY(ui().edtNumber->hasFocus());
    }
    void cleanup() { m_window.reset(); }

    // Typed characters are judged one at a time, so a refused one drops out and the rest stay:
    // "a1-2+b3.e" leaves 123, and the tenth and eleventh digits of a long number are lost.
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
        QTest::keyClicks(ui().edtNumber, typed);
        QCOMPARE(ui().edtNumber->text(), text);
    }

    // Unlike typing, a paste is judged as a whole: "47a11" leaves nothing, not 4711. White space
    // at the ends is removed first, so "\t42\n" gives 42, while a blank between digits refuses the
    // paste.
    void pasteAcceptsDigitsOnly_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << "4711" << "4711";
        QTest::newRow("digits with a letter") << "47a11" << "";
        QTest::newRow("negative number") << "-5" << "";
        QTest::newRow("ten digits refused, not cut") << "1234567890" << "";
        QTest::newRow("thirteen digits refused, not cut") << "1234567890123" << "";
        QTest::newRow("blanks around") << " 42 " << "42";
        QTest::newRow("tab and line break around") << "\t42\n" << "42";
        QTest::newRow("nine digits within blanks") << "  123456789  " << "123456789";
        QTest::newRow("blank inside") << "4 2" << "";
        QTest::newRow("blanks only") << "  " << "";
    }
    void pasteAcceptsDigitsOnly()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QGuiApplication::clipboard()->setText(clipboard);
        ui().edtNumber->paste();
        QCOMPARE(ui().edtNumber->text(), text);
    }

    void pasteIntoTheEntryFitsWholeOrNotAtAll_data()
    {
        // The entry before, the part selected (start, length; length 0: the cursor alone),
        // what is pasted there, and the entry after.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("at the end, fits") << "1234" << 4 << 0 << "56789" << "123456789";
        QTest::newRow("at the end, one digit too many") << "12345" << 5 << 0 << "67890" << "12345";
        QTest::newRow("in the middle, too many") << "12345678" << 4 << 0 << "00" << "12345678";
        QTest::newRow("at the start, fits") << "789" << 0 << 0 << "123456" << "123456789";
        // Selected digits make room: 9 - 3 + 3 is 9, so "345" gives way to "000". With four zeros
        // in the next row the result would be 10 digits, and the selected text must stay too.
        QTest::newRow("over a selection, fits") << "123456789" << 2 << 3 << "000" << "120006789";
        QTest::newRow("over a selection, too many") << "123456789" << 2 << 3 << "0000" << "123456789";
        QTest::newRow("over everything, too many") << "123456789" << 0 << 9 << "9876543210" << "123456789";
        QTest::newRow("blanks around, in the middle") << "1289" << 2 << 0 << " 34 " << "123489";
        QTest::newRow("blanks around, over a selection") << "123456789" << 3 << 3 << "\t0\n" << "1230789";
        // The blanks do not count, but the two digits left after trimming still bring 8 to 10, one
        // over the limit of nine.
        QTest::newRow("blanks around, too many after trimming") << "12345678" << 8 << 0 << " 90 " << "12345678";
    }
    void pasteIntoTheEntryFitsWholeOrNotAtAll()
    {
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QTest::keyClicks(ui().edtNumber, before);
        QCOMPARE(ui().edtNumber->text(), before);
        ui().edtNumber->setSelection(start, length);
        // Typing leaves the cursor at the end, so rows without a selection must place it
        // themselves to paste at the start or in the middle.
        if (length == 0)
            ui().edtNumber->setCursorPosition(start);
        QGuiApplication::clipboard()->setText(clipboard);
        // From the keyboard, as a user pastes.
        QTest::keySequence(ui().edtNumber, QKeySequence::Paste);
        QCOMPARE(ui().edtNumber->text(), after);
    }

    void enteringClearsTheResults()
    {
        QCOMPARE(ui().edtNumber->color(), kPaleYellow);
        ui().edtNumber->setText(QStringLiteral("12"));
        ui().ActFactorPrimes->trigger();
        // Puts a row in the list so that its clearing can be seen; the factorization supplies the
        // other results.
        ui().ListBox1->add(2);
        QVERIFY(ui().lblFactor->isVisible());
        // Counted after the factorization, so the final comparison shows that entering the field
        // clears the displayed results but keeps the history.
        const int rows = ui().history->rowCount();
        // The entry already has the focus, so it must be left for another control before a click
        // can count as entering it.
        ui().btbClose->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui().edtNumber->color(), QColor(Qt::white));
        QTest::mouseClick(ui().edtNumber, Qt::LeftButton);
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QCOMPARE(ui().edtNumber->color(), kPaleYellow);
        QCOMPARE(ui().edtNumber->text(), QString());
        QCOMPARE(ui().ListBox1->count(), 0);
        QVERIFY(!ui().lblFactor->isVisible());
        QCOMPARE(ui().lblPrimes->text(), QStringLiteral("Números primos:"));
        QCOMPARE(ui().lblTotal->text(), QStringLiteral("Total = 0"));
        QCOMPARE(ui().lblDecompose->text(), QString());
        QCOMPARE(ui().imgPrime->property("picture").toString(), QStringLiteral("numbers"));
        QCOMPARE(ui().history->rowCount(), rows);
    }

    void anotherWindowTakingTheFocusIsNotLeaving()
    {
        ui().edtNumber->setText(QStringLiteral("5"));
        // A message box (any other window) takes the focus and gives it back.
        QWidget other;
        other.show();
        other.activateWindow();
        // Without this wait the colour could be read before the focus had moved, and the check
        // would pass without testing anything.
        QTRY_VERIFY(QApplication::activeWindow() == &other);
        QCOMPARE(ui().edtNumber->color(), kPaleYellow);
        w().activateWindow();
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QCOMPARE(ui().edtNumber->text(), QStringLiteral("5"));
        QCOMPARE(ui().edtNumber->color(), kPaleYellow);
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
        ui().edtNumber->setText(QStringLiteral("12"));
        ui().ActFactorPrimes->trigger();
        QCOMPARE(ui().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
        // The extra digit makes the entry 127 while the result still speaks of 12. Clearing on
        // return would empty both, and a new factorization would change the result, so either
        // would be noticed.
        QTest::keyClicks(ui().edtNumber, QStringLiteral("7"));
        for (const QString &key : std::as_const(keys))
            pressInMenus(key);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        giveActivationBack(w());
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QCOMPARE(ui().edtNumber->text(), QStringLiteral("127"));
        QCOMPARE(ui().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
        QVERIFY(ui().lblFactor->isVisible());
        QCOMPARE(ui().edtNumber->color(), kPaleYellow);
    }

    void commandChosenFromTheKeyboardRunsOnTheNumber()
    {
        QTest::keyClicks(ui().edtNumber, QStringLiteral("12"));
        // The typed number makes the factorization available only at idle time; until then its
        // menu item may still be disabled.
        QVERIFY(app().idle());
        pressInMenus(QStringLiteral("Alt"));
        pressInMenus(QStringLiteral("Right"));
        pressInMenus(QStringLiteral("Down"));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Walks down until the wanted item is active. The limit of ten steps makes a missing item
        // fail the comparison below instead of looping forever.
        for (int i = 0; i < 10 && menu->activeAction() != w().findChild<QAction *>("ActFactorPrimes1"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), w().findChild<QAction *>("ActFactorPrimes1"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(ui().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
        giveActivationBack(w());
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QCOMPARE(ui().edtNumber->text(), QStringLiteral("12"));
    }

    void undoDoesNotBringBackTheNumber()
    {
        QTest::keyClicks(ui().edtNumber, QStringLiteral("17"));
        // Leaving and coming back empties the entry. The undo history must go with the text, or
        // Ctrl+Z would restore 17 beside results that were already cleared.
        ui().btbClose->setFocus(Qt::TabFocusReason);
        ui().edtNumber->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui().edtNumber->text(), QString());
        QVERIFY(!ui().edtNumber->isUndoAvailable());
        QTest::keyClick(ui().edtNumber, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui().edtNumber->text(), QString());
    }

    void preparation_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<int>("number"); // what the tasks are given
        QTest::newRow("leading zeros") << "0007" << "7" << true << 7;
        QTest::newRow("inner zeros kept") << "100" << "100" << true << 100;
        QTest::newRow("nine nines") << "999999999" << "999999999" << true << 999999999;
        QTest::newRow("put there by the program, the largest") << "2147483647" << "2147483647" << true << 2147483647;
        // Stripping the leading zeros leaves nothing of a zero, so the entry ends up empty. A
        // number that is too large keeps its text, as the last row shows.
        QTest::newRow("zero") << "0" << "" << false << 0;
        QTest::newRow("zeros only") << "000000000" << "" << false << 0;
        QTest::newRow("put there by the program, too large") << "2147483648" << "2147483648" << false << 0;
    }
    void preparation()
    {
        QFETCH(QString, entry);
        QFETCH(QString, normalised);
        QFETCH(bool, converts);
        QFETCH(int, number);
        // The entry normally takes nine characters; the wider limit lets the ten-digit rows around
        // the largest int reach the preparation uncut.
        ui().edtNumber->setMaxLength(32);
        ui().edtNumber->setText(entry);
        std::optional<int> prepared;
        // The result starts as the opposite of what is expected: a value where none should come
        // back, none where one should. A call that never wrote its result would therefore fail.
        if (!converts)
            prepared = -1;
        // The method is found by name at run time, so renaming it or changing its return type
        // still compiles but makes this call return false.
        QVERIFY(QMetaObject::invokeMethod(&w(), "PrepareNumberEntry", Q_RETURN_ARG(std::optional<int>, prepared)));
        QCOMPARE(prepared.has_value(), converts);
        QCOMPARE(prepared.value_or(0), number);
        QCOMPARE(ui().edtNumber->text(), normalised);
        if (converts) {
            QVERIFY(boxes().isEmpty());
        } else {
            // Zero and a number that is too large get the same single message, owned by the main
            // window.
            QCOMPARE(boxes().size(), 1);
            QCOMPARE(boxLine(boxes()[0]), QStringLiteral("Atenção | O valor máximo permitido é 2147483647! | error"));
            QCOMPARE(boxes()[0].owner, &w());
        }
    }

    // An empty entry gives no number, like zero, but also no message box. The starting value of -1
    // proves that the call really returned an empty result.
    void emptyEntryIsLeftAlone()
    {
        std::optional<int> prepared = -1;
        QVERIFY(QMetaObject::invokeMethod(&w(), "PrepareNumberEntry", Q_RETURN_ARG(std::optional<int>, prepared)));
        QVERIFY(!prepared);
        QVERIFY(boxes().isEmpty());
    }

    void refusedEntryEndsTheTaskUntouched_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("entry");
        QTest::newRow("primality test of 0") << "ActTestPrime" << "0";
        QTest::newRow("primality test of 000") << "ActTestPrime" << "000";
        QTest::newRow("listing of 0") << "ActLoadPrimes" << "0";
        QTest::newRow("listing of 000") << "ActLoadPrimes" << "000";
        QTest::newRow("factorization of 0") << "ActFactorPrimes" << "0";
        QTest::newRow("factorization of 000") << "ActFactorPrimes" << "000";
    }
    void refusedEntryEndsTheTaskUntouched()
    {
        QFETCH(QString, command);
        QFETCH(QString, entry);
        // Results of an earlier task that a refused entry must leave alone.
        ui().ListBox1->add(2);
        ui().ListBox1->add(3);
        ui().lblTotal->setCaption(QStringLiteral("Total = 2"));
        ui().lblDecompose->setCaption(QStringLiteral("6 = 2 x 3"));
        // Recorded before the entry changes and compared before the next idle call, so a command
        // that the refused task switched off and did not restore would show up here.
        const QString before = availability(w());
        ui().edtNumber->setText(entry);
        // Looked up by object name so that one body serves three commands; a misspelt row stops at
        // the check below.
        auto *action = w().findChild<CommandAction *>(command);
        QVERIFY(action);

        action->trigger();

        // Message 20 only, no second error box.
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxLine(boxes().first()), QStringLiteral("Atenção | O valor máximo permitido é 2147483647! | error"));
        QCOMPARE(boxes().first().owner, &w());
        QCOMPARE(ui().edtNumber->text(), QString());
        QCOMPARE(m_window->historyRows(), 0);
        QCOMPARE(ui().ListBox1->items(), QStringList({"2", "3"}));
        QCOMPARE(ui().lblTotal->text(), QStringLiteral("Total = 2"));
        QCOMPARE(ui().lblDecompose->text(), QStringLiteral("6 = 2 x 3"));
        QCOMPARE(m_window->picture(), QStringLiteral("numbers"));
        QCOMPARE(m_window->progressTexts, QStringList());
        QCOMPARE(availability(w()), before);
        // A refused task must leave no sign of being busy: no wait cursor, a usable entry and no
        // task marked as running.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w().cursor().shape(), Qt::ArrowCursor);
        QVERIFY(ui().edtNumber->isEnabled());
        QVERIFY(!w().isTaskRunning());
        // The emptied entry makes the tasks unavailable at the next idle time.
        QVERIFY(app().idle());
        QVERIFY(!ui().ActTestPrime->isEnabled());
        QVERIFY(!ui().ActLoadPrimes->isEnabled());
        QVERIFY(!ui().ActFactorPrimes->isEnabled());
        QVERIFY(ui().ActRandom->isEnabled());
    }

    void randomNumbers()
    {
        QSet<int> drawn;
        for (int i = 0; i < 2000; ++i) {
            // As the user reaches it: only an empty entry makes the command available.
            ui().edtNumber->clear();
            QVERIFY(app().idle());
            QVERIFY(ui().ActRandom->isEnabled());
            ui().ActRandom->trigger();
            const QString text = ui().edtNumber->text();
            bool ok = false;
            const int value = text.toInt(&ok);
            QVERIFY(ok);
            // The upper bound of 100000000 has nine digits, so even the largest draw fits the
            // entry.
            QVERIFY2(value >= 1 && value <= 100000000, qPrintable(text));
            // Checked on the text because toInt would accept leading zeros and hide them.
            QVERIFY(!text.startsWith(u'0'));
            drawn << value;
        }
        // 2000 draws from 10^8 numbers repeat one about once in fifty runs: a handful of
        // repeats means the numbers are not random.
        QVERIFY2(drawn.size() >= 1995, qPrintable(QString::number(drawn.size())));
        // The command neither moves the focus nor changes the entry's colour.
        QVERIFY(ui().edtNumber->hasFocus());
        QCOMPARE(ui().edtNumber->color(), kPaleYellow);
    }
};

ORVANTA_TEST_MAIN(NumberEntryTest)

#include "tst_numberentry.moc"
