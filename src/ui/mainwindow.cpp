// The main window's design (controls, commands, menu, status bar) and its
// small handlers: hints, clock, blinking note, pictures, calculator, closing.
#include "ui/mainwindow.h"

#include "ui/actions.h"
#include "ui/calculator.h"
#include "ui/dialogs.h"
#include "history/historyfile.h"
#include "history/historygrid.h"
#include "ui/listbox/tlistbox.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kPaleYellow(255, 254, 236);

QString uiFontFamily()
{
    // Tahoma where the system has it; otherwise a close sans-serif.
    for (const QString &family : {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
        if (QFontDatabase::hasFamily(family))
            return family;
    return QFont().family();
}

QFont uiFont(int pixelSize)
{
    QFont font(uiFontFamily());
    font.setPixelSize(pixelSize);
    return font;
}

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

TLabel *label(const QString &name, const QString &caption, QWidget *parent, const QColor &color, int height = 13)
{
    auto *l = new TLabel(name, caption, parent);
    l->setFontColor(color);
    if (height > 0)
        l->setFixedHeight(height);
    return l;
}

// A splitter bar between two fixed-width columns: it shows the resize cursor,
// but since neither neighbour can change its width, dragging it moves nothing.
QWidget *fixedSplitter(const QString &name, QWidget *parent)
{
    QWidget *bar = makePanel(name, parent, 4);
    bar->setCursor(Qt::SplitHCursor);
    return bar;
}

// Holds the form's controls at no less than their minimum size. Where the window system
// makes the window smaller than its minimum anyway (no window manager, a tiling one), the
// window's edge cuts the form instead of the layout squeezing controls into each other.
class FormFrame : public QWidget
{
public:
    explicit FormFrame(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("frmPrimeFactorsFrame")); }
    void setForm(QWidget *form) { m_form = form; }
    QSize formMinimum() const { return m_form->minimumSizeHint(); }
    QSize sizeHint() const override { return m_form->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { m_form->setGeometry(QRect(QPoint(), size().expandedTo(formMinimum()))); }

private:
    QWidget *m_form = nullptr;
};

} // namespace

TfrmPrimeFactors::TfrmPrimeFactors(const PrimeEngine &engine, QWidget *parent)
    : QMainWindow(parent), m_engine(engine), m_launchCalculator(&launchCalculator)
{
    setObjectName(QStringLiteral("frmPrimeFactors"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setFont(uiFont(11));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/orvanta.png")));
    buildCommands();
    buildDesign();
    buildMenu();
    setTabOrder();
    resize(621, 571 + menuBar()->sizeHint().height());
    // The smallest window in which every control shows whole.
    const QSize form = static_cast<FormFrame *>(centralWidget())->formMinimum();
    setMinimumSize(form.width(), form.height() + menuBar()->sizeHint().height() + StatusBar1->height());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TfrmPrimeFactors::Timer1Timer);
    Timer1->start(1000);

    connect(edtNumber, &TNumberEdit::entered, this, &TfrmPrimeFactors::edtNumberEnter);
    connect(edtNumber, &TNumberEdit::exited, this, &TfrmPrimeFactors::edtNumberExit);

    try {
        FormCreate();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromStdString(e.what()));
    }
}

TfrmPrimeFactors::~TfrmPrimeFactors()
{
    try {
        FormDestroy();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromStdString(e.what()));
    }
}

TAction *TfrmPrimeFactors::addAction(const QString &name, const QString &caption, const QString &hint, int image,
                                     void (TfrmPrimeFactors::*execute)(), void (TfrmPrimeFactors::*update)())
{
    auto *action = new TAction(name, ActionManager1);
    action->setCaption(caption);
    action->setHint(hint);
    action->setImageIndex(image);
    connect(action, &QAction::triggered, this, [this, execute] {
        // A failure in a command is shown and the program goes on.
        try {
            (this->*execute)();
        } catch (const std::exception &e) {
            showErrorBox(QString::fromStdString(e.what()));
        }
    });
    if (update)
        connect(action, &TAction::update, this, update);
    m_actions << action;
    return action;
}

