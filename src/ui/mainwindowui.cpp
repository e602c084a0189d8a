// The main window's design: controls, sizes, colours, layout, menu and keyboard order.
#include "ui/mainwindowui.h"

#include "history/historymodel.h"
#include "resources/orvanta_resources.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/fonts.h"
#include "ui/historygrid.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/opaqueoverparent.h"
#include "ui/statusbar.h"
#include "ui/windowsettings.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Maroon marks the note at the top, blue the captions of the entry and of the prime list, red the
// factorization result.
const QColor kMaroon(128, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Installs the new layout on `owner`, which then owns it. A widget holds one layout, so this runs
// once per widget. Margins and spacing are zeroed because the gaps in the form are strips made by
// panel(), and style defaults would add to them.
QVBoxLayout *vbox(QWidget *owner, int margin = 0)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout *hbox(QWidget *owner)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// An empty strip of the layout with a fixed width and/or height (-1 = free).
QWidget *panel(const QString &name, QWidget *parent, int width = -1, int height = -1)
{
    // The strip becomes a child of `parent` but joins no layout here; the caller still has to add
    // it, or nothing places it.
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    if (width >= 0)
        p->setFixedWidth(width);
    if (height >= 0)
        p->setFixedHeight(height);
    return p;
}

// A `height` of zero or less leaves the label's height to its layout. lblDecompose passes -1 this
// way because its wrapped text may need several lines.
CaptionLabel *label(const QString &name, QWidget *parent, const QColor &color, int height = 13)
{
    auto *l = new CaptionLabel(name, parent);
    l->setFontColor(color);
    if (height > 0)
        l->setFixedHeight(height);
    return l;
}

// A splitter bar between two fixed-width columns: it shows the resize cursor,
// but since neither neighbour can change its width, dragging it moves nothing.
QWidget *fixedSplitter(const QString &name, QWidget *parent)
{
    QWidget *bar = panel(name, parent, 4);
    bar->setCursor(Qt::SplitHCursor);
    return bar;
}

// Holds the form's controls at no less than their minimum size, so that a window smaller
// than the form scrolls it rather than the layout squeezing controls into each other. Having
// no layout, it also keeps the word-wrapped labels' height-for-width out of the scroll
// area's sums: their heights are fixed.
class FormFrame : public QWidget
{
public:
    // Takes the form over as a child, so it is deleted with the frame. No layout is installed on
    // the frame, which leaves resizeEvent() to place the form.
    FormFrame(QWidget *form, QWidget *parent) : QWidget(parent), m_form(form)
    {
        setObjectName(QStringLiteral("frmPrimeFactorsFrame"));
        form->setParent(this);
    }
    // A plain widget without a layout has no valid size hints, so both are passed on from the
    // form. applyDesignSize() derives the window's minimum from the second one.
    QSize sizeHint() const override { return m_form->sizeHint(); }
    QSize minimumSizeHint() const override { return m_form->minimumSizeHint(); }

protected:
    // Takes the larger of frame and minimum in each direction. With a minimum of 620 x 550, a
    // frame of 500 x 600 gives a form of 620 x 600, and the right 120 pixels are clipped by the
    // frame.
    void resizeEvent(QResizeEvent *) override { m_form->setGeometry(QRect(QPoint(), size().expandedTo(minimumSizeHint()))); }

private:
    QWidget *m_form;
};

// Brings [first, last] into a scroll bar's view of extent pixels, moving it as little as it can.
void scrollToShow(QScrollBar *bar, int first, int last, int extent)
{
    if (last >= bar->value() + extent)
        bar->setValue(last - extent + 1);
    if (first < bar->value())
        bar->setValue(first);
}

// Scrolls the form where the window is smaller than it: a small screen, a large scale factor,
// a window system that ignores the minimum. At the form's size or larger it shows no scroll
// bar and looks as the form alone does.
class FormScrollArea : public QScrollArea
{
public:
    FormScrollArea(FormFrame *frame, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("frmPrimeFactorsScrollArea"));
        setFrameShape(QFrame::NoFrame);
        // Tab walks the form's controls, never the area itself.
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(frame);
    }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return widget()->minimumSizeHint(); }

    // Scrolls, only as far as needed, until rect of child shows, or its top-left part where
    // it is larger than the view.
    void showRect(const QWidget *child, const QRect &rect)
    {
        const QRect inForm(child->mapTo(widget(), rect.topLeft()), rect.size());
        scrollToShow(horizontalScrollBar(), inForm.left(), inForm.right(), viewport()->width());
        scrollToShow(verticalScrollBar(), inForm.top(), inForm.bottom(), viewport()->height());
    }

