// The main window locked for a task, and given back part by part or all at once.
#include "ui/busywindow.h"

#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/mainwindowui.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"

#include <QApplication>
#include <QGroupBox>

// A task takes hold of the window through a BusyWindow's lock steps, each of which changes
// controls by way of the shared TaskControls and sets a flag. restoreCursors() and unlock() undo
// the flagged parts alone and clear the flags, so a task may call them early and the destructor
// can call them again. keepDesignCursors() has to run before the first wait cursors: until then
// the list of form controls is empty and only the window's own cursor changes.
TaskControls::TaskControls(QWidget *window, const MainWindowUi &ui)
    : m_window(window), m_ui(ui)
{
}

void TaskControls::keepDesignCursors()
{
    m_formControls = {m_ui.pnlSeparator, m_ui.pnlTopLabels, m_ui.pnlAllLeft, m_ui.GroupBox1, m_ui.Splitter1,
                      m_ui.pnlRight, m_ui.Splitter3, m_ui.pnlBottom, m_ui.StatusBar1};
    m_designCursors.clear();
    // For a control without a cursor of its own, cursor() returns the inherited one; saving that
    // would later pin it on the control, so only those with WA_SetCursor are kept.
    for (QWidget *w : std::as_const(m_formControls))
        if (w->testAttribute(Qt::WA_SetCursor))
            m_designCursors.insert(w, w->cursor());
}

void TaskControls::setFormCursors(Qt::CursorShape shape)
{
    for (QWidget *w : std::as_const(m_formControls))
        w->setCursor(shape);
    m_window->setCursor(shape);
}

void TaskControls::restoreFormCursors()
{
    for (QWidget *w : std::as_const(m_formControls)) {
        if (m_designCursors.contains(w))
            w->setCursor(m_designCursors.value(w));
        else
            w->unsetCursor();
    }
    m_window->unsetCursor();
}

bool TaskControls::deferClose()
{
    if (m_closeHolds == 0)
        return false;
    m_closeRequested = true;
    return true;
}

BusyWindow::BusyWindow(TaskControls &controls)
    : m_controls(controls)
{
    ++m_controls.m_tasks;
}

BusyWindow::~BusyWindow()
{
    restoreCursors();
    unlock();
    // Counted down last, so isBusy() is still true while the controls are being enabled again.
    --m_controls.m_tasks;
}

void BusyWindow::lockCommands()
{
    const MainWindowUi &ui = m_controls.m_ui;
    ui.ActLoadPrimes->setEnabled(false);
    ui.ActTestPrime->setEnabled(false);
    ui.ActFactorPrimes->setEnabled(false);
    m_commands = true;
}

void BusyWindow::showWaitCursors()
{
    m_controls.setFormCursors(Qt::WaitCursor);
    m_controls.m_ui.ActBreak->setEnabled(true);
    m_controls.m_ui.btbBreak->setCursor(Qt::PointingHandCursor);
    m_waitCursors = true;
}

void BusyWindow::showApplicationWaitCursor()
{
    // Override cursors stack up, and the flag makes restoreCursors() pop just one, so a second
    // call during the same hold would leave an hourglass behind.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_applicationCursor = true;
}

void BusyWindow::lockEntry()
{
    m_controls.m_ui.edtNumber->setEnabled(false);
    m_entry = true;
}

void BusyWindow::holdClose()
{
    ++m_controls.m_closeHolds;
    m_close = true;
}

void BusyWindow::restoreCursors()
{
    if (m_waitCursors) {
        m_controls.restoreFormCursors();
        m_controls.m_ui.ActBreak->setEnabled(false);
        m_waitCursors = false;
    }
    if (m_applicationCursor) {
        QApplication::restoreOverrideCursor();
        m_applicationCursor = false;
    }
}

void BusyWindow::unlock()
{
    const MainWindowUi &ui = m_controls.m_ui;
    if (m_commands) {
        ui.ActLoadPrimes->setEnabled(true);
        ui.ActTestPrime->setEnabled(true);
        ui.ActFactorPrimes->setEnabled(true);
        m_commands = false;
    }
    if (m_entry) {
        ui.edtNumber->setEnabled(true);
        m_entry = false;
    }
    if (m_close) {
        --m_controls.m_closeHolds;
        m_close = false;
    }
}