void TfrmPrimeFactors::buildCommands()
{
    ActionManager1 = new QObject(this);
    ActionManager1->setObjectName(QStringLiteral("ActionManager1"));
    using F = TfrmPrimeFactors;
    ActClose = addAction(QStringLiteral("ActClose"), QStringLiteral("Fechar"), QStringLiteral("|sair do programa"), 3, &F::ActCloseExecute);
    ActTestPrime = addAction(QStringLiteral("ActTestPrime"), QStringLiteral("Testar se o valor introduzido é um número Primo"),
                             QStringLiteral("|indica se o valor introduzido é, ou não, um número Primo"), -1,
                             &F::ActTestPrimeExecute, &F::ActTestPrimeUpdate);
    ActLoadPrimes = addAction(QStringLiteral("ActLoadPrimes"), QStringLiteral("Mostrar os números Primos até ao valor introduzido"),
                              QStringLiteral("|mostrar todos os números Primos de 1 até ao valor introduzido"), -1,
                              &F::ActLoadPrimesExecute, &F::ActLoadPrimesUpdate);
    ActFactorPrimes = addAction(QStringLiteral("ActFactorPrimes"), QStringLiteral("Factorização do valor introduzido em números Primos"),
                                QStringLiteral("|mostrar os números Primos que, multiplicados, resultam no valor introduzido"), -1,
                                &F::ActFactorPrimesExecute, &F::ActFactorPrimesUpdate);
    // The language commands switch texts once language files exist; until then they only stand in the menu.
    ActPortuguese = addAction(QStringLiteral("ActPortuguese"), QStringLiteral("Português"), QStringLiteral("|mudar para o idioma português"), 6, &F::ActLanguagePending);
    ActEnglish = addAction(QStringLiteral("ActEnglish"), QStringLiteral("English"), QStringLiteral("|change to english language"), 4, &F::ActLanguagePending);
    ActFrench = addAction(QStringLiteral("ActFrench"), QStringLiteral("Français"), QStringLiteral("|passer à la langue française"), 5, &F::ActLanguagePending);
    ActSpanish = addAction(QStringLiteral("ActSpanish"), QStringLiteral("Español"), QStringLiteral("|cambiar a la lengua española"), 8, &F::ActLanguagePending);
    ActCalculator = addAction(QStringLiteral("ActCalculator"), QStringLiteral("Calculadora"), QStringLiteral("|mostrar a calculadora do Windows©"), 2,
                              &F::ActCalculatorExecute, &F::ActCalculatorUpdate);
    ActRandom = addAction(QStringLiteral("ActRandom"), QStringLiteral("Gerar um número aleatório pelo computador"),
                          QStringLiteral("|permitir que o computador escolha um número de forma aleatória"), 7,
                          &F::ActRandomExecute, &F::ActRandomUpdate);
    ActBreak = addAction(QStringLiteral("ActBreak"), QStringLiteral("Parar a execução"), QStringLiteral("|interrompe a pesquisa de números Primos"), 1, &F::ActBreakExecute);
    ActAbout = addAction(QStringLiteral("ActAbout"), QStringLiteral("Acerca..."), QStringLiteral("|informação sobre o programa"), 0, &F::ActAboutExecute);
    ActUpdates = addAction(QStringLiteral("ActUpdates"), QStringLiteral("Actualizações ..."), QString(), 9, &F::ActUpdatesExecute);
}

