// The main window's layout and sizes: its controls' fixed widths and heights, how the layout
// follows the window's width, the splitters, the smallest window, a window forced below its
// minimum, placing a window larger than the screen, and the status bar's panels with the clock
// over one of them.
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/historygrid.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/placement.h"
#include "ui/statusbar.h"

#include "testkit/window/mainwindowfixture.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTest>

class MainWindowLayoutTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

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
        const int gridWidth = ui().JvStringGrid1->width();
        const int rightEdgeGap = w().width() - ui().pnlRight->mapTo(&w(), QPoint(ui().pnlRight->width(), 0)).x();
        w().resize(w().width() + 200, w().height());
        QTRY_COMPARE(ui().JvStringGrid1->width(), gridWidth + 200);
        QCOMPARE(ui().GroupBox1->mapTo(&w(), QPoint(0, 0)).x(), 5);
        QCOMPARE(w().width() - ui().pnlRight->mapTo(&w(), QPoint(ui().pnlRight->width(), 0)).x(), rightEdgeGap);
        QCOMPARE(ui().GroupBox1->width(), 328);
        QCOMPARE(ui().pnlRight->width(), 283);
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
        const QString clock = ui().JvClock1->text();
        QVERIFY(ui().JvClock1->width() >= ui().JvClock1->fontMetrics().horizontalAdvance(clock));
        // The splitter still stops the history area at its own minimum.
        QCOMPARE(ui().pnlBottom->height(), 105);
    }

    void windowForcedBelowItsMinimumCutsTheForm()
    {
        // What a window system that ignores the minimum does: the form keeps its layout and
        // the window's edge cuts it; the clock stays in the status bar.
        w().setMinimumSize(0, 0);
        w().resize(300, 250);
        QTRY_COMPARE(w().size(), QSize(300, 250));
        QVERIFY(!ui().btbRandom->geometry().intersects(ui().edtNumber->geometry()));
        QCOMPARE(ui().GroupBox1->width(), 328);
        QVERIFY(ui().JvClock1->isVisible());
        QTRY_VERIFY(ui().StatusBar1->rect().contains(ui().JvClock1->geometry()));
    }

    void windowLargerThanTheWorkAreaKeepsItsCornerOnIt_data()
    {
        // How much wider and taller than the work area the window is (negative: smaller), and
        // whether it is then centred across and down, or starts at the area's edge.
        QTest::addColumn<int>("extraWidth");
        QTest::addColumn<int>("extraHeight");
        QTest::addColumn<bool>("centredAcross");
        QTest::addColumn<bool>("centredDown");
        QTest::newRow("smaller") << -200 << -200 << true << true;
        QTest::newRow("taller") << -200 << 300 << true << false;
        QTest::newRow("wider") << 300 << -200 << false << true;
        QTest::newRow("both") << 300 << 300 << false << false;
    }
    void windowLargerThanTheWorkAreaKeepsItsCornerOnIt()
    {
        // What a window system that keeps a least size larger than the area leaves to placing.
        QFETCH(int, extraWidth);
        QFETCH(int, extraHeight);
        QFETCH(bool, centredAcross);
        QFETCH(bool, centredDown);
        QWidget window;
        const QRect area = window.screen()->availableGeometry();
        window.setFixedSize(area.size() + QSize(extraWidth, extraHeight));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        centreOnItsScreen(&window);
        const QRect frame = window.frameGeometry();
        QCOMPARE(frame.left(), centredAcross ? area.left() + (area.width() - frame.width()) / 2 : area.left());
        QCOMPARE(frame.top(), centredDown ? area.top() + (area.height() - frame.height()) / 2 : area.top());
    }

    void historySplitterMovesTheBorder()
    {
        QWidget *handle = ui().Splitter3;
        QCOMPARE(handle, ui().bandSplitter->handle(1));
        const int bottom = ui().pnlBottom->height();
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, -40));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, -40));
        QTRY_COMPARE(ui().pnlBottom->height(), bottom + 40);
        // Dragging far down stops at the history area's minimum height.
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, 1000));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 1000));
        QTRY_COMPARE(ui().pnlBottom->height(), 105);
    }

    void statusBar()
    {
        QCOMPARE(ui().StatusBar1->findChild<QWidget *>("StatusBar1Panel0")->width(), 500);
        QWidget *clockPanel = ui().StatusBar1->findChild<QWidget *>("StatusBar1Panel1");
        QVERIFY(clockPanel);
        QCOMPARE(clockPanel->width(), 50);
        // The window's creation moved the clock over panel 1.
        QCOMPARE(ui().JvClock1->parentWidget(), ui().StatusBar1);
        QTRY_COMPARE(ui().JvClock1->geometry(), clockPanel->geometry());
        QVERIFY(QRegularExpression("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$").match(ui().JvClock1->text()).hasMatch());
        QCOMPARE(ui().JvClock1->palette().color(QPalette::Window), QColor(255, 251, 240));
    }
};

ORVANTA_TEST_MAIN(MainWindowLayoutTest)

#include "tst_mainwindowlayout.moc"
