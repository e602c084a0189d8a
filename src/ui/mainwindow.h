// TfrmPrimeFactors: the main window. It builds the controls and commands and
// wires them to the work done in tasks/ and history/.
#pragma once

#include "tasks/engine.h"
#include "settings/messagetable.h"

#include <QCursor>
#include <QHash>
#include <QMainWindow>

#include <functional>

class QGroupBox;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QMenu;
class TAction;
class TBitBtn;
class TJvClock;
class TJvStringGrid;
class TLabel;
class TListBox;
class TMenuItem;
class TNumberEdit;

class TfrmPrimeFactors : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(TfrmPrimeFactors)
public:
    explicit TfrmPrimeFactors(const PrimeEngine &engine, QWidget *parent = nullptr);
    ~TfrmPrimeFactors() override;

    // Runs the update handlers and refreshes the hint; the application calls it
    // when the event queue has become empty.
    void idleUpdate();
    bool isTaskRunning() const { return m_taskDepth > 0; }

    // Replaces how the calculator is started (tests never start a program).
    void setCalculatorLauncher(std::function<void()> launcher) { m_launchCalculator = std::move(launcher); }
    // Where the Close command writes the history, and in which encoding; tests change it.
    void setHistoryFileName(const QString &fileName) { m_historyFileName = fileName; }

    MessageTable JvStrHolder1;
    int ActiveLanguage = 3;

    // Handlers, named after their component and event.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ActCloseExecute();
    void ActAboutExecute();
    void ActUpdatesExecute();
    void ActLanguagePending();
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
    bool PrepareNumberEntry();
    void Timer1Timer();
    void ApplicationEvents1Hint();
    void StatusBar1DrawPanel();

    void setApplicationHint(const QString &hint);
    QString applicationHint() const { return m_applicationHint; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDesign();
    void buildCommands();
    void buildMenu();
    void setTabOrder();
    void showPicture(const QString &name);
    void setFormCursors(Qt::CursorShape shape);
    void restoreFormCursors();
    void unlockAfterListing();
    void handleMessagesOnce();
    QString hintUnderPointer() const;
    TAction *addAction(const QString &name, const QString &caption, const QString &hint, int image,
                       void (TfrmPrimeFactors::*execute)(), void (TfrmPrimeFactors::*update)() = nullptr);

public:
    // Components, under their own names.
    QWidget *pnlSeparator, *pnlTopLabels, *pnlAllLeft, *Splitter1, *pnlRight, *pnl9, *pnl12, *pnl15,
        *Splitter2, *pnlAllRight, *pnl11, *pnl13, *pnlBottom, *pnl10, *pnl3, *pnl4, *pnl5, *pnl6, *pnl7,
        *pnl8, *pnl14, *pnlMiddle;
    QWidget *Splitter3;
    QSplitter *m_bandSplitter;
    QGroupBox *GroupBox1;
    TLabel *lblNote, *lblValor, *lblProgress, *lblPrimes, *lblTotal, *lblFactor, *lblDecompose, *lblHistoric;
    TLabel *imgPrime;
    TNumberEdit *edtNumber;
    TBitBtn *btbRandom, *btbTestPrime, *btbLoadPrimes, *btbFactorPrimes, *btbBreak, *btbCalculator, *btbClose;
    QProgressBar *JvProgressBar1;
    TListBox *ListBox1;
    TJvStringGrid *JvStringGrid1;
    QStatusBar *StatusBar1;
    TLabel *m_hintPanel;
    QWidget *m_clockPanel;
    TJvClock *JvClock1;
    QTimer *Timer1;
    QObject *ActionManager1;
    TAction *ActClose, *ActTestPrime, *ActLoadPrimes, *ActFactorPrimes, *ActPortuguese, *ActEnglish, *ActFrench,
        *ActSpanish, *ActCalculator, *ActRandom, *ActBreak, *ActAbout, *ActUpdates;
    QMenu *Ficheiro1, *Tarefas1, *Idioma1, *Ajuda1;
    TMenuItem *ActClose1, *ActTestPrime1, *ActLoadPrimes1, *ActFactorPrimes1, *ActPortuguese1, *ActEnglish1,
        *ActFrench1, *ActSpanish1, *ActCalculator1, *ActRandom1, *ActBreak1, *ActAbout1, *Actualizacoes1;

private:
    PrimeEngine m_engine;
    std::function<void()> m_launchCalculator;
    QString m_historyFileName = QStringLiteral("Historical.txt");
    QString m_applicationHint;
    int m_taskDepth = 0;
    bool m_listing = false;
    bool m_closeRequested = false;
    bool m_shown = false;
    QList<TAction *> m_actions;
    QList<QWidget *> m_formControls;
    QHash<QWidget *, QCursor> m_designCursors;
};
