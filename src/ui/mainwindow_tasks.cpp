// The main window's task commands: number entry preparation, primality test, prime listing
// with its Stop command, and factorization. The listing and the factorization run in their
// tasks (ListingTask, FactorizationTask); the window locks itself for them (BusyWindow) and
// shows what they report.
#include "ui/mainwindow.h"

#include "history/elapsedclock.h"
#include "history/historymodel.h"
#include "history/historyrows.h"
#include "primelist/listingtask.h"
#include "tasks/factorization.h"
#include "tasks/factorizationtask.h"
#include "ui/busywindow.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/historygrid.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"
#include "ui/throttledannouncements.h"

#include <QAbstractButton>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <optional>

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
        showMessage(this, m_messages.Strings(Message::WarningTitle), m_messages.Strings(Message::NumberTooLarge),
                    QMessageBox::Critical);
    handleMessagesOnce();
    return converts ? std::optional<int>(number) : std::nullopt;
}

void TfrmPrimeFactors::ActTestPrimeExecute()
{
    // A click served in a running task's turns starts nothing: tasks never nest.
    if (isTaskRunning())
        return;
    // Held while the entry is prepared too, as that serves pending input.
    const BusyWindow busy(m_taskControls);
    const std::optional<int> number = PrepareNumberEntry();
    if (!number)
        return;
    ElapsedClock clock;
    clock.start();
    const QString entry = m_ui.edtNumber->text();
    const bool prime = m_engine.isPrime(*number) != 0;
    showMessage(this, m_messages.Strings(Message::InformationTitle), m_messages.primalityAnswer(entry, prime),
                QMessageBox::Information);
    const QString elapsed = elapsedTimeText(clock.elapsedMs());
    AppendHistoryRow(m_ui.history, {m_ui.edtNumber->text(), m_messages.Strings(Message::PrimalityAction), elapsed});
}

void TfrmPrimeFactors::connectListing()
{
    m_listing = new ListingTask(m_engine, this);
    connect(m_listing, &ListingTask::started, this, [this](ValueSource *model) {
        // The list shows the rows as the loop finds them; it redraws only at the end.
        m_ui.ListBox1->setSource(model);
        m_ui.ListBox1->beginUpdate();
    });
    // The progress texts are read from the table at every change, so a table refilled
    // meanwhile shows at once.
    connect(m_listing, &ListingTask::percentReached, this, [this](qint64 percent) {
        const QString text = m_messages.progressText(percent);
        if (text != m_ui.lblProgress->caption()) {
            m_ui.lblProgress->setCaption(text);
            m_ui.lblProgress->repaint();
        }
    });
    connect(m_listing, &ListingTask::progressed, this,
            [this](qint64 position) { m_ui.JvProgressBar1->setValue(int(position)); });
    connect(m_listing, &ListingTask::finished, this, [this] {
        // A stopped listing leaves nothing: its rows go once the loop is out of them.
        if (m_listing->wasStopped())
            m_ui.ListBox1->clear();
        m_ui.ListBox1->endUpdate();
        m_ui.lblPrimes->setCaption(m_messages.Strings(Message::PrimesCaption));
        m_ui.lblTotal->setCaption(m_messages.totalText(m_listing->count()));
        m_ui.JvProgressBar1->setValue(0);
        m_ui.lblProgress->setCaption(m_messages.Strings(Message::ProgressIdle));
    });
}

void TfrmPrimeFactors::runTask(TaskHold hold, const TaskBody &task)
{
    if (isTaskRunning())
        return;
    // Disabling the button and the entry moves the focus away; it comes back last.
    const QPointer<QWidget> origin = focusWidget();
    auto focusBack = qScopeGuard([this, origin] { returnFocus(origin); });
    BusyWindow busy(m_taskControls);
    const std::optional<int> number = PrepareNumberEntry();
    if (!number)
        return;
    // Its turns serve clicks; the task buttons look as refused as they are.
    busy.lockCommands();
    // A close asked for while the listing runs is made when it has ended.
    if (hold == TaskHold::Stoppable)
        busy.holdClose();
    ElapsedClock clock;
    clock.start();
    if (hold == TaskHold::Program)
        busy.showApplicationWaitCursor();
    showPicture(QStringLiteral("holmes"));
    if (hold == TaskHold::Stoppable)
        busy.showWaitCursors();
    m_ui.JvProgressBar1->setRange(0, *number);
    m_ui.JvProgressBar1->setValue(0);
    task(busy, *number, clock);
}

void TfrmPrimeFactors::ActLoadPrimesExecute()
{
    runTask(TaskHold::Stoppable, [this](BusyWindow &busy, int number, const ElapsedClock &clock) {
        busy.lockEntry();
        // The bar moves at every slice and its text at every percent: too fast for speech.
        std::optional<ThrottledAnnouncements> announcements(std::in_place,
            QList<QObject *>{m_ui.JvProgressBar1, m_ui.lblProgress});
        // A failure inside the loop (a progress text that does not format, say) leaves the
        // window at rest, as the end of a listing does; the rest is given back by busy.
        auto toRest = qScopeGuard([this] {
            if (m_ui.ListBox1->isUpdating())
                m_ui.ListBox1->endUpdate();
            showAtRest();
        });

        m_listing->run(number);

        toRest.dismiss();
        // Readers hear the state the listing leaves, before any box.
        announcements.reset();
        busy.restoreCursors();
        const QString elapsed = elapsedTimeText(clock.elapsedMs());
        if (m_listing->wasStopped())
            showMessage(this, m_messages.Strings(Message::InformationTitle),
                        m_messages.Strings(Message::ListingStopped), QMessageBox::Information);
        else {
            AppendHistoryRow(m_ui.history,
                             {m_ui.edtNumber->text(), m_messages.Strings(Message::ListingAction), elapsed});
            // A box tells of a stop; the total is the answer a reader waits for otherwise.
            m_ui.StatusBar1->announce(m_ui.lblTotal->caption());
        }
        showPicture(QStringLiteral("arabe"));
        busy.unlock();
        if (m_taskControls.closeRequested())
            close();
    });
}