void TfrmPrimeFactors::buildDesign()
{
    auto *frame = new FormFrame(this);
    auto *central = new QWidget(frame);
    central->setObjectName(QStringLiteral("frmPrimeFactorsClient"));
    frame->setForm(central);
    setCentralWidget(frame);
    QVBoxLayout *form = vbox(central);

    pnlSeparator = makePanel(QStringLiteral("pnlSeparator"), central, -1, 7);
    pnlTopLabels = makePanel(QStringLiteral("pnlTopLabels"), central, -1, 30);
    lblNote = label(QStringLiteral("lblNote"),
                    QStringLiteral("Nota: quanto maior for o valor escolhido, mais tempo demora a processar os cálculos. "
                                   "Se desejar, o computador pode gerar um número aleatório até 100000000."),
                    pnlTopLabels, kMaroon, 26);
    lblNote->setWordWrap(true);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vbox(pnlTopLabels)->addWidget(lblNote);
    pnlTopLabels->layout()->setAlignment(Qt::AlignTop);

    // The middle band and the history area share the height; Splitter3 moves the border.
    m_bandSplitter = new QSplitter(Qt::Vertical, central);
    m_bandSplitter->setObjectName(QStringLiteral("bandSplitter"));
    m_bandSplitter->setHandleWidth(4);
    m_bandSplitter->setChildrenCollapsible(false);

    pnlMiddle = makePanel(QStringLiteral("pnlMiddle"), m_bandSplitter);
    QHBoxLayout *middle = hbox(pnlMiddle);
    pnlAllLeft = makePanel(QStringLiteral("pnlAllLeft"), pnlMiddle, 5);

    GroupBox1 = new QGroupBox(pnlMiddle);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedWidth(328);
    QVBoxLayout *column = vbox(GroupBox1, 2);
    lblValor = label(QStringLiteral("lblValor"), QStringLiteral("Introduza o valor:"), GroupBox1, kBlue);
    pnl10 = makePanel(QStringLiteral("pnl10"), GroupBox1, -1, 5);
    edtNumber = new TNumberEdit(QStringLiteral("edtNumber"), GroupBox1);
    edtNumber->setFixedHeight(22);
    edtNumber->setFont(uiFont(12));
    setHint(edtNumber, QStringLiteral("|caixa para escrever o valor pretendido"));
    edtNumber->setAccessibleName(lblValor->text());
    lblValor->setBuddy(edtNumber);
    pnl3 = makePanel(QStringLiteral("pnl3"), GroupBox1, -1, 22);
    btbRandom = new TBitBtn(QStringLiteral("btbRandom"), ActRandom, GroupBox1);
    pnl4 = makePanel(QStringLiteral("pnl4"), GroupBox1, -1, 22);
    btbTestPrime = new TBitBtn(QStringLiteral("btbTestPrime"), ActTestPrime, GroupBox1);
    pnl5 = makePanel(QStringLiteral("pnl5"), GroupBox1, -1, 22);
    btbLoadPrimes = new TBitBtn(QStringLiteral("btbLoadPrimes"), ActLoadPrimes, GroupBox1);
    pnl6 = makePanel(QStringLiteral("pnl6"), GroupBox1, -1, 22);
    btbFactorPrimes = new TBitBtn(QStringLiteral("btbFactorPrimes"), ActFactorPrimes, GroupBox1);
    pnl7 = makePanel(QStringLiteral("pnl7"), GroupBox1, -1, 22);
    lblProgress = label(QStringLiteral("lblProgress"), QStringLiteral("Barra de Progresso:"), GroupBox1, Qt::black);
    pnl8 = makePanel(QStringLiteral("pnl8"), GroupBox1, -1, 5);
    JvProgressBar1 = new QProgressBar(GroupBox1);
    JvProgressBar1->setObjectName(QStringLiteral("JvProgressBar1"));
    JvProgressBar1->setFixedHeight(17);
    JvProgressBar1->setTextVisible(false);
    JvProgressBar1->setRange(0, 100);
    JvProgressBar1->setValue(0);
    // Green fill on the system's hot-light blue.
    JvProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: rgb(0,102,204); border: none; } QProgressBar::chunk { background: rgb(0,128,0); }"));
    pnl14 = makePanel(QStringLiteral("pnl14"), GroupBox1, -1, 22);
    btbBreak = new TBitBtn(QStringLiteral("btbBreak"), ActBreak, GroupBox1);
    for (TBitBtn *button : {btbRandom, btbTestPrime, btbLoadPrimes, btbFactorPrimes, btbBreak})
        button->setFixedHeight(25);
    btbRandom->setSpacing(6);
    for (QWidget *w : std::initializer_list<QWidget *>{lblValor, pnl10, edtNumber, pnl3, btbRandom, pnl4, btbTestPrime, pnl5,
                                                       btbLoadPrimes, pnl6, btbFactorPrimes, pnl7, lblProgress, pnl8,
                                                       JvProgressBar1, pnl14, btbBreak})
        column->addWidget(w);
    column->addStretch(1);

    Splitter1 = fixedSplitter(QStringLiteral("Splitter1"), pnlMiddle);

    pnlRight = makePanel(QStringLiteral("pnlRight"), pnlMiddle, 283);
    QVBoxLayout *right = vbox(pnlRight);
    lblPrimes = label(QStringLiteral("lblPrimes"), QStringLiteral("Números Primos:"), pnlRight, kBlue);
    lblTotal = label(QStringLiteral("lblTotal"), QStringLiteral("Total ="), pnlRight, kBlue);
    pnl9 = makePanel(QStringLiteral("pnl9"), pnlRight, -1, 7);
    auto *listRow = makePanel(QStringLiteral("pnlListRow"), pnlRight);
    QHBoxLayout *listLayout = hbox(listRow);
    ListBox1 = new TListBox(listRow);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(122);
    ListBox1->setAccessibleName(lblPrimes->text());
    Splitter2 = fixedSplitter(QStringLiteral("Splitter2"), listRow);
    pnl11 = makePanel(QStringLiteral("pnl11"), listRow);
    pnl11->setMinimumWidth(152);
    pnlAllRight = makePanel(QStringLiteral("pnlAllRight"), listRow, 5);
    listLayout->addWidget(ListBox1);
    listLayout->addWidget(Splitter2);
    listLayout->addWidget(pnl11, 1);
    listLayout->addWidget(pnlAllRight);

    QVBoxLayout *pictureColumn = vbox(pnl11);
    imgPrime = new TLabel(QStringLiteral("imgPrime"), QString(), pnl11);
    imgPrime->setFixedHeight(160);
    imgPrime->setScaledContents(true);
    imgPrime->setAttribute(Qt::WA_TranslucentBackground);
    btbCalculator = new TBitBtn(QStringLiteral("btbCalculator"), ActCalculator, pnl11);
    btbCalculator->setFixedHeight(25);
    pnl13 = makePanel(QStringLiteral("pnl13"), pnl11, -1, 24);
    btbClose = new TBitBtn(QStringLiteral("btbClose"), ActClose, pnl11);
    btbClose->setFixedHeight(25);
    pictureColumn->addWidget(imgPrime);
    pictureColumn->addStretch(1);
    pictureColumn->addWidget(btbCalculator);
    pictureColumn->addWidget(pnl13);
    pictureColumn->addWidget(btbClose);

    pnl12 = makePanel(QStringLiteral("pnl12"), pnlRight, -1, 49);
    QVBoxLayout *decomposition = vbox(pnl12);
    lblFactor = label(QStringLiteral("lblFactor"), QStringLiteral("Factorização:"), pnl12, kRed);
    lblFactor->setVisible(false);
    pnl15 = makePanel(QStringLiteral("pnl15"), pnl12, -1, 5);
    lblDecompose = label(QStringLiteral("lblDecompose"), QString(), pnl12, kRed, -1);
    lblDecompose->setFont(uiFont(12));
    lblDecompose->setWordWrap(true);
    lblDecompose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

    pnlBottom = makePanel(QStringLiteral("pnlBottom"), m_bandSplitter);
    pnlBottom->setMinimumHeight(105);
    QVBoxLayout *bottom = vbox(pnlBottom);
    lblHistoric = label(QStringLiteral("lblHistoric"), QStringLiteral("Histórico:"), pnlBottom, Qt::black);
    JvStringGrid1 = new TJvStringGrid(pnlBottom);
    JvStringGrid1->setObjectName(QStringLiteral("JvStringGrid1"));
    JvStringGrid1->setAccessibleName(lblHistoric->text());
    bottom->addWidget(lblHistoric);
    bottom->addWidget(JvStringGrid1, 1);

    m_bandSplitter->addWidget(pnlMiddle);
    m_bandSplitter->addWidget(pnlBottom);
    m_bandSplitter->setStretchFactor(0, 1);
    m_bandSplitter->setStretchFactor(1, 0);
    m_bandSplitter->setSizes({396, 115});
    Splitter3 = m_bandSplitter->handle(1);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setCursor(Qt::SizeVerCursor);

    form->addWidget(pnlSeparator);
    form->addWidget(pnlTopLabels);
    form->addWidget(m_bandSplitter, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    m_hintPanel = new TLabel(QStringLiteral("StatusBar1Panel0"), QString(), StatusBar1);
    // 500 wide; narrower only in a window forced below its minimum, so the clock stays in sight.
    m_hintPanel->setMinimumWidth(0);
    m_hintPanel->setMaximumWidth(500);
    m_hintPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_clockPanel = makePanel(QStringLiteral("StatusBar1Panel1"), StatusBar1, 50);
    StatusBar1->addWidget(m_hintPanel, 1);
    StatusBar1->addWidget(m_clockPanel);
    setStatusBar(StatusBar1);

    // The clock sits in pnl13 in the design; the window's creation moves it into the status bar.
    JvClock1 = new TJvClock(QStringLiteral("JvClock1"), pnl13);

    m_formControls = {pnlSeparator, pnlTopLabels, pnlAllLeft, GroupBox1, Splitter1, pnlRight, Splitter3, pnlBottom, StatusBar1};
    for (QWidget *w : m_formControls)
        if (w->testAttribute(Qt::WA_SetCursor))
            m_designCursors.insert(w, w->cursor());
}

