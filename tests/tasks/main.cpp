// Runs every task test class in one process with the program's own application object.
#include "app/application.h"
#include "taskwindow.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // A test that closes its window must not end the application.
    app.setQuitOnLastWindowClosed(false);
    int failures = 0;
    for (auto run : {runEntryTests, runPrimalityTests, runListingTests, runFactorizationTests})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
