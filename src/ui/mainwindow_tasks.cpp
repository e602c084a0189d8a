// The main window's task commands: number entry preparation, primality test,
// prime listing with its Stop command, and factorization.
#include "ui/mainwindow.h"

#include "ui/actions.h"
#include "ui/dialogs.h"
#include "history/elapsedclock.h"
#include "tasks/factorization.h"
#include "history/historygrid.h"
#include "history/historyrows.h"
#include "tasks/primelisting.h"
#include "ui/listbox/tlistbox.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QProgressBar>
#include <QScopeGuard>

namespace {

// Marks a task that hands pending messages to the window system itself; idle
// updates wait until it has ended.
class TaskScope
{
public:
    explicit TaskScope(int &depth) : m_depth(depth) { ++m_depth; }
    ~TaskScope() { --m_depth; }
    Q_DISABLE_COPY(TaskScope)

private:
    int &m_depth;
};

} // namespace

bool TfrmPrimeFactors::PrepareNumberEntry()
{
    QString text = edtNumber->text();
    if (text.isEmpty())
        return false;
    qsizetype zeros = 0;
    while (zeros < text.size() && text.at(zeros) == u'0')
        ++zeros;
    text.remove(0, zeros);
    edtNumber->setText(text);
    bool converts = false;
    text.toInt(&converts, 10);
    if (!converts)
        showMessage(this, JvStrHolder1.Strings(4), JvStrHolder1.Strings(20), QMessageBox::Critical);
    handleMessagesOnce();
    return converts;
}

void TfrmPrimeFactors::ActTestPrimeExecute()
{
    if (!PrepareNumberEntry())
        return;
    ElapsedClock clock;
    clock.start();
    const QString entry = edtNumber->text();
    const bool prime = m_engine.isPrime(entry.toInt()) != 0;
    showMessage(this, JvStrHolder1.Strings(5), JvStrHolder1.primalityAnswer(entry, prime), QMessageBox::Information);
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    AppendHistoryRow(JvStringGrid1, {edtNumber->text(), JvStrHolder1.Strings(15), elapsed});
}

namespace {

// What the listing loop sees of the window.
struct ListingWindow
{
    TfrmPrimeFactors *w;

    void showPercent(int64_t percent)
    {
        const QString text = w->JvStrHolder1.progressText(percent);
        if (text != w->lblProgress->text()) {
            w->lblProgress->setCaption(text);
            w->lblProgress->repaint();
        }
    }
    void append(const int32_t *values, int count)
    {
        w->ListBox1->add(values, count);
    }
    void turn(int64_t position)
    {
        w->JvProgressBar1->setValue(int(position));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    int64_t position() const { return w->JvProgressBar1->value(); }
};

} // namespace

void TfrmPrimeFactors::ActLoadPrimesExecute()
{
    if (!PrepareNumberEntry())
        return;
    ActLoadPrimes->setEnabled(false);
    ActLoadPrimes->Tag = 0;
    ActTestPrime->setEnabled(false);
    ActFactorPrimes->setEnabled(false);
    ElapsedClock clock;
    clock.start();
    showPicture(QStringLiteral("holmes"));
    setFormCursors(Qt::WaitCursor);
    ActBreak->setEnabled(true);
    btbBreak->setCursor(Qt::PointingHandCursor);
    const int n = edtNumber->text().toInt();
    JvProgressBar1->setRange(0, n);
    JvProgressBar1->setValue(0);
    ListBox1->clear();
    edtNumber->setEnabled(false);
    ListBox1->beginUpdate();

    bool ended = false;
    // A failure inside the loop (a progress text that does not format, say)
    // must not leave the window locked as a running listing leaves it.
    auto unlock = qScopeGuard([&] {
        if (ended)
            return;
        ListBox1->endUpdate();
        restoreFormCursors();
        ActBreak->setEnabled(false);
        unlockAfterListing();
    });
    {
        TaskScope task(m_taskDepth);
        m_listing = true;
        ListingWindow window{this};
        listing::run(n, m_engine.isPrime, ActLoadPrimes->Tag, window);
    }
    ListBox1->endUpdate();
    lblPrimes->setCaption(JvStrHolder1.Strings(9));
    lblTotal->setCaption(JvStrHolder1.totalText(ListBox1->count()));
    JvProgressBar1->setValue(0);
    lblProgress->setCaption(JvStrHolder1.Strings(18));
    restoreFormCursors();
    ActBreak->setEnabled(false);
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    if (ActLoadPrimes->Tag != 0)
        showMessage(this, JvStrHolder1.Strings(5), JvStrHolder1.Strings(21), QMessageBox::Information);
    else
        AppendHistoryRow(JvStringGrid1, {edtNumber->text(), JvStrHolder1.Strings(10), elapsed});
    showPicture(QStringLiteral("arabe"));
    unlockAfterListing();
    ended = true;
    if (m_closeRequested)
        close();
}

void TfrmPrimeFactors::unlockAfterListing()
{
    ActLoadPrimes->setEnabled(true);
    ActTestPrime->setEnabled(true);
    ActFactorPrimes->setEnabled(true);
    edtNumber->setEnabled(true);
    m_listing = false;
}

void TfrmPrimeFactors::ActBreakExecute()
{
    ActLoadPrimes->Tag = 1;
    ListBox1->clear();
    lblPrimes->setCaption(JvStrHolder1.Strings(9));
    lblTotal->setCaption(JvStrHolder1.totalAtRest());
    JvProgressBar1->setValue(0);
    lblProgress->setCaption(JvStrHolder1.Strings(18));
    restoreFormCursors();
}

void TfrmPrimeFactors::ActFactorPrimesExecute()
{
    if (!PrepareNumberEntry())
        return;
    TaskScope task(m_taskDepth);
    ElapsedClock clock;
    clock.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    showPicture(QStringLiteral("holmes"));
    // The factor texts are gathered in a hidden list, as the result list does.
    auto *factorList = new TListBox(this);
    factorList->setVisible(false);
    auto dropList = qScopeGuard([factorList] { delete factorList; });
    const int n = edtNumber->text().toInt();
    JvProgressBar1->setRange(0, n);
    JvProgressBar1->setValue(0);
    for (qint32 factor : findFactors(m_engine, n)) {
        // The entry may have been emptied while pending input was served; no division by zero then.
        const qint64 maximum = JvProgressBar1->maximum();
        lblProgress->setCaption(JvStrHolder1.progressText(maximum > 0 ? JvProgressBar1->value() * 100 / maximum : 0));
        JvProgressBar1->setValue(JvProgressBar1->value() + 1);
        JvProgressBar1->repaint();
        factorList->add(factor);
        handleMessagesOnce();
    }
    const QString factorText = joinFactors(factorList->items());
    lblFactor->setVisible(true);
    lblDecompose->setCaption(edtNumber->text() + QStringLiteral(" = ") + factorText);
    delete factorList;
    dropList.dismiss();
    QApplication::restoreOverrideCursor();
    restoreCursor.dismiss();
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    AppendHistoryRow(JvStringGrid1, {edtNumber->text(), JvStrHolder1.Strings(3), elapsed, factorText});
    showPicture(QStringLiteral("arabe"));
    JvProgressBar1->setValue(0);
    lblProgress->setCaption(JvStrHolder1.Strings(18));
}
