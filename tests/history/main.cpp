// Runs every history test class in one process; fails when any of them fails.
#include "testsuites.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runElapsedTimeTests, runHistoryRowsTests, runHistoryFileTests,
                     runHistoryGridTests})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