void TfrmPrimeFactors::buildMenu()
{
    auto item = [this](const QString &name, TAction *command) { return new TMenuItem(name, command, this); };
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

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("JvMainMenu1"));
    auto menu = [this, bar](const QString &name, const QString &title, std::initializer_list<QAction *> items) {
        QMenu *m = bar->addMenu(title);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name + QStringLiteral("Item"));
        bool first = true;
        for (QAction *a : items) {
            if (!first)
                m->addSeparator();
            m->addAction(a);
            first = false;
        }
        // A highlighted menu item puts its long hint into the status bar.
        connect(m, &QMenu::hovered, this, [this](QAction *a) { setApplicationHint(longHint(hintOf(a))); });
        return m;
    };
    Ficheiro1 = menu(QStringLiteral("Ficheiro1"), QStringLiteral("Ficheiro"), {ActCalculator1, ActClose1});
    Tarefas1 = menu(QStringLiteral("Tarefas1"), QStringLiteral("Tarefas"),
                    {ActRandom1, ActTestPrime1, ActLoadPrimes1, ActFactorPrimes1, ActBreak1});
    Idioma1 = menu(QStringLiteral("Idioma1"), QStringLiteral("Idioma"), {ActEnglish1, ActSpanish1, ActFrench1, ActPortuguese1});
    Ajuda1 = menu(QStringLiteral("Ajuda1"), QStringLiteral("Ajuda"), {Actualizacoes1, ActAbout1});
}

