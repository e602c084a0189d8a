// Runs every application-shell test class in one process, under the program's own application object.
#include "app/application.h"
#include "suites.h"

#include <clocale>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // History files are written in the locale's character set; pin it.
    setlocale(LC_ALL, "C.UTF-8");
    int failures = 0;
    for (auto run : {runMessageTableTests, runStartupTests, runMainWindowTests, runNumberEntryTests})
        failures += run(argc, argv) != 0;
    return failures == 0 ? 0 : 1;
}
