// The main window: its controls, commands, menu and status bar, idle-time
// availability, the error box, hints, the clock and note, and the history file
// written by the Close command.
#include "ui/actions.h"
#include "app/application.h"
#include "testkit/fakeengine.h"
#include "history/historygrid.h"
#include "history/historyrows.h"
#include "ui/mainwindow.h"
#include "testkit/recordingdialogs.h"
#include "suites.h"
#include "ui/listbox/tlistbox.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// An object whose event handler fails, to reach the application's last line of defence.
class FailingObject : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<TfrmPrimeFactors> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_calculatorStarts = 0;
    TfrmPrimeFactors &w() { return *m_window; }

private slots:
    void init()
    {
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<TfrmPrimeFactors>(fake::reference());
        app().setMainForm(m_window.get());
        m_calculatorStarts = 0;
        w().setCalculatorLauncher([this] { ++m_calculatorStarts; });
        w().setHistoryFileName(m_dir->filePath("Historical.txt"));
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
    }
    void cleanup()
    {
        app().setMainForm(nullptr);
        m_window.reset();
        m_dialogs.reset();
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");  // fixed width, -1 when free
        QTest::addColumn<int>("height"); // fixed height, -1 when free
        QTest::newRow("pnlSeparator") << "pnlSeparator" << -1 << 7;
        QTest::newRow("pnlTopLabels") << "pnlTopLabels" << -1 << 30;
        QTest::newRow("lblNote") << "lblNote" << -1 << 26;
        QTest::newRow("pnlAllLeft") << "pnlAllLeft" << 5 << -1;
        QTest::newRow("GroupBox1") << "GroupBox1" << 328 << -1;
        QTest::newRow("lblValor") << "lblValor" << -1 << 13;
        QTest::newRow("pnl10") << "pnl10" << -1 << 5;
        QTest::newRow("edtNumber") << "edtNumber" << -1 << 22;
        QTest::newRow("pnl3") << "pnl3" << -1 << 22;
        QTest::newRow("btbRandom") << "btbRandom" << -1 << 25;
        QTest::newRow("pnl4") << "pnl4" << -1 << 22;
        QTest::newRow("btbTestPrime") << "btbTestPrime" << -1 << 25;
        QTest::newRow("pnl5") << "pnl5" << -1 << 22;
        QTest::newRow("btbLoadPrimes") << "btbLoadPrimes" << -1 << 25;
        QTest::newRow("pnl6") << "pnl6" << -1 << 22;
        QTest::newRow("btbFactorPrimes") << "btbFactorPrimes" << -1 << 25;
        QTest::newRow("pnl7") << "pnl7" << -1 << 22;
        QTest::newRow("lblProgress") << "lblProgress" << -1 << 13;
        QTest::newRow("pnl8") << "pnl8" << -1 << 5;
        QTest::newRow("JvProgressBar1") << "JvProgressBar1" << -1 << 17;
        QTest::newRow("pnl14") << "pnl14" << -1 << 22;
        QTest::newRow("btbBreak") << "btbBreak" << -1 << 25;
        QTest::newRow("Splitter1") << "Splitter1" << 4 << -1;
        QTest::newRow("pnlRight") << "pnlRight" << 283 << -1;
        QTest::newRow("lblPrimes") << "lblPrimes" << -1 << 13;
        QTest::newRow("lblTotal") << "lblTotal" << -1 << 13;
        QTest::newRow("pnl9") << "pnl9" << -1 << 7;
        QTest::newRow("pnl12") << "pnl12" << -1 << 49;
        QTest::newRow("lblFactor") << "lblFactor" << -1 << 13;
        QTest::newRow("pnl15") << "pnl15" << -1 << 5;
        QTest::newRow("lblDecompose") << "lblDecompose" << -1 << -1;
        QTest::newRow("ListBox1") << "ListBox1" << 122 << -1;
        QTest::newRow("Splitter2") << "Splitter2" << 4 << -1;
        QTest::newRow("pnlAllRight") << "pnlAllRight" << 5 << -1;
        QTest::newRow("pnl11") << "pnl11" << -1 << -1;
        QTest::newRow("imgPrime") << "imgPrime" << -1 << 160;
        QTest::newRow("btbClose") << "btbClose" << -1 << 25;
        QTest::newRow("pnl13") << "pnl13" << -1 << 24;
        QTest::newRow("btbCalculator") << "btbCalculator" << -1 << 25;
        QTest::newRow("Splitter3") << "Splitter3" << -1 << -1;
        QTest::newRow("pnlBottom") << "pnlBottom" << -1 << -1;
        QTest::newRow("lblHistoric") << "lblHistoric" << -1 << 13;
        QTest::newRow("JvStringGrid1") << "JvStringGrid1" << -1 << -1;
        QTest::newRow("StatusBar1") << "StatusBar1" << -1 << 19;
        QTest::newRow("JvClock1") << "JvClock1" << -1 << -1;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        auto *control = w().findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        if (width >= 0) {
            QCOMPARE(control->minimumWidth(), width);
            QCOMPARE(control->maximumWidth(), width);
            QCOMPARE(control->width(), width);
        }
        if (height >= 0) {
            QCOMPARE(control->minimumHeight(), height);
            QCOMPARE(control->maximumHeight(), height);
        }
    }

    void layoutFollowsTheWindowWidth()
    {
        const int gridWidth = w().JvStringGrid1->width();
        const int rightEdgeGap = w().width() - w().pnlRight->mapTo(&w(), QPoint(w().pnlRight->width(), 0)).x();
        w().resize(w().width() + 200, w().height());
        QTRY_COMPARE(w().JvStringGrid1->width(), gridWidth + 200);
        QCOMPARE(w().GroupBox1->mapTo(&w(), QPoint(0, 0)).x(), 5);
        QCOMPARE(w().width() - w().pnlRight->mapTo(&w(), QPoint(w().pnlRight->width(), 0)).x(), rightEdgeGap);
        QCOMPARE(w().GroupBox1->width(), 328);
        QCOMPARE(w().pnlRight->width(), 283);
    }

    void smallestWindowShowsEveryControlWhole()
    {
        w().resize(1, 1);
        QVERIFY(!w().minimumSize().isEmpty());
        QTRY_COMPARE(w().size(), w().minimumSize());
        // The controls that show something, each of which must be whole and apart from the others.
        const QStringList names{"lblNote", "lblValor", "edtNumber", "btbRandom", "btbTestPrime", "btbLoadPrimes",
                                "btbFactorPrimes", "lblProgress", "JvProgressBar1", "btbBreak", "lblPrimes", "lblTotal",
                                "ListBox1", "imgPrime", "btbCalculator", "btbClose", "lblFactor", "lblDecompose",
                                "lblHistoric", "JvStringGrid1", "StatusBar1Panel0", "JvClock1"};
        QList<QRect> placed;
        QStringList placedNames;
        for (const QString &name : names) {
            auto *control = w().findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            if (!control->isVisible())
                continue; // lblFactor until a factorization
            const QRect rect(control->mapTo(&w(), QPoint(0, 0)), control->size());
            QVERIFY2(w().rect().contains(rect), qPrintable(name));
            // The picture is scaled to its place; everything else needs its minimum.
            if (name != "imgPrime")
                QVERIFY2(control->width() >= control->minimumSizeHint().width()
                             && control->height() >= control->minimumSizeHint().height(),
                         qPrintable(name));
            // Whole within every parent up to the window, so nothing is clipped away.
            for (QWidget *p = control->parentWidget(); p && p != &w(); p = p->parentWidget())
                QVERIFY2(QRect(p->mapTo(&w(), QPoint(0, 0)), p->size()).contains(rect), qPrintable(name + " in " + p->objectName()));
            for (qsizetype i = 0; i < placed.size(); ++i)
                QVERIFY2(!placed[i].intersects(rect), qPrintable(name + " overlaps " + placedNames[i]));
            placed << rect;
            placedNames << name;
        }
        const QString clock = w().JvClock1->text();
        QVERIFY(w().JvClock1->width() >= w().JvClock1->fontMetrics().horizontalAdvance(clock));
        // The splitter still stops the history area at its own minimum.
        QCOMPARE(w().pnlBottom->height(), 105);
    }

    void windowForcedBelowItsMinimumCutsTheForm()
    {
        // What a window system that ignores the minimum does: the form keeps its layout and
        // the window's edge cuts it; the clock stays in the status bar.
        w().setMinimumSize(0, 0);
        w().resize(300, 250);
        QTRY_COMPARE(w().size(), QSize(300, 250));
        QVERIFY(!w().btbRandom->geometry().intersects(w().edtNumber->geometry()));
        QCOMPARE(w().GroupBox1->width(), 328);
        QVERIFY(w().JvClock1->isVisible());
        QTRY_VERIFY(w().StatusBar1->rect().contains(w().JvClock1->geometry()));
    }

    void historySplitterMovesTheBorder()
    {
        QWidget *handle = w().Splitter3;
        const int bottom = w().pnlBottom->height();
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, -40));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, -40));
        QTRY_COMPARE(w().pnlBottom->height(), bottom + 40);
        // Dragging far down stops at the history area's minimum height.
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, 1000));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 1000));
        QTRY_COMPARE(w().pnlBottom->height(), 105);
    }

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
        auto *action = w().findChild<TAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->caption(), caption);
        QCOMPARE(action->hint(), hint);
        QCOMPARE(!action->icon().isNull(), hasImage);
        if (hasImage) {
            QVERIFY(!action->icon().pixmap(16, 16, QIcon::Normal).isNull());
            QVERIFY(!action->icon().pixmap(16, 16, QIcon::Disabled).isNull());
        }
        auto *item = w().findChild<TMenuItem *>(menuItem);
        QVERIFY(item);
        QCOMPARE(item->command(), action);
        QCOMPARE(item->text(), caption);
        QCOMPARE(hintOf(item), hint);
        if (!button.isEmpty()) {
            auto *b = w().findChild<TBitBtn *>(button);
            QVERIFY(b);
            QCOMPARE(b->text(), caption);
            QCOMPARE(hintOf(b), hint);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            // Screen readers read a button by its caption.
            QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), caption);
        }
    }

    void boundControlsFollowTheirCommand()
    {
        // Caption, hint and availability pass from the command to its button and menu item...
        w().ActBreak->setCaption(QStringLiteral("Stop"));
        w().ActBreak->setHint(QStringLiteral("|stop it"));
        w().ActBreak->setEnabled(false);
        QCOMPARE(w().btbBreak->text(), QStringLiteral("Stop"));
        QCOMPARE(w().ActBreak1->text(), QStringLiteral("Stop"));
        QCOMPARE(hintOf(w().btbBreak), QStringLiteral("|stop it"));
        QVERIFY(!w().btbBreak->isEnabled());
        QVERIFY(!w().ActBreak1->isEnabled());
        // ...but their own texts stay their own, and a click runs the command.
        w().btbBreak->setCaption(QStringLiteral("Halt"));
        QCOMPARE(w().ActBreak->caption(), QStringLiteral("Stop"));
        QCOMPARE(w().ActBreak1->text(), QStringLiteral("Stop"));
        w().ActBreak->setEnabled(true);
        w().ActLoadPrimes->Tag = 0;
        QTest::mouseClick(w().btbBreak, Qt::LeftButton);
        QCOMPARE(w().ActLoadPrimes->Tag, 1);
        // Stop puts the cursors back; the splitters keep their resize cursors.
        QCOMPARE(w().Splitter1->cursor().shape(), Qt::SplitHCursor);
        QCOMPARE(w().Splitter3->cursor().shape(), Qt::SizeVerCursor);
        w().ActLoadPrimes->Tag = 0;
        w().ActBreak1->trigger();
        QCOMPARE(w().ActLoadPrimes->Tag, 1);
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
        QTRY_VERIFY(w().edtNumber->hasFocus());
        QTest::keyClicks(w().edtNumber, entry);
        QVERIFY(app().idle());
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
    }

    void statusBar()
    {
        QCOMPARE(w().StatusBar1->findChild<QWidget *>("StatusBar1Panel0")->width(), 500);
        QWidget *clockPanel = w().StatusBar1->findChild<QWidget *>("StatusBar1Panel1");
        QCOMPARE(clockPanel->width(), 50);
        // The window's creation moved the clock over panel 1.
        QCOMPARE(w().JvClock1->parentWidget(), w().StatusBar1);
        QTRY_COMPARE(w().JvClock1->geometry(), clockPanel->geometry());
        QVERIFY(QRegularExpression("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$").match(w().JvClock1->text()).hasMatch());
        QCOMPARE(w().JvClock1->palette().color(QPalette::Window), QColor(255, 251, 240));
    }

    void startsWithEmptyEntryAndRestingPicture()
    {
        QCOMPARE(w().imgPrime->property("picture").toString(), QStringLiteral("numbers"));
        QVERIFY(!w().imgPrime->pixmap().isNull());
        QCOMPARE(w().lblTotal->text(), QStringLiteral("Total = 0"));
        QCOMPARE(w().lblPrimes->text(), QStringLiteral("Números primos:"));
        QVERIFY(!w().lblFactor->isVisible());
        QCOMPARE(w().JvStringGrid1->cellText(3, 0), QStringLiteral("Factorização"));
        QCOMPARE(w().JvStringGrid1->columnWidth(3), 300);
        QCOMPARE(w().edtNumber->accessibleName(), w().lblValor->text());
    }

    void availability_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("tasks");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a digit") << "5" << true;
        QTest::newRow("zeros only") << "000" << true;
    }
    void availability()
    {
        QFETCH(QString, entry);
        QFETCH(bool, tasks);
        w().edtNumber->setText(entry);
        QVERIFY(app().idle());
        QCOMPARE(w().ActTestPrime->isEnabled(), tasks);
        QCOMPARE(w().ActLoadPrimes->isEnabled(), tasks);
        QCOMPARE(w().ActFactorPrimes->isEnabled(), tasks);
        QCOMPARE(w().ActRandom->isEnabled(), !tasks);
        QCOMPARE(w().btbTestPrime->isEnabled(), tasks);
        QCOMPARE(w().ActTestPrime1->isEnabled(), tasks);
    }

    void availabilityFollowsAtIdleTime()
    {
        // No direct call: the event loop running dry is what updates the commands.
        auto runLoopUntilIdle = [] {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        };
        runLoopUntilIdle();
        QVERIFY(!w().ActFactorPrimes->isEnabled());
        QVERIFY(w().ActRandom->isEnabled());
        w().edtNumber->setText(QStringLiteral("12"));
        runLoopUntilIdle();
        QVERIFY(w().ActFactorPrimes->isEnabled());
        QVERIFY(!w().ActRandom->isEnabled());
    }

    void noIdleUpdatesWhileModalOrHidden()
    {
        QVERIFY(app().idle());
        QDialog modal(&w());
        modal.setModal(true);
        modal.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
        w().edtNumber->setText(QStringLiteral("12"));
        QVERIFY(!app().idle());
        QVERIFY(!w().ActTestPrime->isEnabled());
        modal.close();
        w().hide();
        QVERIFY(!app().idle());
        w().show();
        w().setEnabled(false);
        QVERIFY(!app().idle());
        w().setEnabled(true);
        QVERIFY(app().idle());
        QVERIFY(w().ActTestPrime->isEnabled());
    }

    void noIdleUpdatesWhileATaskPumpsEvents()
    {
        TfrmPrimeFactors window({&fake::hookedIsPrime, &fake::referenceFindFactors});
        app().setMainForm(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<bool> ran;
        fake::beforeIsPrime = [&](int32_t) { ran << app().idle(); };
        auto unhook = qScopeGuard([] { fake::beforeIsPrime = nullptr; });
        window.edtNumber->setText(QStringLiteral("5"));
        window.ActLoadPrimes->trigger();
        QCOMPARE(ran, QList<bool>(5, false));
        app().setMainForm(m_window.get());
    }

    void calculatorFollowsTheDecomposition()
    {
        QVERIFY(app().idle());
        QVERIFY(!w().ActCalculator->isEnabled());
        w().lblDecompose->setCaption(QStringLiteral("12 = 2 x 2 x 3"));
        QVERIFY(app().idle());
        QVERIFY(w().ActCalculator->isEnabled());
        w().ActCalculator->trigger();
        QCOMPARE(m_calculatorStarts, 1);
        w().edtNumberEnter();
        QVERIFY(app().idle());
        QVERIFY(!w().ActCalculator->isEnabled());
    }

    void errorInAHandlerIsShownAndTheProgramGoesOn()
    {
        w().JvStrHolder1.setStrings(19, QStringLiteral("%d"));
        w().edtNumber->setText(QStringLiteral("12"));
        w().ActFactorPrimes->trigger();
        QCOMPARE(m_dialogs->boxes.size(), 1);
        QCOMPARE(m_dialogs->boxes[0].title, QStringLiteral("Orvanta"));
        QCOMPARE(m_dialogs->boxes[0].icon, QMessageBox::Critical);
        QVERIFY(m_dialogs->boxes[0].text.contains("%d"));
        QVERIFY(w().isVisible());
        QVERIFY(!QApplication::overrideCursor());

        FailingObject failing;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(m_dialogs->boxes.size(), 2);
        QCOMPARE(m_dialogs->boxes[1].text, QStringLiteral("handler failed"));
        QCOMPARE(m_dialogs->boxes[1].title, QStringLiteral("Orvanta"));
    }

    void hints()
    {
        QVERIFY(app().idle());
        QCursor::setPos(w().btbRandom->mapToGlobal(w().btbRandom->rect().center()));
        QVERIFY(app().idle());
        QCOMPARE(w().StatusBar1->findChild<TLabel *>("StatusBar1Panel0")->text(),
                 QStringLiteral("permitir que o computador escolha um número de forma aleatória"));
        QCursor::setPos(w().edtNumber->mapToGlobal(w().edtNumber->rect().center()));
        QVERIFY(app().idle());
        QCOMPARE(w().applicationHint(), QStringLiteral("caixa para escrever o valor pretendido"));
        QCursor::setPos(w().ListBox1->mapToGlobal(w().ListBox1->rect().center()));
        QVERIFY(app().idle());
        QCOMPARE(w().StatusBar1->findChild<TLabel *>("StatusBar1Panel0")->text(), QString());
        // A highlighted menu item shows its own long hint.
        emit w().Tarefas1->hovered(w().ActBreak1);
        QCOMPARE(w().applicationHint(), QStringLiteral("interrompe a pesquisa de números Primos"));
    }

    void noteBlinksWhileTheEntryIsEmpty()
    {
        const QColor maroon(128, 0, 0), green(0, 128, 0);
        w().edtNumber->clear();
        w().lblNote->setFontColor(maroon);
        w().Timer1Timer();
        QCOMPARE(w().lblNote->fontColor(), green);
        w().Timer1Timer();
        QCOMPARE(w().lblNote->fontColor(), maroon);
        w().Timer1Timer();
        w().edtNumber->setText(QStringLiteral("3"));
        w().Timer1Timer();
        QCOMPARE(w().lblNote->fontColor(), maroon);
        w().Timer1Timer();
        QCOMPARE(w().lblNote->fontColor(), maroon);
    }

    void closeCommandWritesTheHistoryFile()
    {
        const QString path = m_dir->filePath("Historical.txt");
        w().edtNumber->setText(QStringLiteral("17"));
        w().ActTestPrime->trigger();
        w().edtNumber->setText(QStringLiteral("12"));
        w().ActFactorPrimes->trigger();
        w().ActClose->trigger();
        QVERIFY(!w().isVisible());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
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
        w().ActClose->trigger();
        QCOMPARE(m_dialogs->boxes.size(), 1);
        QCOMPARE(m_dialogs->boxes[0].title, QStringLiteral("Orvanta"));
        QVERIFY(w().isVisible());
    }
};

int runMainWindowTests(int argc, char **argv)
{
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