bool TfrmPrimeFactors::closingOrHidden() const
{
    return m_taskControls.closeRequested() || m_closing || !isVisible();
}

void TfrmPrimeFactors::returnFocus(QWidget *origin)
{
    // A close waiting for the listing, or under way, must not enter the number box.
    if (closingOrHidden())
        return;
    // The user left the entry meanwhile (a click served in the task's turns): entering it
    // again would empty its number, so the focus stays where the user put it.
    NumberEdit *entry = m_ui.edtNumber;
    if (origin == entry && !entry->isActiveControl() && !entry->text().isEmpty()) {
        QWidget *now = focusWidget();
        if (!now || !now->isEnabled() || now == static_cast<QWidget *>(m_ui.JvStringGrid1))
            handFocusOn(entry);
        return;
    }
    if (origin && origin->window() == this && origin->isEnabled() && origin->isVisible()) {
        if (focusWidget() != origin)
            origin->setFocus(Qt::OtherFocusReason);
        return;
    }
    handFocusOn(origin);
}

void TfrmPrimeFactors::handFocusOn(QWidget *from)
{
    if (closingOrHidden())
        return;
    // An empty entry is where the next number goes; entering one that holds a number would
    // empty it.
    NumberEdit *entry = m_ui.edtNumber;
    if (entry->isEnabled() && entry->text().isEmpty()) {
        if (focusWidget() != entry)
            entry->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Else the next command button that can be pressed: the drawn number's test after the
    // random button. Never the history table, whose keys would leave the commands behind.
    QWidget *start = from && from->window() == this ? from : static_cast<QWidget *>(m_ui.btbRandom);
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (qobject_cast<QAbstractButton *>(w) && w->window() == this && w->isEnabled() && w->isVisible()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TfrmPrimeFactors::ActBreakExecute()
{
    // A running listing sees the flag at its next pass and empties the list once its loop
    // has ended; it owns the rows until then.
    m_listing->stop();
    if (!m_listing->isRunning())
        m_ui.ListBox1->clear();
    m_ui.lblPrimes->setCaption(m_messages.Strings(Message::PrimesCaption));
    m_ui.lblTotal->setCaption(m_messages.totalAtRest());
    m_ui.JvProgressBar1->setValue(0);
    m_ui.lblProgress->setCaption(m_messages.Strings(Message::ProgressIdle));
    m_taskControls.restoreFormCursors();
}

void TfrmPrimeFactors::showFactorProgress()
{
    // The entry may have been emptied while pending input was served; no division by zero then.
    const qint64 maximum = m_ui.JvProgressBar1->maximum();
    m_ui.lblProgress->setCaption(m_messages.progressText(maximum > 0 ? m_ui.JvProgressBar1->value() * 100 / maximum : 0));
    m_ui.JvProgressBar1->setValue(m_ui.JvProgressBar1->value() + 1);
    m_ui.JvProgressBar1->repaint();
}

void TfrmPrimeFactors::showAtRest()
{
    showPicture(QStringLiteral("arabe"));
    m_ui.JvProgressBar1->setValue(0);
    m_ui.lblProgress->setCaption(m_messages.Strings(Message::ProgressIdle));
}

void TfrmPrimeFactors::ActFactorPrimesExecute()
{
    runTask(TaskHold::Program, [this](BusyWindow &busy, int number, const ElapsedClock &clock) {
        // Whatever ends the task, a failure included, leaves the window at rest.
        auto toRest = qScopeGuard([this] { showAtRest(); });
        // A task of its own for each run: one started from this one's turns has its own factors.
        FactorizationTask task(m_engine);
        connect(&task, &FactorizationTask::factorReached, this, &TfrmPrimeFactors::showFactorProgress);
        if (!task.run(number)) {
            // A library's broken answer is neither shown nor recorded; the window rests before the box.
            busy.restoreCursors();
            toRest.dismiss();
            showAtRest();
            showMessage(this, m_messages.Strings(Message::WarningTitle), brokenFactorsText(number),
                        QMessageBox::Critical);
            return;
        }
        const QString factorText = task.factorText();
        m_ui.lblFactor->setVisible(true);
        m_ui.lblDecompose->setCaption(m_ui.edtNumber->text() + QStringLiteral(" = ") + factorText);
        busy.restoreCursors();
        const QString elapsed = elapsedTimeText(clock.elapsedMs());
        AppendHistoryRow(m_ui.history,
                         {m_ui.edtNumber->text(), m_messages.Strings(Message::Factorization), elapsed, factorText});
        // No box follows a factorization: its answer is heard from the status bar.
        m_ui.StatusBar1->announce(m_ui.lblDecompose->caption());
    });
}