protected:
    // Keys the controls leave go on to the window as before: the arrows do not scroll the form.
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }

    bool focusNextPrevChild(bool next) override
    {
        // The area itself shows only the focused cell of a table; the user Tabs to the whole table.
        const bool moved = QScrollArea::focusNextPrevChild(next);
        QWidget *focused = QApplication::focusWidget();
        if (moved && focused && widget()->isAncestorOf(focused))
            showRect(focused, focused->rect());
        return moved;
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // A window that becomes too short for the form gains the width of the vertical scroll
        // bar, as far as the screen has it, so that the form scrolls down only and keeps its
        // whole width. Once: a user who narrows it again keeps it narrow. So does a window whose
        // least width was lowered below the form's.
        const QSize form = widget()->minimumSizeHint();
        const bool scrollsDown = height() < form.height();
        const bool began = scrollsDown && !m_scrollsDown;
        m_scrollsDown = scrollsDown;
        QWidget *window = this->window();
        const int bar = verticalScrollBar()->sizeHint().width();
        if (!began || width() >= form.width() + bar || window->minimumWidth() < form.width()
            || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const int wanted = window->width() + form.width() + bar - width();
        QMetaObject::invokeMethod(
            this,
            [window, wanted] {
                const int width = qMin(wanted, largestInnerSize(window).width());
                if (width > window->width())
                    window->resize(width, window->height());
            },
            Qt::QueuedConnection);
    }

private:
    bool m_scrollsDown = false;
};

} // namespace

