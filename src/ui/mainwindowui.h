// The main window's controls, laid out by setupUi() in the way uic-generated code does.
// The window owns one of these privately; tests reach the controls through it or by
// object name.
#pragma once

class CaptionLabel;
class CommandAction;
class CommandMenuItem;
class FormStatusBar;
class ImageButton;
class NumberEdit;
class QGroupBox;
class QMainWindow;
class QMenu;
class QObject;
class QProgressBar;
class QSplitter;
class QTimer;
class QWidget;
class StatusClock;
class HistoryGrid;
class HistoryModel;
class TListBox;

struct MainWindowUi
{
    // Lays out every control in `window`, around the commands that the window has put
    // into this struct already (ActionManager1 and the Act... fields). Texts are applied
    // afterwards from the text-target table.
    void setupUi(QMainWindow *window);
    // The window's designed and least size; the menu bar's height depends on its titles,
    // so this follows the texts.
    void applyDesignSize(QMainWindow *window);

    // Commands, and the menu items bound to them.
    QObject *ActionManager1 = nullptr;
    CommandAction *ActClose = nullptr, *ActTestPrime = nullptr, *ActLoadPrimes = nullptr, *ActFactorPrimes = nullptr,
                  *ActPortuguese = nullptr, *ActEnglish = nullptr, *ActFrench = nullptr, *ActSpanish = nullptr,
                  *ActCalculator = nullptr, *ActRandom = nullptr, *ActBreak = nullptr, *ActAbout = nullptr,
                  *ActUpdates = nullptr;
    QMenu *Ficheiro1 = nullptr, *Tarefas1 = nullptr, *Idioma1 = nullptr, *Ajuda1 = nullptr;
    CommandMenuItem *ActClose1 = nullptr, *ActTestPrime1 = nullptr, *ActLoadPrimes1 = nullptr,
                    *ActFactorPrimes1 = nullptr, *ActPortuguese1 = nullptr, *ActEnglish1 = nullptr, *ActFrench1 = nullptr,
                    *ActSpanish1 = nullptr, *ActCalculator1 = nullptr, *ActRandom1 = nullptr, *ActBreak1 = nullptr,
                    *ActAbout1 = nullptr, *Actualizacoes1 = nullptr;

    // Panels and splitters.
    QWidget *pnlSeparator = nullptr, *pnlTopLabels = nullptr, *pnlMiddle = nullptr, *pnlAllLeft = nullptr,
            *Splitter1 = nullptr, *pnlRight = nullptr, *pnl9 = nullptr, *pnl12 = nullptr, *pnl15 = nullptr,
            *Splitter2 = nullptr, *pnlAllRight = nullptr, *pnl11 = nullptr, *pnl13 = nullptr, *pnlBottom = nullptr,
            *pnl10 = nullptr, *pnl3 = nullptr, *pnl4 = nullptr, *pnl5 = nullptr, *pnl6 = nullptr, *pnl7 = nullptr,
            *pnl8 = nullptr, *pnl14 = nullptr, *Splitter3 = nullptr;
    QSplitter *bandSplitter = nullptr;
    QGroupBox *GroupBox1 = nullptr;

    // Controls that show something.
    CaptionLabel *lblNote = nullptr, *lblValor = nullptr, *lblProgress = nullptr, *lblPrimes = nullptr,
                 *lblTotal = nullptr, *lblFactor = nullptr, *lblDecompose = nullptr, *lblHistoric = nullptr,
                 *imgPrime = nullptr;
    NumberEdit *edtNumber = nullptr;
    ImageButton *btbRandom = nullptr, *btbTestPrime = nullptr, *btbLoadPrimes = nullptr, *btbFactorPrimes = nullptr,
                *btbBreak = nullptr, *btbCalculator = nullptr, *btbClose = nullptr;
    QProgressBar *JvProgressBar1 = nullptr;
    TListBox *ListBox1 = nullptr;
    // The history's rows, and the grid that shows them.
    HistoryModel *history = nullptr;
    HistoryGrid *JvStringGrid1 = nullptr;
    FormStatusBar *StatusBar1 = nullptr;
    StatusClock *JvClock1 = nullptr;
    QTimer *Timer1 = nullptr;
};
