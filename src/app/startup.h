// The program's entry after the application object exists: the presence check
// of the two libraries, their binding, the main window and the message loop.
#pragma once

#include <QString>

class TApplication;

struct StartupOptions
{
    // Folder the libraries are loaded from; the executable's folder when empty.
    QString libraryFolder;
};

// Name of the first library file missing from the working directory, or empty.
QString missingLibraryFile();

// Runs the program to its end. Always returns 0, the program's exit code.
int runOrvanta(TApplication &app, const StartupOptions &options = {});
