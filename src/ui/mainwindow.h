// TfrmPrimeFactors: the main window. It owns the controls (MainWindowUi) and the message
// table, wires the commands to their handlers, and runs the life cycle; the work itself is
// done in tasks/ and history/.
#pragma once

#include "settings/installation.h"
#include "settings/messagetable.h"
#include "settings/versioninfo.h"
#include "tasks/engine.h"
#include "ui/busywindow.h"
#include "ui/mainwindowui.h"
#include "ui/pointertracker.h"
#include "ui/translator.h"
#include "ui/updates.h"

#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ElapsedClock;
class IniFile;
class ListingTask;
struct Language;

// What the windows of the program's builds differ in.
struct MainWindowSetup
{
    // Where the window reads its language files from (a package's own folder) and whether it
    // follows the desktop's language; the portable folder's unless main() chooses the package.
    Installation installation = Installation::portable();
    // The version the program runs as, which the About box shows.
    FileVersion running = ReadFileVersion();
    // The self-updater, whose components become the window's; none in a program without one.
    std::unique_ptr<Updates> updates;
};

class TfrmPrimeFactors : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(TfrmPrimeFactors)
public:
    // By default the portable folder's window, without a self-updater.
    explicit TfrmPrimeFactors(const PrimeEngine &engine, MainWindowSetup setup = {}, QWidget *parent = nullptr);
    ~TfrmPrimeFactors() override;

    // Runs the update handlers and refreshes the hint; the application calls it
    // when the event queue has become empty.
    void idleUpdate();
    bool isTaskRunning() const { return m_taskControls.isBusy(); }
    // The long hint the status bar shows.
    QString applicationHint() const { return m_applicationHint; }

    MessageTable &messages() { return m_messages; }
    int activeLanguage() const { return m_activeLanguage; }
    // The version text of the running program: "1.0.0, build 1".
    QString kfVersionInfo() const;
    // The box the About command shows modally. Setting it takes no ownership: the box is held
    // by a guarded pointer, and its creator decides its parent (at start-up the window).
    void setAboutBox(QDialog *box) { m_aboutBox = box; }
    const MainWindowUi &ui() const { return m_ui; }

    // At a first start of an installation that follows the desktop's language, applies that
    // language's file to both windows as the Language menu does; the settings keep it at exit.
    // Called once the About box is set, before the window is first shown.
    void followDesktopLanguage();

    // The self-updater's start-up check (Updates::checkAtStart), called once the window is
    // made and before it is first shown. False also when the window's creation failed halfway
    // or the program has no self-updater.
    bool checkForUpdatesAtStart();
    // The Updates command's wizard ended with Restart: the window has closed, and the new
    // version is to start once this one has ended.
    bool restartRequested() const { return m_updates && m_updates->restartRequested(); }

    // Replaces how the calculator is started (tests never start a program).
    void setCalculatorLauncher(std::function<void()> launcher) { m_launchCalculator = std::move(launcher); }
    // Where the Close command writes the history; tests change it.
    void setHistoryFileName(const QString &fileName) { m_historyFileName = fileName; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Handlers, named after their component and event; slots, so that they can be reached
    // by name.
private slots:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ActCloseExecute();
    void ActAboutExecute();
    void ActUpdatesExecute();
    void ActEnglishExecute();
    void ActFrenchExecute();
    void ActPortugueseExecute();
    void ActSpanishExecute();
    void ActEnglishUpdate();
    void ActFrenchUpdate();
    void ActPortugueseUpdate();
    void ActSpanishUpdate();
    void ActTestPrimeExecute();
    void ActLoadPrimesExecute();
    void ActBreakExecute();
    void ActFactorPrimesExecute();
    void ActRandomExecute();
    void ActCalculatorExecute();
    void ActCalculatorUpdate();
    void ActTestPrimeUpdate();
    void ActLoadPrimesUpdate();
    void ActFactorPrimesUpdate();
    void ActRandomUpdate();
    void edtNumberEnter();
    void edtNumberExit();
    // The number the entry holds once its leading zeros are gone; none when it is empty or
    // does not convert (Message::NumberTooLarge shown then).
    std::optional<int> PrepareNumberEntry();
    void Timer1Timer();
    void ApplicationEvents1Hint();

private:
    void createCommands();
    // Writes the history table to the history file, as the Close command does; throws when it cannot.
    void saveHistory();
    void switchLanguage(const Language &language);
    QString languageFilePath(const Language &language) const;
    // The history table's column titles, from the messages ValueColumn to Factorization.
    void titleHistory();
    // Reads the texts of both windows and the message table from m_settingsFile.
    void ApplyLanguageFile();
    void setApplicationHint(const QString &hint);
    QString hintUnderPointer() const;
    void showPicture(const QString &name);
    // How a task holds the window while it runs.
    enum class TaskHold {
        // The listing's: Stop on over the form's hourglass, and a close waits for its end.
        Stoppable,
        // The factorization's: the hourglass over every window of the program.
        Program,
    };
    // A task's own part: given the window's hold, the entry's number and the clock, started
    // once the commands are locked.
    using TaskBody = std::function<void(BusyWindow &busy, int number, const ElapsedClock &clock)>;
    // What the listing and the factorization do around their own part, in the window's order:
    // nothing while a task runs or when the entry holds no number; the keyboard comes back last.
    void runTask(TaskHold hold, const TaskBody &task);
    // The listing task, and what the window shows of it.
    void connectListing();
    // A factor reached: its percentage and a step of the bar.
    void showFactorProgress();
    // The picture, the bar and the progress text as a task leaves them.
    void showAtRest();
    // Gives the keyboard back to the control a task started from, or hands it on as below when
    // that control is disabled: never to whatever Qt chose when a control was disabled under it.
    void returnFocus(QWidget *origin);
    // The focus leaves a control turned off under it: to the entry when it is empty, else to
    // the next enabled command button; never into a number, never onto the history table.
    void handFocusOn(QWidget *from);
    // A close is waiting or under way, or the window is not shown: the focus stays put.
    bool closingOrHidden() const;
    void handleMessagesOnce();

    MainWindowUi m_ui;
    MessageTable m_messages;
    Installation m_installation;
    // The program's own texts in the active language.
    LanguageTranslator m_translator;
    FileVersion m_running;
    // The self-updater, its components WebUpdate1 and WebUpdateWizard1 children of the
    // window; none in a program without one.
    std::unique_ptr<Updates> m_updates;
    // FormCreate ran to its end; the start-up's update check is its last step.
    bool m_created = false;
    // FormCreate found no settings file and applied the built-in texts.
    bool m_firstStart = false;
    PrimeEngine m_engine;
    // 1 English, 2 French, 3 Portuguese, 4 Spanish; 0 until the settings or the built-in texts set it.
    int m_activeLanguage = 0;
    std::function<void()> m_launchCalculator;
    QPointer<QDialog> m_aboutBox;
    // The language file being applied; set only while a language command runs.
    const IniFile *m_settingsFile = nullptr;
    // The working folder's, by the absolute path it has at start: a folder deleted and made
    // again by that name still gets the history.
    QString m_historyFileName = QDir::current().absoluteFilePath(QStringLiteral("Historical.txt"));
    QString m_applicationHint;
    // What lies under the pointer, followed from its moves.
    PointerTracker m_pointer;
    // What the tasks lock of the window, and whether one runs.
    TaskControls m_taskControls{this, m_ui};
    // A child of the window; its model is what the list shows after a listing.
    ListingTask *m_listing = nullptr;
    // Close has begun: the window is on its way out.
    bool m_closing = false;
    bool m_shown = false;
    QList<CommandAction *> m_commands;
};