void MainWindowUi::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("frmPrimeFactors"));
    window->setFont(tahomaFont(11));
    window->setWindowIcon(orvanta::resources::programIcon());

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("frmPrimeFactorsClient"));
    QVBoxLayout *form = vbox(central);

    pnlSeparator = panel(QStringLiteral("pnlSeparator"), central, -1, 7);
    pnlTopLabels = panel(QStringLiteral("pnlTopLabels"), central, -1, 30);
    lblNote = label(QStringLiteral("lblNote"), pnlTopLabels, kMaroon, 26);
    lblNote->setWordWrap(true);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vbox(pnlTopLabels)->addWidget(lblNote);
    pnlTopLabels->layout()->setAlignment(Qt::AlignTop);

    // The middle band and the history area share the height; Splitter3 moves the border.
    bandSplitter = new QSplitter(Qt::Vertical, central);
    bandSplitter->setObjectName(QStringLiteral("bandSplitter"));
    bandSplitter->setHandleWidth(4);
    bandSplitter->setChildrenCollapsible(false);

    pnlMiddle = panel(QStringLiteral("pnlMiddle"), bandSplitter);
    QHBoxLayout *middle = hbox(pnlMiddle);
    pnlAllLeft = panel(QStringLiteral("pnlAllLeft"), pnlMiddle, 5);

    GroupBox1 = new QGroupBox(pnlMiddle);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedWidth(328);
    QVBoxLayout *column = vbox(GroupBox1, 2);
    lblValor = label(QStringLiteral("lblValor"), GroupBox1, kBlue);
    pnl10 = panel(QStringLiteral("pnl10"), GroupBox1, -1, 5);
    edtNumber = new NumberEdit(QStringLiteral("edtNumber"), GroupBox1);
    edtNumber->setFixedHeight(22);
    edtNumber->setFont(tahomaFont(12));
    lblValor->setBuddy(edtNumber);
    pnl3 = panel(QStringLiteral("pnl3"), GroupBox1, -1, 22);
    btbRandom = new ImageButton(QStringLiteral("btbRandom"), ActRandom, GroupBox1);
    pnl4 = panel(QStringLiteral("pnl4"), GroupBox1, -1, 22);
    btbTestPrime = new ImageButton(QStringLiteral("btbTestPrime"), ActTestPrime, GroupBox1);
    pnl5 = panel(QStringLiteral("pnl5"), GroupBox1, -1, 22);
    btbLoadPrimes = new ImageButton(QStringLiteral("btbLoadPrimes"), ActLoadPrimes, GroupBox1);
    pnl6 = panel(QStringLiteral("pnl6"), GroupBox1, -1, 22);
    btbFactorPrimes = new ImageButton(QStringLiteral("btbFactorPrimes"), ActFactorPrimes, GroupBox1);
    pnl7 = panel(QStringLiteral("pnl7"), GroupBox1, -1, 22);
    lblProgress = label(QStringLiteral("lblProgress"), GroupBox1, Qt::black);
    pnl8 = panel(QStringLiteral("pnl8"), GroupBox1, -1, 5);
    JvProgressBar1 = new QProgressBar(GroupBox1);
    JvProgressBar1->setObjectName(QStringLiteral("JvProgressBar1"));
    JvProgressBar1->setFixedHeight(17);
    JvProgressBar1->setTextVisible(false);
    JvProgressBar1->setRange(0, 100);
    JvProgressBar1->setValue(0);
    // Green fill on the system's hot-light blue.
    JvProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: rgb(0,102,204); border: none; } QProgressBar::chunk { background: rgb(0,128,0); }"));
    // The bar is announced by its label's text, which follows the task's progress.
    lblProgress->setBuddy(JvProgressBar1);
    pnl14 = panel(QStringLiteral("pnl14"), GroupBox1, -1, 22);
    btbBreak = new ImageButton(QStringLiteral("btbBreak"), ActBreak, GroupBox1);
    for (ImageButton *button : {btbRandom, btbTestPrime, btbLoadPrimes, btbFactorPrimes, btbBreak})
        button->setFixedHeight(25);
    btbRandom->setSpacing(6);
    for (QWidget *w : std::initializer_list<QWidget *>{lblValor, pnl10, edtNumber, pnl3, btbRandom, pnl4, btbTestPrime, pnl5,
                                                       btbLoadPrimes, pnl6, btbFactorPrimes, pnl7, lblProgress, pnl8,
                                                       JvProgressBar1, pnl14, btbBreak})
        column->addWidget(w);
    column->addStretch(1);

    Splitter1 = fixedSplitter(QStringLiteral("Splitter1"), pnlMiddle);

    pnlRight = panel(QStringLiteral("pnlRight"), pnlMiddle, 283);
    QVBoxLayout *right = vbox(pnlRight);
    lblPrimes = label(QStringLiteral("lblPrimes"), pnlRight, kBlue);
    lblTotal = label(QStringLiteral("lblTotal"), pnlRight, kBlue);
    pnl9 = panel(QStringLiteral("pnl9"), pnlRight, -1, 7);
    QWidget *listRow = panel(QStringLiteral("pnlListRow"), pnlRight);
    QHBoxLayout *listLayout = hbox(listRow);
    ListBox1 = new TListBox(listRow);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(122);
    // The list is announced by its label's text.
    lblPrimes->setBuddy(ListBox1);
    Splitter2 = fixedSplitter(QStringLiteral("Splitter2"), listRow);
    pnl11 = panel(QStringLiteral("pnl11"), listRow);
    pnl11->setMinimumWidth(152);
    pnlAllRight = panel(QStringLiteral("pnlAllRight"), listRow, 5);
    listLayout->addWidget(ListBox1);
    listLayout->addWidget(Splitter2);
    listLayout->addWidget(pnl11, 1);
    listLayout->addWidget(pnlAllRight);

    QVBoxLayout *pictureColumn = vbox(pnl11);
    imgPrime = new CaptionLabel(QStringLiteral("imgPrime"), pnl11);
    imgPrime->setFixedHeight(160);
    imgPrime->setScaledContents(true);
    imgPrime->setAttribute(Qt::WA_TranslucentBackground);
    btbCalculator = new ImageButton(QStringLiteral("btbCalculator"), ActCalculator, pnl11);
    btbCalculator->setFixedHeight(25);
    pnl13 = panel(QStringLiteral("pnl13"), pnl11, -1, 24);
    btbClose = new ImageButton(QStringLiteral("btbClose"), ActClose, pnl11);
    btbClose->setFixedHeight(25);
    pictureColumn->addWidget(imgPrime);
    pictureColumn->addStretch(1);
    pictureColumn->addWidget(btbCalculator);
    pictureColumn->addWidget(pnl13);
    pictureColumn->addWidget(btbClose);

    pnl12 = panel(QStringLiteral("pnl12"), pnlRight, -1, 49);
    QVBoxLayout *decomposition = vbox(pnl12);
    lblFactor = label(QStringLiteral("lblFactor"), pnl12, kRed);
    lblFactor->setVisible(false);
    pnl15 = panel(QStringLiteral("pnl15"), pnl12, -1, 5);
    lblDecompose = label(QStringLiteral("lblDecompose"), pnl12, kRed, -1);
    lblDecompose->setFont(tahomaFont(12));
    lblDecompose->setWordWrap(true);
    lblDecompose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long decomposition passes the panel: the tooltip shows it whole, and it can be
    // selected and copied. Keyboard selection takes click focus only, so Tab never stops here.
    lblDecompose->setTipWhenCut(true);
    lblDecompose->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    decomposition->addWidget(lblFactor);
    decomposition->addWidget(pnl15);
    decomposition->addWidget(lblDecompose, 1);

    right->addWidget(lblPrimes);
    right->addWidget(lblTotal);
    right->addWidget(pnl9);
    right->addWidget(listRow, 1);
    right->addWidget(pnl12);

    middle->addWidget(pnlAllLeft);
    middle->addWidget(GroupBox1);
    middle->addWidget(Splitter1);
    middle->addStretch(1);
    middle->addWidget(pnlRight);

    pnlBottom = panel(QStringLiteral("pnlBottom"), bandSplitter);
    pnlBottom->setMinimumHeight(105);
    QVBoxLayout *bottom = vbox(pnlBottom);
    lblHistoric = label(QStringLiteral("lblHistoric"), pnlBottom, Qt::black);
    history = new HistoryModel(window);
    JvStringGrid1 = new HistoryGrid(history, pnlBottom);
    JvStringGrid1->setObjectName(QStringLiteral("JvStringGrid1"));
    lblHistoric->setBuddy(JvStringGrid1);
    bottom->addWidget(lblHistoric);
    bottom->addWidget(JvStringGrid1, 1);

    bandSplitter->addWidget(pnlMiddle);
    bandSplitter->addWidget(pnlBottom);
    bandSplitter->setStretchFactor(0, 1);
    bandSplitter->setStretchFactor(1, 0);
    bandSplitter->setSizes({396, 115});
    Splitter3 = bandSplitter->handle(1);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setCursor(Qt::SizeVerCursor);

    form->addWidget(pnlSeparator);
    form->addWidget(pnlTopLabels);
    form->addWidget(bandSplitter, 1);
    auto *scrollArea = new FormScrollArea(new FormFrame(central, window), window);
    window->setCentralWidget(scrollArea);
    // After each task the history shows, with its newest row, also where the form has to
    // scroll for it; a grid taller than the window still shows that row.
    QObject::connect(JvStringGrid1, &HistoryGrid::appendedRowShown, scrollArea,
                     [scrollArea, rows = JvStringGrid1->viewport()](const QRect &row) {
                         scrollArea->showRect(rows, rows->rect());
                         scrollArea->showRect(rows, row);
                     });

    StatusBar1 = new FormStatusBar(QStringLiteral("StatusBar1"), window);
    window->setStatusBar(StatusBar1);
    // The clock sits in pnl13 in the design; the window's creation moves it into the status bar.
    JvClock1 = new StatusClock(QStringLiteral("JvClock1"), pnl13);

    Timer1 = new QTimer(window);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // The note blinks in the clock's wake-up: an idle window wakes once a second.
    JvClock1->keepInStep(Timer1);
    // Repainted at every step of a task, or at every blink: each paints alone, not every
    // panel beneath it.
    for (QWidget *w : {static_cast<QWidget *>(lblProgress), static_cast<QWidget *>(JvProgressBar1),
                       static_cast<QWidget *>(lblNote)})
        new OpaqueOverParent(w);
    lblNote->setKeepsLooks(true);

    // Menu.
    auto item = [window](const QString &name, CommandAction *command) { return new CommandMenuItem(name, command, window); };
    ActClose1 = item(QStringLiteral("ActClose1"), ActClose);
    ActTestPrime1 = item(QStringLiteral("ActTestPrime1"), ActTestPrime);
    ActLoadPrimes1 = item(QStringLiteral("ActLoadPrimes1"), ActLoadPrimes);
    ActFactorPrimes1 = item(QStringLiteral("ActFactorPrimes1"), ActFactorPrimes);
    ActPortuguese1 = item(QStringLiteral("ActPortuguese1"), ActPortuguese);
    ActEnglish1 = item(QStringLiteral("ActEnglish1"), ActEnglish);
    ActFrench1 = item(QStringLiteral("ActFrench1"), ActFrench);
    ActSpanish1 = item(QStringLiteral("ActSpanish1"), ActSpanish);
    ActCalculator1 = item(QStringLiteral("ActCalculator1"), ActCalculator);
    ActRandom1 = item(QStringLiteral("ActRandom1"), ActRandom);
    ActBreak1 = item(QStringLiteral("ActBreak1"), ActBreak);
    ActAbout1 = item(QStringLiteral("ActAbout1"), ActAbout);
    Actualizacoes1 = item(QStringLiteral("Actualizacoes1"), ActUpdates);

    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("JvMainMenu1"));
    auto menu = [bar](const QString &name, std::initializer_list<QAction *> items) {
        QMenu *m = bar->addMenu(QString());
        m->setObjectName(name);
        m->menuAction()->setObjectName(name + QStringLiteral("Item"));
        bool first = true;
        for (QAction *a : items) {
            if (!first)
                m->addSeparator();
            m->addAction(a);
            first = false;
        }
        return m;
    };
    Ficheiro1 = menu(QStringLiteral("Ficheiro1"), {ActCalculator1, ActClose1});
    Tarefas1 = menu(QStringLiteral("Tarefas1"), {ActRandom1, ActTestPrime1, ActLoadPrimes1, ActFactorPrimes1, ActBreak1});
    Idioma1 = menu(QStringLiteral("Idioma1"), {ActEnglish1, ActSpanish1, ActFrench1, ActPortuguese1});
    Ajuda1 = menu(QStringLiteral("Ajuda1"), {Actualizacoes1, ActAbout1});

    // F10 opens the first menu, as in other desktop programs, and closes an open one. The
    // key is application-wide so that it still arrives while a menu holds the keyboard; a
    // modal box shadows it all the same, and a modeless one that has the keyboard keeps it.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
    menuKey->setContext(Qt::ApplicationShortcut);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    QObject::connect(menuKey, &QShortcut::activated, bar, [bar] {
        if (QApplication::activePopupWidget()) {
            // Hiding cannot be refused; each hidden menu hands the popup on to the one below.
            for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->hide();
            return;
        }
        if (QApplication::activeWindow() == bar->window() && !bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().constFirst());
    });

    // Keyboard order.
    const QList<QWidget *> order = {edtNumber, btbBreak, btbRandom, btbTestPrime, btbLoadPrimes, btbFactorPrimes,
                                    JvStringGrid1, ListBox1, btbCalculator, btbClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (QWidget *w : order)
        w->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the history table instead of walking its cells.
    JvStringGrid1->setTabKeyNavigation(false);
}

// Needs setupUi() to have run, since it reads the central widget and StatusBar1. Call it again
// when the menu titles change.
void MainWindowUi::applyDesignSize(QMainWindow *window)
{
    // The hint is used because the bar's actual height is not settled until the window has been
    // laid out.
    const int menuHeight = window->menuBar()->sizeHint().height();
    // The menu is added on top of the design height: a bar 22 pixels high gives 621 x 593.
    window->resize(621, 571 + menuHeight);
    // The smallest window in which every control shows whole.
    const QSize least = window->centralWidget()->minimumSizeHint();
    // The central widget's minimum covers neither menu nor status bar, so both are added. If this
    // exceeds the size set above, Qt enlarges the window to it.
    window->setMinimumSize(least.width(), least.height() + menuHeight + StatusBar1->height());
}
