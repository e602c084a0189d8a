// Runs the store tests and the widget tests in one executable with one QApplication.
#include "listboxtests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = runValueStoreTests(argc, argv);
    failures += runListBoxTests(argc, argv);
    return failures;
}
