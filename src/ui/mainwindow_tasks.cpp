// The main window's task commands: number entry preparation, primality test,
// prime listing with its Stop command, and factorization.
#include "ui/mainwindow.h"

#include "history/elapsedclock.h"
#include "history/historymodel.h"
#include "history/historyrows.h"
#include "tasks/factorization.h"
#include "tasks/primelisting.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "primelist/primerange.h"
#include "ui/throttledannouncements.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <optional>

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

std::optional<int> TfrmPrimeFactors::PrepareNumberEntry()
{
    QString text = m_ui.edtNumber->text();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < text.size() && text.at(zeros) == u'0')
        ++zeros;
    text.remove(0, zeros);
    m_ui.edtNumber->setText(text);
    bool converts = false;
    const int number = text.toInt(&converts, 10);
    if (!converts)
        showMessage(this, m_messages.Strings(4), m_messages.Strings(20), QMessageBox::Critical);
    handleMessagesOnce();
    return converts ? std::optional<int>(number) : std::nullopt;
}

void TfrmPrimeFactors::ActTestPrimeExecute()
{
    const std::optional<int> number = PrepareNumberEntry();
    if (!number)
        return;
    ElapsedClock clock;
    clock.start();
    const QString entry = m_ui.edtNumber->text();
    const bool prime = m_engine.isPrime(*number) != 0;
    showMessage(this, m_messages.Strings(5), m_messages.primalityAnswer(entry, prime), QMessageBox::Information);
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    AppendHistoryRow(m_ui.history, {m_ui.edtNumber->text(), m_messages.Strings(15), elapsed});
}

namespace {

// What the listing loop sees of the window: the found primes go to the model, the position
// is the loop's own, which a Stop sets back to 0 as it does the bar. The progress texts are
// read from the table at every change, so a table refilled meanwhile shows at once.
struct ListingAdapter
{
    const MessageTable &messages;
    CaptionLabel *progress;
    QProgressBar *bar;
    ValueSource &model;
    int64_t &reached;

