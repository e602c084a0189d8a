// The application object: error box and idle-time updates.
#include "app/application.h"

#include "version.h"
#include "app/singlepress.h"
#include "app/xdisplay.h"
#include "ui/caretrest.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"

#include <QAbstractEventDispatcher>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Orvanta"));
    // No display name: on X11 Qt would append it to every window title.
    setApplicationVersion(QString::fromLatin1(orvanta::version::kText));
    // The dispatcher is about to wait: the queue is empty, so this is idle time.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] { idle(); });
    // One press, one command, however long the command runs and whichever window it opens.
    new SinglePressFilter(this);
    // An idle window sleeps: nothing blinks for nobody.
    new CaretRest(CaretRest::kRest, this);
    orvanta::keyboard::requestDetectableRepeat();
    orvanta::display::widenDrawingSocket();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showErrorBox(QString::fromStdString(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown failure"));
    }
    return false;
}

void TApplication::setMainForm(TfrmPrimeFactors *form)
{
    m_mainForm = form;
}

bool TApplication::idle()
{
    TfrmPrimeFactors *form = m_mainForm;
    if (m_inIdle || !form || !form->isVisible() || !form->isEnabled() || activeModalWidget() || form->isTaskRunning())
        return false;
    m_inIdle = true;
    try {
        form->idleUpdate();
    } catch (const std::exception &e) {
        m_inIdle = false;
        showErrorBox(QString::fromStdString(e.what()));
        return true;
    }
    m_inIdle = false;
    return true;
}
