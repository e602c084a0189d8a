// The main window's behaviour: its commands and the buttons and menu items bound to them, the
// menus and keyboard order, the state it starts in, labels naming their controls, idle-time
// availability, the error box, hints, the note and its timer, and the history file written
// by the Close command.
#include "app/application.h"
#include "history/historymodel.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/historygrid.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"

#include "testkit/window/mainwindowfixture.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// An object whose event handler fails, to reach the application's last line of defence.
class FailingObject : public QObject
{
public:
    // Throws for QEvent::User alone and hands other events to QObject, so the object can still be
    // built and destroyed normally. The exception leaves through whatever delivers the event,
    // which is the path errorEscapingAnEventHandlerIsShown needs.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

// The cast is unchecked: it holds only while the program's application object really is a
// TApplication. The tests call idle() through it to run the idle-time update at a chosen moment;
// its result tells whether the update took place.
TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

// The two colours the note alternates between. Maroon is also the one it settles on once the entry
// holds a number.
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);

} // namespace

// QObject has to be the first base because moc requires it. The fixture is a private base, so its
// helpers can be called here without a prefix while its members stay out of the test's public
// interface.
class MainWindowTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and, for a data-driven one, around
    // each row. A row therefore starts with a newly opened window, and nothing typed, listed or
    // disabled by an earlier row reaches it.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // Each row ties a command to the controls bound to it. An empty button means the command is
    // reached by menu only, and an empty hint is a real expectation, not a skipped check. Hints
    // begin with a bar; the text after it is the long hint, which the hints test expects in the
    // status bar without the bar.
    void commands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("hasImage");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menuItem");
        QTest::newRow("ActClose") << "ActClose" << "Fechar" << "|sair do programa" << true << "btbClose" << "ActClose1";
        QTest::newRow("ActTestPrime") << "ActTestPrime" << "Testar se o valor introduzido é um número Primo"
                                      << "|indica se o valor introduzido é, ou não, um número Primo" << false
                                      << "btbTestPrime" << "ActTestPrime1";
        QTest::newRow("ActLoadPrimes") << "ActLoadPrimes" << "Mostrar os números Primos até ao valor introduzido"
                                       << "|mostrar todos os números Primos de 1 até ao valor introduzido" << false
                                       << "btbLoadPrimes" << "ActLoadPrimes1";
        QTest::newRow("ActFactorPrimes") << "ActFactorPrimes" << "Factorização do valor introduzido em números Primos"
                                         << "|mostrar os números Primos que, multiplicados, resultam no valor introduzido"
                                         << false << "btbFactorPrimes" << "ActFactorPrimes1";
        QTest::newRow("ActPortuguese") << "ActPortuguese" << "Português" << "|mudar para o idioma português" << true << "" << "ActPortuguese1";
        QTest::newRow("ActEnglish") << "ActEnglish" << "English" << "|change to english language" << true << "" << "ActEnglish1";
        QTest::newRow("ActFrench") << "ActFrench" << "Français" << "|passer à la langue française" << true << "" << "ActFrench1";
        QTest::newRow("ActSpanish") << "ActSpanish" << "Español" << "|cambiar a la lengua española" << true << "" << "ActSpanish1";
        QTest::newRow("ActCalculator") << "ActCalculator" << "Calculadora" << "|mostrar a calculadora do Windows©" << true
                                       << "btbCalculator" << "ActCalculator1";
        QTest::newRow("ActRandom") << "ActRandom" << "Gerar um número aleatório pelo computador"
                                   << "|permitir que o computador escolha um número de forma aleatória" << true
                                   << "btbRandom" << "ActRandom1";
        QTest::newRow("ActBreak") << "ActBreak" << "Parar a execução" << "|interrompe a pesquisa de números Primos" << true
                                  << "btbBreak" << "ActBreak1";
        QTest::newRow("ActAbout") << "ActAbout" << "Acerca..." << "|informação sobre o programa" << true << "" << "ActAbout1";
        // This menu item's name is not the command's name with a 1 added, as it is in the other
        // rows, which is why the item is a column of its own and not worked out from the command.
        QTest::newRow("ActUpdates") << "ActUpdates" << "Actualizações ..." << "" << true << "" << "Actualizacoes1";
    }
    void commands()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, hasImage);
        QFETCH(QString, button);
        QFETCH(QString, menuItem);
        // findChild searches by type and object name together, so renaming an object or changing
        // its class gives null here. QVERIFY then leaves the function before the pointer is used.
        auto *action = w().findChild<CommandAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->caption(), caption);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->hint(), hint);
        // Checks both directions: a command marked without an image must have a null icon, not
        // merely an unnoticed one. The pixmaps are asked for only when there is an image, since a
        // null icon has none to give.
        QCOMPARE(!action->icon().isNull(), hasImage);
        if (hasImage) {
            QVERIFY(!action->icon().pixmap(16, 16, QIcon::Normal).isNull());
            QVERIFY(!action->icon().pixmap(16, 16, QIcon::Disabled).isNull());
        }
        auto *item = w().findChild<CommandMenuItem *>(menuItem);
        QVERIFY(item);
        // Compares the pointers, so the item must be bound to this very command; equal captions
        // alone would not show that.
        QCOMPARE(item->command(), action);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->hint(), hint);
        QCOMPARE(hintOf(item), hint);
        if (!button.isEmpty()) {
            auto *b = w().findChild<ImageButton *>(button);
            QVERIFY(b);
            QCOMPARE(b->command(), action);
            QCOMPARE(b->text(), caption);
            QCOMPARE(b->hint(), hint);
            QCOMPARE(hintOf(b), hint);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            // Screen readers read a button by its caption.
            QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), caption);
        }
    }

    // Follows the binding one way, from command to controls, then shows that a control's own
    // change does not travel back. The clicks afterwards rely on the command still being disabled
    // from the first part, so the order of the steps matters.
    void boundControlsFollowTheirCommand()
    {
        // Caption, hint and availability pass from the command to its button and menu item...
        ui().ActBreak->setCaption(QStringLiteral("Stop"));
        ui().ActBreak->setHint(QStringLiteral("|stop it"));
        ui().ActBreak->setEnabled(false);
        QCOMPARE(ui().btbBreak->text(), QStringLiteral("Stop"));
        QCOMPARE(ui().ActBreak1->text(), QStringLiteral("Stop"));
        QCOMPARE(hintOf(ui().btbBreak), QStringLiteral("|stop it"));
        QCOMPARE(hintOf(ui().ActBreak1), QStringLiteral("|stop it"));
        QVERIFY(!ui().btbBreak->isEnabled());
        QVERIFY(!ui().ActBreak1->isEnabled());
        // ...but their own texts stay their own.
        ui().btbBreak->setCaption(QStringLiteral("Halt"));
        setHint(ui().ActBreak1, QStringLiteral("|halt it"));
        QCOMPARE(ui().ActBreak->caption(), QStringLiteral("Stop"));
        // The button now says Halt, yet the menu item still says Stop: a change made on one bound
        // control reaches neither the command nor the command's other controls.
        QCOMPARE(ui().ActBreak1->text(), QStringLiteral("Stop"));
        QCOMPARE(ui().ActBreak->hint(), QStringLiteral("|stop it"));
        QCOMPARE(hintOf(ui().btbBreak), QStringLiteral("|stop it"));

        // Stop clears what a listing leaves behind; that shows whether the command ran.
        auto leaveListingTraces = [this] {
            ui().ListBox1->add(2);
            ui().JvProgressBar1->setValue(7);
            ui().lblProgress->setCaption(percentText(23));
        };
        // These traces serve two clicks. The first, on the disabled button, must leave the one
        // listed number in place; the second, after enabling, must clear it.
        leaveListingTraces();
        QTest::mouseClick(ui().btbBreak, Qt::LeftButton);
        QCOMPARE(ui().ListBox1->count(), 1); // a disabled command's button does nothing

        ui().ActBreak->setEnabled(true);
        QTest::mouseClick(ui().btbBreak, Qt::LeftButton);
        QCOMPARE(ui().ListBox1->count(), 0);
        QCOMPARE(ui().JvProgressBar1->value(), 0);
        QCOMPARE(ui().lblProgress->text(), QStringLiteral("Barra de Progresso:"));
        // Stop puts the cursors back; the splitters keep their resize cursors.
        QCOMPARE(ui().Splitter1->cursor().shape(), Qt::SplitHCursor);
        QCOMPARE(ui().Splitter3->cursor().shape(), Qt::SizeVerCursor);

        // The button click has already cleared everything, so the traces are laid again. Without
        // them the checks after the menu item's trigger would pass even if it did nothing.
        leaveListingTraces();
        ui().ActBreak1->trigger();
        QCOMPARE(ui().ListBox1->count(), 0);
        QCOMPARE(ui().JvProgressBar1->value(), 0);
        QCOMPARE(ui().lblProgress->text(), QStringLiteral("Barra de Progresso:"));
        // Stop with no listing running only tidies up; it does not report an interruption in a
        // box.
        QVERIFY(boxes().isEmpty());
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items"); // "-" for a separator
        QTest::newRow("Ficheiro1") << "Ficheiro1" << "Ficheiro" << QStringList{"ActCalculator1", "-", "ActClose1"};
        QTest::newRow("Tarefas1") << "Tarefas1" << "Tarefas"
                                  << QStringList{"ActRandom1", "-", "ActTestPrime1", "-", "ActLoadPrimes1", "-",
                                                 "ActFactorPrimes1", "-", "ActBreak1"};
        QTest::newRow("Idioma1") << "Idioma1" << "Idioma"
                                 << QStringList{"ActEnglish1", "-", "ActSpanish1", "-", "ActFrench1", "-", "ActPortuguese1"};
        QTest::newRow("Ajuda1") << "Ajuda1" << "Ajuda" << QStringList{"Actualizacoes1", "-", "ActAbout1"};
    }
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        auto *m = w().findChild<QMenu *>(menu);
        QVERIFY(m);
        QCOMPARE(m->title(), title);
        QStringList actual;
        // Actions are compared by object name, not by caption, so the expected lists do not depend
        // on the language shown. Separators are written as a dash, which makes a missing or
        // doubled one show up as a difference.
        for (QAction *a : m->actions())
            actual << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(actual, items);
    }

    void menuOrder()
    {
        QStringList titles;
        for (QAction *a : w().menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"Ficheiro", "Tarefas", "Idioma", "Ajuda"}));
    }

    // Both orders end on the control they began with, which shows that Tab goes full circle. Tab
    // passes over disabled controls: with an empty entry btbRandom is a stop and the three task
    // buttons are not, and with a number typed it is the other way round.
    void keyboardOrder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("empty entry") << ""
                                     << QStringList{"edtNumber", "btbBreak", "btbRandom", "JvStringGrid1", "ListBox1", "btbClose", "edtNumber"};
        QTest::newRow("number typed") << "7"
                                      << QStringList{"edtNumber", "btbBreak", "btbTestPrime", "btbLoadPrimes", "btbFactorPrimes",
                                                     "JvStringGrid1", "ListBox1", "btbClose", "edtNumber"};
    }
    void keyboardOrder()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, order);
        // Focus arrives through window system events after the window is shown, so it is waited
        // for. Keys typed or a focus widget read before that could miss the entry.
        QTRY_VERIFY(ui().edtNumber->hasFocus());
        QTest::keyClicks(ui().edtNumber, entry);
        // Brings the buttons' availability in line with the typed text. Without it, Tab would walk
        // the controls as they stood before the typing.
        QVERIFY(app().idle());
        QStringList visited{QApplication::focusWidget()->objectName()};
        // The starting control is already in the list, so one Tab fewer is sent than there are
        // names: the empty entry's seven names take six Tabs. Each key goes to the control focused
        // at that moment, as a real key press would.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
    }


    void startsWithEmptyEntryAndRestingPicture()
    {
        QCOMPARE(ui().edtNumber->text(), QString());
        QCOMPARE(ui().imgPrime->property("picture").toString(), QStringLiteral("numbers"));
        QVERIFY(!ui().imgPrime->pixmap().isNull());
        QCOMPARE(ui().lblTotal->text(), QStringLiteral("Total = 0"));
        QCOMPARE(ui().lblPrimes->text(), QStringLiteral("Números primos:"));
        QVERIFY(!ui().lblFactor->isVisible());
        // The arguments are column, then row, both counted from zero: column 3 of row 0 is the
        // heading of the fourth column, the last one in the history file's heading line.
        QCOMPARE(ui().history->cellText(3, 0), QStringLiteral("Factorização"));
        QCOMPARE(ui().JvStringGrid1->columnWidth(3), 300);
    }

    void labelsNameTheirControls_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("control");
        QTest::newRow("entry") << "lblValor" << "edtNumber";
        QTest::newRow("prime list") << "lblPrimes" << "ListBox1";
        QTest::newRow("history table") << "lblHistoric" << "JvStringGrid1";
    }
    void labelsNameTheirControls()
    {
        QFETCH(QString, label);
        QFETCH(QString, control);
        auto *l = w().findChild<CaptionLabel *>(label);
        auto *c = w().findChild<QWidget *>(control);
        QVERIFY(l && c);
        // The buddy link is what ties the label to its control. The name is then checked twice, as
        // the widget's property and through the accessibility interface, because a screen reader
        // asks the latter.
        QCOMPARE(l->buddy(), c);
        QVERIFY(!l->text().isEmpty());
        QCOMPARE(c->accessibleName(), l->text());
        QCOMPARE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name), l->text());
        // A new caption (another language, say) renames the control with it.
        l->setCaption(QStringLiteral("Outro nome:"));
        QCOMPARE(c->accessibleName(), QStringLiteral("Outro nome:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name), QStringLiteral("Outro nome:"));
    }

    void availability_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("tasks");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a digit") << "5" << true;
        // Availability depends on whether anything is typed, not on its value: 000 enables the
        // tasks although it amounts to zero.
        QTest::newRow("zeros only") << "000" << true;
    }
    void availability()
    {
        QFETCH(QString, entry);
        QFETCH(bool, tasks);
        ui().edtNumber->setText(entry);
        QVERIFY(app().idle());
        QCOMPARE(ui().ActTestPrime->isEnabled(), tasks);
        QCOMPARE(ui().ActLoadPrimes->isEnabled(), tasks);
        QCOMPARE(ui().ActFactorPrimes->isEnabled(), tasks);
        // The random command is the opposite of the tasks: it is offered only while the entry is
        // empty.
        QCOMPARE(ui().ActRandom->isEnabled(), !tasks);
        QCOMPARE(ui().btbTestPrime->isEnabled(), tasks);
        QCOMPARE(ui().ActTestPrime1->isEnabled(), tasks);
    }

    void availabilityFollowsAtIdleTime()
    {
        // No direct call: the event loop running dry is what updates the commands.
        auto runLoopUntilIdle = [] {
            // The timer ends the loop after 50 ms. Until then the loop has nothing left to do once
            // pending events are handled, and that idle moment triggers the update. The timer is
            // tied to the loop object, so it cannot fire after the loop is gone.
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        };
        runLoopUntilIdle();
        QVERIFY(!ui().ActFactorPrimes->isEnabled());
        QVERIFY(ui().ActRandom->isEnabled());
        ui().edtNumber->setText(QStringLiteral("12"));
        runLoopUntilIdle();
        QVERIFY(ui().ActFactorPrimes->isEnabled());
        QVERIFY(!ui().ActRandom->isEnabled());
    }

    // Three conditions hold back the idle update: a modal window, a hidden main window and a
    // disabled one. Each is undone before the next is tried, so every refusal has a single cause.
    // The text typed under the modal window takes effect only at the last idle call, when the test
    // command becomes available.
    void noIdleUpdatesWhileModalOrHidden()
    {
        QVERIFY(app().idle());
        // The dialog lives on the stack although the main window is its parent. It is destroyed
        // when the test returns, before cleanup closes the window, so the parent never deletes it.
        QDialog modal(&w());
        modal.setModal(true);
        modal.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
        ui().edtNumber->setText(QStringLiteral("12"));
        QVERIFY(!app().idle());
        QVERIFY(!ui().ActTestPrime->isEnabled());
        modal.close();
        w().hide();
        QVERIFY(!app().idle());
        w().show();
        w().setEnabled(false);
        QVERIFY(!app().idle());
        w().setEnabled(true);
        QVERIFY(app().idle());
        QVERIFY(ui().ActTestPrime->isEnabled());
    }

    void noIdleUpdatesWhileATaskPumpsEvents()
    {
        ui().edtNumber->setText(QStringLiteral("5"));
        QVERIFY(app().idle()); // also makes the listing available
        QList<bool> ran;
        // The hook runs inside the listing, before each number is tested. With 5 entered, the
        // numbers 1 to 5 are asked once each, hence the five refusals expected below.
        fake::beforeIsPrime = [&](int32_t) { ran << app().idle(); };
        ui().ActLoadPrimes->trigger();
        // The hook holds a reference to the local list of results, so it is removed before that
        // list goes out of scope.
        fake::beforeIsPrime = nullptr;
        QCOMPARE(ran, QList<bool>(5, false));
        QVERIFY(!w().isTaskRunning());
        QVERIFY(app().idle());
    }

    void errorEscapingAnEventHandlerIsShown()
    {
        FailingObject failing;
        QEvent event(QEvent::User);
        // sendEvent calls the handler directly and returns when it is done, so the box has already
        // been recorded on the next line. An exception that got past the application would end
        // this test here.
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("handler failed"));
        QCOMPARE(boxes()[0].title, QStringLiteral("Orvanta"));
        QCOMPARE(boxes()[0].icon, QMessageBox::Critical);
        // The program goes on: the window still answers its commands.
        QVERIFY(w().isVisible());
        ui().edtNumber->setText(QStringLiteral("17"));
        ui().ActTestPrime->trigger();
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(boxes()[1].text, QStringLiteral("O número \"17\" é PRIMO!"));
    }

    void hints()
    {
        // The hint follows the moves the window system reports for the pointer.
        const auto pointAt = [](QWidget *widget) {
            // Moving the pointer only asks the window system for it. The events it reports must be
            // processed before idle() can work out the hint for the control now under the pointer.
            QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
            QCoreApplication::processEvents();
            return app().idle();
        };
        QVERIFY(app().idle());
        QVERIFY(pointAt(ui().btbRandom));
        QCOMPARE(ui().StatusBar1->hint(), QStringLiteral("permitir que o computador escolha um número de forma aleatória"));
        QCOMPARE(w().applicationHint(), ui().StatusBar1->hint());
        QVERIFY(pointAt(ui().edtNumber));
        QCOMPARE(w().applicationHint(), QStringLiteral("caixa para escrever o valor pretendido"));
        QCOMPARE(ui().StatusBar1->hint(), w().applicationHint());
        QVERIFY(pointAt(ui().ListBox1));
        // ListBox1 has no hint to show, so the hint of the entry visited before it must disappear
        // and not linger.
        QCOMPARE(ui().StatusBar1->hint(), QString());
        // A highlighted menu item shows its own long hint.
        emit ui().Tarefas1->hovered(ui().ActBreak1);
        QCOMPARE(w().applicationHint(), QStringLiteral("interrompe a pesquisa de números Primos"));
        QCOMPARE(ui().StatusBar1->hint(), w().applicationHint());
    }

    // Each row gives the colour before one tick and the colour after it. While the entry is empty
    // the tick swaps the two colours; with a number in it the tick always ends on maroon, so a
    // note caught on green returns to rest.
    void noteBlinksWhileTheEntryIsEmpty_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QColor>("before");
        QTest::addColumn<QColor>("after");
        QTest::newRow("empty, maroon turns green") << "" << kMaroon << kGreen;
        QTest::newRow("empty, green turns maroon") << "" << kGreen << kMaroon;
        QTest::newRow("a number, maroon stays") << "3" << kMaroon << kMaroon;
        QTest::newRow("a number, green turns maroon") << "3" << kGreen << kMaroon;
    }
    void noteBlinksWhileTheEntryIsEmpty()
    {
        QFETCH(QString, entry);
        QFETCH(QColor, before);
        QFETCH(QColor, after);
        ui().Timer1->stop(); // only the calls below tick
        ui().edtNumber->setText(entry);
        ui().lblNote->setFontColor(before);
        // The slot is found by its name at run time, and the call returns false if there is none,
        // so renaming it fails the test. It runs at once, being in the same thread, and the colour
        // can be read on the next line.
        QVERIFY(QMetaObject::invokeMethod(&w(), "Timer1Timer"));
        QCOMPARE(ui().lblNote->fontColor(), after);
    }

    void noteIsDrivenByItsTimer()
    {
        QVERIFY(ui().Timer1->isActive());
        QCOMPARE(ui().Timer1->interval(), 1000);
        // Faster ticks, so that the test need not wait seconds for two of them; still slower
        // than the polling below, so that no tick goes unseen.
        ui().Timer1->start(100);
        // The entry is empty in a new window, so the note blinks. Whichever colour is showing now,
        // it has to change and then come back, which takes two ticks and rules out a single
        // change.
        const QColor first = ui().lblNote->fontColor();
        QTRY_VERIFY(ui().lblNote->fontColor() != first);
        QTRY_COMPARE(ui().lblNote->fontColor(), first);
    }

    void closeCommandWritesTheHistoryFile()
    {
        const QString path = m_dir->filePath("Historical.txt");
        ui().edtNumber->setText(QStringLiteral("17"));
        ui().ActTestPrime->trigger();
        ui().edtNumber->setText(QStringLiteral("12"));
        ui().ActFactorPrimes->trigger();
        ui().ActClose->trigger();
        QVERIFY(!w().isVisible());
        QFile file(path);
        // Opened without text mode, so the line ends arrive as written and the pattern can insist
        // on a carriage return and line feed.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the UTF-8 byte order mark checked above; left in, the mark
        // would stand before the 3 and the anchored pattern would fail.
        const QString text = QString::fromUtf8(bytes.mid(3));
        // The line count includes the heading: heading, 17 and 12 make 3. Fields containing spaces
        // are quoted, as in "2 x 2 x 3" for 12, while Primo? is not. The row for 17 ends in a
        // comma because its factor column is empty. Only the elapsed times vary, so they are
        // matched by digit pattern.
        const QRegularExpression expected(QStringLiteral(
            "^3 linhas\r\n4 colunas\r\nValor,Acção,\"Tempo \\(hh:mm:ss.ms\\)\",Factorização\r\n"
            "17,Primo\\?,\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d,\r\n"
            "12,Factorização,\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d,\"2 x 2 x 3\"\r\n$"));
        QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
    }

    void failedHistoryWriteKeepsTheWindowOpen()
    {
        // A directory standing where the file should go cannot be replaced by it.
        QVERIFY(QDir(m_dir->path()).mkpath("Historical.txt/inside"));
        // The write fails, so Close reports it in one box and leaves the window visible, where the
        // history is still at hand.
        ui().ActClose->trigger();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].title, QStringLiteral("Orvanta"));
        QVERIFY(w().isVisible());
    }
};

ORVANTA_TEST_MAIN(MainWindowTest)

#include "tst_mainwindow.moc"