    void showPercent(int64_t percent)
    {
        const QString text = messages.progressText(percent);
        if (text != progress->caption()) {
            progress->setCaption(text);
            progress->repaint();
        }
    }
    void append(const int32_t *values, int count) { model.append(values, count); }
    void turn(int64_t position)
    {
        reached = position;
        bar->setValue(int(position));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    int64_t position() const { return reached; }
};

} // namespace

void TfrmPrimeFactors::ActLoadPrimesExecute()
{
    const std::optional<int> number = PrepareNumberEntry();
    if (!number)
        return;
    // Disabling the button and the entry moves the focus away; it comes back last.
    const QPointer<QWidget> origin = focusWidget();
    auto focusBack = qScopeGuard([this, origin] { returnFocus(origin); });
    m_ui.ActLoadPrimes->setEnabled(false);
    m_stopListing = 0;
    m_ui.ActTestPrime->setEnabled(false);
    m_ui.ActFactorPrimes->setEnabled(false);
    ElapsedClock clock;
    clock.start();
    showPicture(QStringLiteral("holmes"));
    setFormCursors(Qt::WaitCursor);
    m_ui.ActBreak->setEnabled(true);
    m_ui.btbBreak->setCursor(Qt::PointingHandCursor);
    const int n = *number;
    m_ui.JvProgressBar1->setRange(0, n);
    m_ui.JvProgressBar1->setValue(0);
    // The list keeps what the listing finds as a range of primes that the engine lists again
    // where the list is read, not fifty million numbers.
    auto primes = std::make_unique<PrimeRange>(m_engine);
    m_ui.ListBox1->setSource(primes.get());
    m_primes = std::move(primes);
    m_ui.edtNumber->setEnabled(false);
    m_ui.ListBox1->beginUpdate();
    // The bar moves at every slice and its text at every percent: too fast for speech.
    std::optional<ThrottledAnnouncements> announcements(std::in_place,
        QList<QObject *>{m_ui.JvProgressBar1, m_ui.lblProgress});

    bool ended = false;
    // A failure inside the loop (a progress text that does not format, say)
    // must not leave the window locked as a running listing leaves it.
    auto unlock = qScopeGuard([&] {
        if (ended)
            return;
        m_ui.ListBox1->endUpdate();
        restoreFormCursors();
        m_ui.ActBreak->setEnabled(false);
        m_ui.JvProgressBar1->setValue(0);
        m_ui.lblProgress->setCaption(m_messages.Strings(18));
        showPicture(QStringLiteral("arabe"));
        unlockAfterListing();
    });
    {
        TaskScope task(m_taskDepth);
        m_listing = true;
        m_listingPosition = 0;
        ListingAdapter adapter{m_messages, m_ui.lblProgress, m_ui.JvProgressBar1, *m_primes, m_listingPosition};
        orvanta::listing::run(n, m_engine, m_stopListing, adapter);
    }
    // A stopped listing leaves nothing: its rows go once the loop is out of them.
    if (m_stopListing != 0)
        m_ui.ListBox1->clear();
    m_ui.ListBox1->endUpdate();
    m_ui.lblPrimes->setCaption(m_messages.Strings(9));
    m_ui.lblTotal->setCaption(m_messages.totalText(m_stopListing != 0 ? 0 : m_primes->count()));
    m_ui.JvProgressBar1->setValue(0);
    m_ui.lblProgress->setCaption(m_messages.Strings(18));
    // Readers hear the state the listing leaves, before any box.
    announcements.reset();
    restoreFormCursors();
    m_ui.ActBreak->setEnabled(false);
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    if (m_stopListing != 0)
        showMessage(this, m_messages.Strings(5), m_messages.Strings(21), QMessageBox::Information);
    else
        AppendHistoryRow(m_ui.history, {m_ui.edtNumber->text(), m_messages.Strings(10), elapsed});
    showPicture(QStringLiteral("arabe"));
    unlockAfterListing();
    ended = true;
    if (m_closeRequested)
        close();
}

void TfrmPrimeFactors::unlockAfterListing()
{
    m_ui.ActLoadPrimes->setEnabled(true);
    m_ui.ActTestPrime->setEnabled(true);
    m_ui.ActFactorPrimes->setEnabled(true);
    m_ui.edtNumber->setEnabled(true);
    m_listing = false;
}

void TfrmPrimeFactors::returnFocus(QWidget *origin)
{
    // A close waiting for the listing, or under way, must not enter the number box.
    if (m_closeRequested || m_closing || !isVisible())
        return;
    QWidget *target = origin && origin->window() == this && origin->isEnabled() && origin->isVisible()
        ? origin
        : static_cast<QWidget *>(m_ui.edtNumber);
    if (target->isEnabled() && focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
}

void TfrmPrimeFactors::ActBreakExecute()
{
    m_stopListing = 1;
    // The loop sees the flag at its next pass, which starts again from 0 as the bar does;
    // it owns the rows until then, and the list is emptied when it has ended.
    m_listingPosition = 0;
    if (!m_listing)
        m_ui.ListBox1->clear();
    m_ui.lblPrimes->setCaption(m_messages.Strings(9));
    m_ui.lblTotal->setCaption(m_messages.totalAtRest());
    m_ui.JvProgressBar1->setValue(0);
    m_ui.lblProgress->setCaption(m_messages.Strings(18));
    restoreFormCursors();
}

void TfrmPrimeFactors::ActFactorPrimesExecute()
{
    const std::optional<int> number = PrepareNumberEntry();
    if (!number)
        return;
    const QPointer<QWidget> origin = focusWidget();
    auto focusBack = qScopeGuard([this, origin] { returnFocus(origin); });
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
    const int n = *number;
    m_ui.JvProgressBar1->setRange(0, n);
    m_ui.JvProgressBar1->setValue(0);
    const auto rest = [this] {
        showPicture(QStringLiteral("arabe"));
        m_ui.JvProgressBar1->setValue(0);
        m_ui.lblProgress->setCaption(m_messages.Strings(18));
    };
    // Whatever ends the task, a failure included, leaves the window at rest.
    auto toRest = qScopeGuard(rest);
    const std::optional<QList<qint32>> factors = findFactors(m_engine, n);
    if (!factors) {
        // A library's broken answer is neither shown nor recorded; the window rests before the box.
        delete factorList;
        dropList.dismiss();
        QApplication::restoreOverrideCursor();
        restoreCursor.dismiss();
        toRest.dismiss();
        rest();
        showMessage(this, m_messages.Strings(4), brokenFactorsText(n), QMessageBox::Critical);
        return;
    }
    for (qint32 factor : *factors) {
        // The entry may have been emptied while pending input was served; no division by zero then.
        const qint64 maximum = m_ui.JvProgressBar1->maximum();
        m_ui.lblProgress->setCaption(m_messages.progressText(maximum > 0 ? m_ui.JvProgressBar1->value() * 100 / maximum : 0));
        m_ui.JvProgressBar1->setValue(m_ui.JvProgressBar1->value() + 1);
        m_ui.JvProgressBar1->repaint();
        factorList->add(factor);
        handleMessagesOnce();
    }
    const QString factorText = joinFactors(factorList->items());
    m_ui.lblFactor->setVisible(true);
    m_ui.lblDecompose->setCaption(m_ui.edtNumber->text() + QStringLiteral(" = ") + factorText);
    delete factorList;
    dropList.dismiss();
    QApplication::restoreOverrideCursor();
    restoreCursor.dismiss();
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    AppendHistoryRow(m_ui.history, {m_ui.edtNumber->text(), m_messages.Strings(3), elapsed, factorText});
}
