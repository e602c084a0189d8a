// The program's entry after the application object exists: the presence check
// of the two libraries, their binding, the main window and the message loop.
#pragma once

#include "settings/installation.h"
#include "ui/updates.h"

#include <QString>

#include <functional>

class TApplication;

// Starts the program in that folder as a new process, the folder being its working
// directory. False when it cannot be started.
bool startProgram(const QString &programFolder);

struct StartupOptions
{
    // Where the libraries, language files and settings lie, and whether the program
    // updates itself; the portable folder unless main() chooses the package.
    Installation installation = Installation::portable();
    // Makes the program's updates: the self-updater where main() gives one and the
    // installation updates itself, else none, whose Updates command says why.
    UpdatesFactory updates;
    // Starts the new version after an update; tests replace it.
    std::function<bool(const QString &folder)> startProgram = &::startProgram;
};

// Name of the first library file missing from that folder (the working directory when
// empty), or empty.
QString missingLibraryFile(const QString &folder = QString());

// Runs the program to its end. Always returns 0, the program's exit code.
int runOrvanta(TApplication &app, const StartupOptions &options = {});
