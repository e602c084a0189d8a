// The window the main-window test classes start each test from: shown, with its history file
// in a fresh folder and the calculator replaced, so that no test touches the user's files or
// starts a program.
#pragma once

#include "testkit/window/taskwindow.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

class MainWindowFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TaskWindow> m_window;
    int m_calculatorStarts = 0;
    TfrmPrimeFactors &w() { return **m_window; }
    const MainWindowUi &ui() { return m_window->ui(); }
    QList<MessageRequest> &boxes() { return m_window->dialogs.boxes; }

    // For the test classes' init() and cleanup().
    void openWindow()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<TaskWindow>();
        m_calculatorStarts = 0;
        w().setCalculatorLauncher([this] { ++m_calculatorStarts; });
        w().setHistoryFileName(m_dir->filePath("Historical.txt"));
        QVERIFY(w().isVisible());
    }
    void closeWindow()
    {
        m_window.reset();
        m_dir.reset();
    }
};
