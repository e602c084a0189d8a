// The program's entry after the application object exists: the presence check
// of the two libraries, their binding, the main window and the message loop.
#pragma once

#include "update/webupdate.h"

#include <QString>

#include <functional>

class TApplication;

// Starts the program in that folder as a new process, the folder being its working
// directory. False when it cannot be started.
bool startProgram(const QString &programFolder);

struct StartupOptions
{
    // Folder the libraries are loaded from; the executable's folder when empty.
    QString libraryFolder;
    // Update server, key and running version.
    UpdateConfig update = UpdateConfig::fromBuild();
    // Starts the new version after an update; tests replace it.
    std::function<bool(const QString &folder)> startProgram = &::startProgram;
};

// Name of the first library file missing from the working directory, or empty.
QString missingLibraryFile();

// Runs the program to its end. Always returns 0, the program's exit code.
int runOrvanta(TApplication &app, const StartupOptions &options = {});
