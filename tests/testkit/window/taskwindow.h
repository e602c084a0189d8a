// The fixture the window tests start from: a shown main window on a chosen engine, the
// application's main form while it lives, its message boxes recorded, and every text
// lblProgress showed kept in order. Also the small comparisons those tests share.
#pragma once

#include "testkit/core/fakeengine.h"
#include "testkit/window/recordingdialogs.h"
#include "ui/mainwindow.h"

#include <QList>
#include <QTemporaryDir>
#include <QMetaType>
#include <QStringList>

#include <memory>

// ISPrime answers the tests choose from; both report each call to fake::beforeIsPrime.
enum class Primality { Reference, EverythingPrime };
uint8_t ORVANTA_CALL hookedEverythingPrime(int32_t value);
Q_DECLARE_METATYPE(Primality)
PrimeEngine engineWith(Primality primality, FindFactorsFunc findFactors = &fake::referenceFindFactors);

class TaskWindow
{
public:
    explicit TaskWindow(const PrimeEngine &engine = engineWith(Primality::Reference));
    ~TaskWindow();
    TaskWindow(const TaskWindow &) = delete;
    TaskWindow &operator=(const TaskWindow &) = delete;

    TfrmPrimeFactors *operator->() const { return window.get(); }
    TfrmPrimeFactors &operator*() const { return *window; }
    const MainWindowUi &ui() const { return window->ui(); }

    // Ends the window, which saves its settings, and starts the next one in the same program
    // folder on the same engine, as the program's next start would.
    void restart();

    // Rows below the title row, and the cells of the last one.
    int historyRows() const;
    QStringList lastHistoryRow() const;
    QString picture() const;

    // Declared first: the window may show a box while it is made.
    // The program folder of this window: its settings file starts missing and stays its own.
    QTemporaryDir programFolder;
    RecordingDialogs dialogs;
    std::unique_ptr<TfrmPrimeFactors> window;
    QStringList progressTexts;

private:
    void open();

    PrimeEngine m_engine;
};

// The program's main window while it is shown, as a whole-program run makes it; null if none.
TfrmPrimeFactors *shownMainWindow();

// The built-in message 19 filled with a percentage, written out rather than formatted
// by the code under test.
QString percentText(int percent);
QStringList percentTexts(const QList<int> &percents);

// Which commands, entry and cursors a listing changes, as one comparable line.
QString availability(const TfrmPrimeFactors &w);
extern const QString AtRest;
extern const QString Busy;

// Matches an elapsed-time cell "hh:nn:ss.zzz" in the locale's separator.
bool isElapsedText(const QString &text);

// Puts a box into one comparable line: "title | text | icon".
QString boxLine(const MessageRequest &box);
