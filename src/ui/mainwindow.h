// TfrmPrimeFactors: the main window. It owns the controls (MainWindowUi) and the message
// table, wires the commands to their handlers, and runs the life cycle; the work itself is
// done in tasks/ and history/.
#pragma once

#include "settings/installation.h"
#include "settings/messagetable.h"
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

class IniFile;
class ListingTask;
struct Language;

class TfrmPrimeFactors : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(TfrmPrimeFactors)
public:
    // The portable folder's window, without a self-updater.
    explicit TfrmPrimeFactors(const PrimeEngine &engine, QWidget *parent = nullptr);
    // In that installation (a package's window reads its language files from the package's
    // folder), with those updates; none: without a self-updater.
    TfrmPrimeFactors(const PrimeEngine &engine, const Installation &installation, std::unique_ptr<Updates> updates,
                     QWidget *parent = nullptr);
    ~TfrmPrimeFactors() override;

    // Runs the update handlers and refreshes the hint; the application calls it
    // when the event queue has become empty.
    void idleUpdate();
    bool isTaskRunning() const { return m_taskControls.isBusy(); }
    // The long hint the status bar shows.
    QString applicationHint() const { return m_applicationHint; }

    MessageTable &messages() { return m_messages; }
    const Installation &installation() const { return m_installation; }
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

    // The start-up's update check, called once the window is made and before it is first
    // shown: the self-updater asks the server and, when a newer version can be installed, asks
    // the user as the Updates command does and may run the wizard. True: the new version is
    // installed and is to start instead of showing this window. False also when the window's
    // creation failed halfway or the program has no self-updater.
    bool checkForUpdatesAtStart();
    // The Updates command's wizard ended with Restart: the window has closed, and the new
    // version is to start once this one has ended.
    bool restartRequested() const { return m_restartRequested; }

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
    // does not convert (message 20 shown then).
    std::optional<int> PrepareNumberEntry();
    void Timer1Timer();
    void ApplicationEvents1Hint();

private:
    void createCommands();
    // Writes the history table to the history file, as the Close command does; throws when it cannot.
    void saveHistory();
    void switchLanguage(const Language &language);
    QString languageFilePath(const Language &language) const;
    // The history table's column titles, from messages 0 to 3.
    void titleHistory();
    // Reads the texts of both windows and the message table from m_settingsFile.
    void ApplyLanguageFile();
    void setApplicationHint(const QString &hint);
    QString hintUnderPointer() const;
    void showPicture(const QString &name);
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
    // The self-updater (its components WebUpdate1 and WebUpdateWizard1 children of the
    // window), or the Updates box of a program without one.
    std::unique_ptr<Updates> m_updates;
    bool m_restartRequested = false;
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
