// The window-test fixture and the small comparisons the tests share.
#include "testkit/window/taskwindow.h"

#include "app/application.h"
#include "history/elapsedclock.h"
#include "history/historymodel.h"
#include "settings/settingsfile.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"

#include <QApplication>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// Opens a main window on a chosen prime engine for tests, and turns its state into strings a test
// can compare whole. The constructor and restart both go through open, which builds the window,
// hands it to the application when that is a TApplication, records its progress captions and shows
// it. The hook fake::beforeIsPrime is global to all windows, so the destructor clears it. The free
// functions below put control states, progress captions and message boxes into fixed wordings.
uint8_t ORVANTA_CALL hookedEverythingPrime(int32_t value)
{
    if (fake::beforeIsPrime)
        fake::beforeIsPrime(value);
    return 1;
}

// Only the primality test is chosen here; findFactors goes into the engine as given.
PrimeEngine engineWith(Primality primality, FindFactorsFunc findFactors)
{
    return {primality == Primality::Reference ? &fake::hookedIsPrime : &hookedEverythingPrime, findFactors};
}

namespace {

// Null when the test runs under another kind of application object, so callers check before using
// it.
TApplication *programApplication()
{
    return qobject_cast<TApplication *>(QCoreApplication::instance());
}

} // namespace

// The program folder is set before open, so that the window is already built against the fixture's
// own folder.
TaskWindow::TaskWindow(const PrimeEngine &engine)
    : m_engine(engine)
{
    setProgramFolder(programFolder.path());
    open();
}

// The application lets go of the old window before it is destroyed, or it would keep a dangling
// pointer. Engine, program folder and the progressTexts gathered so far carry over to the new
// window.
void TaskWindow::restart()
{
    if (TApplication *app = programApplication())
        app->setMainForm(nullptr);
    window.reset();
    open();
}

void TaskWindow::open()
{
    window = std::make_unique<TfrmPrimeFactors>(m_engine);
    // Where the program checks for an update: once the window is made, before it is shown.
    window->checkForUpdatesAtStart();
    // Closing must never write a history file into the working directory.
    window->setHistoryFileName(QString());
    // Idle-time updates reach the window as they reach the program's: through the application.
    if (TApplication *app = programApplication())
        app->setMainForm(window.get());
    // The label is the sender, so the connection ends with it, and each reopened window needs its
    // own.
    QObject::connect(window->ui().lblProgress, &CaptionLabel::captionChanged,
                     [this](const QString &text) { progressTexts << text; });
    window->show();
    // A window not exposed in time only gives a warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the main window was not exposed");
}

TaskWindow::~TaskWindow()
{
    if (TApplication *app = programApplication())
        app->setMainForm(nullptr);
    fake::beforeIsPrime = nullptr;
}

// Null when no main window is visible; a hidden one doesn't count.
TfrmPrimeFactors *shownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TfrmPrimeFactors *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

int TaskWindow::historyRows() const
{
    return ui().history->rowCount() - 1;
}

// With a single row in the model, where historyRows gives 0, this returns that first row.
QStringList TaskWindow::lastHistoryRow() const
{
    return ui().history->rows().value(ui().history->rowCount() - 1);
}

QString TaskWindow::picture() const
{
    return ui().imgPrime->property("picture").toString();
}

QString percentText(int percent)
{
    return QStringLiteral("A processar, %1% concluído...").arg(percent);
}

QStringList percentTexts(const QList<int> &percents)
{
    QStringList texts;
    for (int p : percents)
        texts << percentText(p);
    return texts;
}

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// One word for the cursors of the window and its top-level controls.
QString cursors(const TfrmPrimeFactors &w)
{
    const MainWindowUi &ui = w.ui();
    const QList<const QWidget *> controls = {&w, ui.pnlTopLabels, ui.GroupBox1, ui.pnlRight, ui.pnlBottom, ui.StatusBar1};
    auto all = [&](Qt::CursorShape shape) {
        return std::all_of(controls.begin(), controls.end(), [shape](const QWidget *c) { return c->cursor().shape() == shape; });
    };
    // One differing cursor among the six widgets is enough for "mixed".
    if (all(Qt::WaitCursor))
        return QStringLiteral("wait");
    if (all(Qt::ArrowCursor))
        return QStringLiteral("arrow");
    return QStringLiteral("mixed");
}

} // namespace

QString availability(const TfrmPrimeFactors &w)
{
    const MainWindowUi &ui = w.ui();
    return QStringLiteral("list:%1 test:%2 factor:%3 entry:%4 stop:%5 cursor:%6")
        .arg(onOff(ui.ActLoadPrimes->isEnabled()), onOff(ui.ActTestPrime->isEnabled()),
             onOff(ui.ActFactorPrimes->isEnabled()), onOff(ui.edtNumber->isEnabled()), onOff(ui.ActBreak->isEnabled()),
             cursors(w));
}

// Compared whole with what availability returns, so field order and spelling must match its
// format.
const QString AtRest = QStringLiteral("list:on test:on factor:on entry:on stop:off cursor:arrow");
const QString Busy = QStringLiteral("list:off test:off factor:off entry:off stop:on cursor:wait");

bool isElapsedText(const QString &text)
{
    // Escaped because a locale's separator may be a pattern character: an unescaped "." would
    // match anything. With ":", "01:02:03.456" matches and "1:02:03.456" doesn't.
    const QString sep = QRegularExpression::escape(QString(localeTimeSeparator()));
    static const QString pattern = QStringLiteral("^\\d\\d%1\\d\\d%1\\d\\d\\.\\d\\d\\d$");
    return QRegularExpression(pattern.arg(sep)).match(text).hasMatch();
}

QString boxLine(const MessageRequest &box)
{
    QString icon;
    switch (box.icon) {
    case QMessageBox::Information: icon = QStringLiteral("information"); break;
    case QMessageBox::Critical: icon = QStringLiteral("error"); break;
    case QMessageBox::Warning: icon = QStringLiteral("warning"); break;
    case QMessageBox::Question: icon = QStringLiteral("question"); break;
    default: icon = QStringLiteral("none"); break;
    }
    // One arg call fills all three places at once, so a "%2" inside a title or text stays as it
    // is.
    return QStringLiteral("%1 | %2 | %3").arg(box.title, box.text, icon);
}
