// What a running task holds of the main window: the task commands, Stop, the entry and the
// cursors. TaskControls is the window's side, kept for its life; a BusyWindow is one task's
// hold on it, given back at the step the task gives each part back, and on every other way
// out of the task (a failure included) when it goes out of scope.
#pragma once

#include <QCursor>
#include <QHash>
#include <QList>

class QWidget;
struct MainWindowUi;

class TaskControls
{
public:
    TaskControls(QWidget *window, const MainWindowUi &ui);
    Q_DISABLE_COPY_MOVE(TaskControls)

    // Takes the form controls' own cursors, once the design has set them.
    void keepDesignCursors();
    // A task is under way; idle updates wait for its end.
    bool isBusy() const { return m_tasks > 0; }
    // The cursors of the controls placed directly on the window, and of the window.
    void setFormCursors(Qt::CursorShape shape);
    // Back to each control's own cursor: the splitters keep their resize cursors.
    void restoreFormCursors();
    // True when a task holds closes back: the close is noted, for the task to make at its end.
    bool deferClose();
    bool closeRequested() const { return m_closeRequested; }

private:
    friend class BusyWindow;

    QWidget *m_window;
    const MainWindowUi &m_ui;
    QList<QWidget *> m_formControls;
    QHash<QWidget *, QCursor> m_designCursors;
    int m_tasks = 0;
    int m_closeHolds = 0;
    bool m_closeRequested = false;
};

class BusyWindow
{
public:
    explicit BusyWindow(TaskControls &controls);
    ~BusyWindow();
    Q_DISABLE_COPY_MOVE(BusyWindow)

    // The three task commands off.
    void lockCommands();
    // The form's hourglass, and Stop on with its hand pointer.
    void showWaitCursors();
    // The hourglass over every window of the program, whatever their own cursors.
    void showApplicationWaitCursor();
    void lockEntry();
    // A close asked for meanwhile waits (TaskControls::deferClose) until unlock().
    void holdClose();
    // The cursors back and Stop off; what is not held is left alone.
    void restoreCursors();
    // The commands and the entry on again, and closes no longer held.
    void unlock();

private:
    TaskControls &m_controls;
    bool m_commands = false;
    bool m_waitCursors = false;
    bool m_applicationCursor = false;
    bool m_entry = false;
    bool m_close = false;
};