void TfrmPrimeFactors::setTabOrder()
{
    const QList<QWidget *> order = {edtNumber, btbBreak, btbRandom, btbTestPrime, btbLoadPrimes, btbFactorPrimes,
                                    JvStringGrid1, ListBox1, btbCalculator, btbClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (QWidget *w : order)
        w->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the history table instead of walking its cells.
    JvStringGrid1->setTabKeyNavigation(false);
}

void TfrmPrimeFactors::FormCreate()
{
    // Settings and language texts come with their own files; the design texts stand until then.
    JvStringGrid1->setupTitles({JvStrHolder1.Strings(0), JvStrHolder1.Strings(1), JvStrHolder1.Strings(2),
                                JvStrHolder1.Strings(3)});
    JvClock1->setParent(StatusBar1);
    JvClock1->show();
    m_clockPanel->installEventFilter(this);
    StatusBar1DrawPanel();
}

bool TfrmPrimeFactors::eventFilter(QObject *watched, QEvent *event)
{
    // The status bar lays out its panels; the clock follows panel 1 wherever it goes.
    if (watched == m_clockPanel && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        StatusBar1DrawPanel();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmPrimeFactors::StatusBar1DrawPanel()
{
    if (JvClock1->parentWidget() == StatusBar1)
        JvClock1->setGeometry(m_clockPanel->geometry());
}

void TfrmPrimeFactors::FormShow()
{
    showPicture(QStringLiteral("numbers"));
    edtNumber->setFocus(Qt::OtherFocusReason);
    activateWindow();
    edtNumber->enterAsActiveControl();
}

void TfrmPrimeFactors::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Centred on the monitor that holds the window, the first time only.
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    try {
        FormShow();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromStdString(e.what()));
    }
}

void TfrmPrimeFactors::FormDestroy()
{
    // The settings file keeps geometry and texts once it exists; nothing to save before that.
}

void TfrmPrimeFactors::ActCloseExecute()
{
    SaveHistoryFile(m_historyFileName, JvStringGrid1, JvStrHolder1.Strings(16), JvStrHolder1.Strings(17));
    close();
}

void TfrmPrimeFactors::closeEvent(QCloseEvent *event)
{
    // A running listing finishes first; the close it was asked for follows.
    if (m_listing) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TfrmPrimeFactors::ActAboutExecute() {}

void TfrmPrimeFactors::ActUpdatesExecute() {}

// Language switching arrives with the language files.
void TfrmPrimeFactors::ActLanguagePending() {}

void TfrmPrimeFactors::ActCalculatorExecute()
{
    if (m_launchCalculator)
        m_launchCalculator();
}

void TfrmPrimeFactors::ActCalculatorUpdate()
{
    ActCalculator->setEnabled(!lblDecompose->text().isEmpty());
}

void TfrmPrimeFactors::ActTestPrimeUpdate()
{
    ActTestPrime->setEnabled(!edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActLoadPrimesUpdate()
{
    ActLoadPrimes->setEnabled(!edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActFactorPrimesUpdate()
{
    ActFactorPrimes->setEnabled(!edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActRandomUpdate()
{
    ActRandom->setEnabled(edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActRandomExecute()
{
    edtNumber->setText(QString::number(QRandomGenerator::global()->bounded(1, 100000001)));
}

void TfrmPrimeFactors::edtNumberEnter()
{
    edtNumber->setColor(kPaleYellow);
    // setText, unlike clear(), also drops the undo history: Undo must not bring the number back.
    edtNumber->setText(QString());
    ListBox1->clear();
    lblFactor->setVisible(false);
    lblPrimes->setCaption(JvStrHolder1.Strings(9));
    lblTotal->setCaption(JvStrHolder1.totalAtRest());
    lblDecompose->setCaption(QString());
    showPicture(QStringLiteral("numbers"));
}

void TfrmPrimeFactors::edtNumberExit()
{
    edtNumber->setColor(Qt::white);
}

void TfrmPrimeFactors::Timer1Timer()
{
    if (!edtNumber->text().isEmpty())
        lblNote->setFontColor(kMaroon);
    else
        lblNote->setFontColor(lblNote->fontColor() == kMaroon ? kGreen : kMaroon);
}

void TfrmPrimeFactors::showPicture(const QString &name)
{
    imgPrime->setPixmap(QPixmap(QStringLiteral(":/pictures/%1.png").arg(name)));
    imgPrime->setProperty("picture", name);
}

void TfrmPrimeFactors::setFormCursors(Qt::CursorShape shape)
{
    for (QWidget *w : m_formControls)
        w->setCursor(shape);
    setCursor(shape);
}

void TfrmPrimeFactors::restoreFormCursors()
{
    // Back to each control's own cursor: the splitters keep their resize cursors.
    for (QWidget *w : m_formControls) {
        if (m_designCursors.contains(w))
            w->setCursor(m_designCursors.value(w));
        else
            w->unsetCursor();
    }
    unsetCursor();
}

void TfrmPrimeFactors::idleUpdate()
{
    for (TAction *action : m_actions)
        emit action->update();
    // While a menu is open the highlighted item owns the hint.
    if (!qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        setApplicationHint(hintUnderPointer());
}

QString TfrmPrimeFactors::hintUnderPointer() const
{
    for (QWidget *w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
        const QString hint = hintOf(w);
        if (!hint.isEmpty())
            return longHint(hint);
        if (w == this)
            break;
    }
    return QString();
}

void TfrmPrimeFactors::setApplicationHint(const QString &hint)
{
    if (hint == m_applicationHint)
        return;
    m_applicationHint = hint;
    ApplicationEvents1Hint();
}

void TfrmPrimeFactors::ApplicationEvents1Hint()
{
    m_hintPanel->setCaption(m_applicationHint);
}

void TfrmPrimeFactors::handleMessagesOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
