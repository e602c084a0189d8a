// The main window on screens too small for its form: the form scrolls (down only, where the
// screen is wide enough), every control can be brought into view and Tab brings each there,
// and after each task the history shows its newest row among at least three.
#include "testkit/window/mainwindowfixture.h"
#include "testkit/window/testmain.h"
#include "history/historymodel.h"
#include "ui/commands.h"
#include "ui/historygrid.h"
#include "ui/imagebutton.h"
#include "ui/numberedit.h"
#include "ui/windowsettings.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The part of rect of widget that shows, in the window's coordinates: what the edges of its
// parents up to the window leave of it.
QRect shownPart(const QWidget *widget, const QRect &rect)
{
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, rect.topLeft()), rect.size());
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint()), p->size());
    return shown & window->rect();
}

// The part of rect of widget cut off; empty when all of it shows.
QRegion hiddenPart(const QWidget *widget, const QRect &rect)
{
    return QRegion(QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size())) - shownPart(widget, rect);
}

QString describe(const QRegion &region)
{
    const QRect box = region.boundingRect();
    return QStringLiteral("%1,%2 %3x%4 hidden").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// The controls that show something or take input.
const QStringList kControls{"lblNote", "lblValor", "edtNumber", "btbRandom", "btbTestPrime", "btbLoadPrimes",
                            "btbFactorPrimes", "lblProgress", "JvProgressBar1", "btbBreak", "lblPrimes", "lblTotal",
                            "ListBox1", "imgPrime", "btbCalculator", "btbClose", "lblFactor", "lblDecompose",
                            "lblHistoric", "JvStringGrid1"};

} // namespace

class SmallScreenTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

    // What the program's fitting leaves of the window on a work area of that size in logical
    // pixels: the outer size within it, the least size lowered where it does not fit.
    void fitTo(const QSize &area)
    {
        const QSize frame(outerGeometry(&w(), Geometry::Width) - w().width(),
                          outerGeometry(&w(), Geometry::Height) - w().height());
        const QSize most = area - frame;
        const int height = w().height();
        w().setMinimumSize(w().minimumSize().boundedTo(most));
        // The screen holds no more.
        w().setMaximumSize(most);
        w().resize(w().size().boundedTo(most));
        QTRY_COMPARE(w().height(), qMin(most.height(), height));
    }

    QScrollArea *scrollArea() { return w().findChild<QScrollArea *>(QStringLiteral("frmPrimeFactorsScrollArea")); }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void newestRowInView_data()
    {
        // A screen in device pixels and its scale, on which the window is either fitted as the
        // program does it on the screen the test runs on (CTest runs this class on each such
        // screen too) or resized to what it allows.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<QString>("command");
        // Whether the form scrolls across too: only where the screen is too narrow to widen
        // the window by the vertical scroll bar.
        QTest::addColumn<bool>("across");
        const QList<std::tuple<QSize, qreal, bool>> screens{{QSize(1920, 1080), 2.0, false},
                                                            {QSize(1280, 1024), 2.0, true},
                                                            {QSize(2560, 1440), 3.0, false},
                                                            {QSize(1280, 1024), 1.0, false}};
        for (const auto &[screen, scale, across] : screens) {
            const QString name = QStringLiteral("%1x%2 at scale %3").arg(screen.width()).arg(screen.height()).arg(scale);
            QTest::newRow(qPrintable(name + ", primality tests")) << screen << scale << true << "test" << across;
            QTest::newRow(qPrintable(name + ", listings")) << screen << scale << true << "list" << across;
            QTest::newRow(qPrintable(name + ", factorizations")) << screen << scale << true << "factor" << across;
            QTest::newRow(qPrintable(name + ", on that screen")) << screen << scale << false << "factor" << across;
        }
    }
    void newestRowInView()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, scale);
        QFETCH(bool, simulated);
        QFETCH(QString, command);
        QFETCH(bool, across);
        const QSize logical = (QSizeF(screen) / scale).toSize();
        if (simulated)
            fitTo(logical);
        else if (w().screen()->geometry().size() != logical || !qFuzzyCompare(w().devicePixelRatio(), scale))
            QSKIP("for that screen only");
        CommandAction *action = command == "test" ? ui().ActTestPrime
                                : command == "list" ? ui().ActLoadPrimes
                                                    : ui().ActFactorPrimes;
        HistoryGrid *grid = ui().JvStringGrid1;
        QWidget *rows = grid->viewport();
        for (int task = 1; task <= 12; ++task) {
            ui().edtNumber->setText(QStringLiteral("30"));
            w().idleUpdate();
            QVERIFY(action->isEnabled());
            action->trigger();
            QCOMPARE(grid->history()->rowCount(), task + 1);
            const QRect newest = grid->visualRect(grid->history()->index(task, 0));
            const QRegion hidden = hiddenPart(rows, newest);
            QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("task %1: newest row at y %2..%3 of the grid's %4, %5")
                                                      .arg(task).arg(newest.top()).arg(newest.bottom())
                                                      .arg(rows->height()).arg(describe(hidden))));
            const int shownRows = shownPart(rows, rows->rect()).height() / grid->rowHeight(0);
            QVERIFY2(shownRows >= 3, qPrintable(QStringLiteral("task %1: %2 rows show").arg(task).arg(shownRows)));
        }

        // The form scrolls across only where it must.
        QScrollArea *area = scrollArea();
        QVERIFY(area);
        QTRY_COMPARE(area->horizontalScrollBar()->maximum() > 0, across);

        // Every control lies in the form and scrolls into view: whole, or as much of it as
        // the view holds.
        for (const QString &name : kControls) {
            auto *control = w().findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            QVERIFY2(area->widget()->isAncestorOf(control), qPrintable(name));
            if (!control->isVisible())
                continue; // lblFactor until a factorization
            const QRect inForm(control->mapTo(area->widget(), QPoint()), control->size());
            area->ensureVisible(inForm.center().x(), inForm.center().y(), inForm.width() / 2 + 1, inForm.height() / 2 + 1);
            QCOMPARE(shownPart(control, control->rect()).size(), control->size().boundedTo(area->viewport()->size()));
        }
    }

    void narrowedAgainStaysNarrow()
    {
        // 1920x1080 at scale 2: the window gains the vertical scroll bar's width once.
        fitTo(QSize(960, 540));
        QVERIFY(scrollArea());
        const int least = w().minimumWidth();
        QTRY_VERIFY(w().width() >= least + scrollArea()->verticalScrollBar()->sizeHint().width());
        w().resize(least, w().height());
        QTRY_COMPARE(w().width(), least);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(w().width(), least);
        QVERIFY(scrollArea()->horizontalScrollBar()->maximum() > 0);
    }

    void tabBringsEachControlIntoView_data()
    {
        QTest::addColumn<QSize>("area"); // logical pixels
        QTest::newRow("1920x1080 at scale 2") << QSize(960, 540);
        QTest::newRow("2560x1440 at scale 3") << QSize(853, 480);
    }
    void tabBringsEachControlIntoView()
    {
        QFETCH(QSize, area);
        fitTo(area);
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        ui().edtNumber->setText(QStringLiteral("12"));
        w().idleUpdate();
        // Start from the last control, so that the walk ends where it began.
        ui().btbClose->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ui().btbClose->hasFocus());
        QStringList walked;
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            walked << focused->objectName();
            const QRegion hidden = hiddenPart(focused, focused->rect());
            QVERIFY2(hidden.isEmpty(), qPrintable(focused->objectName() + ": " + describe(hidden)));
        } while (QApplication::focusWidget() != static_cast<QWidget *>(ui().btbClose) && walked.size() < 20);
        QVERIFY2(walked.contains("edtNumber") && walked.contains("JvStringGrid1"), qPrintable(walked.join(' ')));
    }
};

ORVANTA_TEST_MAIN(SmallScreenTest)

#include "tst_smallscreen.moc"
