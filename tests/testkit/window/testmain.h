// The main() of tests that need the program's own application object (TApplication): its
// error box for failures that escape a handler, and its idle-time updates.
#pragma once

#include "app/application.h"
#include "settings/settingsfile.h"

#include <QTemporaryDir>
#include <QTest>

#include <clocale>

namespace testkit {

// What every such test process needs before its first test, after the application object:
// QApplication sets the locale from the environment, and history files are written in the
// locale's character set, so the locale is pinned to one with a known set.
inline void prepareApplication(TApplication &app)
{
    setlocale(LC_ALL, "C.UTF-8");
    // Nor does the desktop's language reach a package's first start, but where a test sets one.
    qputenv("LC_ALL", "C.UTF-8");
    // As QTEST_MAIN does: pixel sizes independent of the machine's screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Windows keep their settings here, never beside the test executable.
    static QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    // No test reaches an update server it did not start, and the update log never lands in
    // the user's documents folder.
    qputenv("ORVANTA_UPDATE_URL", "http://127.0.0.1:9/wuOrvanta/Orvanta.INF");
    qputenv("HOME", programFolder.path().toLocal8Bit());
}

} // namespace testkit

#define ORVANTA_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char **argv)                                                                                   \
    {                                                                                                                 \
        TApplication app(argc, argv);                                                                                 \
        testkit::prepareApplication(app);                                                                             \
        TestClass test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&test, argc, argv);                                                                       \
    }
