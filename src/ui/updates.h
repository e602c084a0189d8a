// Updates: what the program does about new versions of itself, as the start-up and the main
// window ask it. The self-updater (selfupdate/) asks the maker's server, offers and installs;
// a program without one, the package or a build without the maker's update key, says why not.
#pragma once

#include "settings/versioninfo.h"

#include <functional>
#include <memory>

class TfrmPrimeFactors;

class Updates
{
public:
    virtual ~Updates() = default;

    // The version the program runs as: the About box's, and the one an update must pass.
    virtual FileVersion running() const = 0;
    // At the start, before any file of the program folder is used: an update cut short is
    // finished or undone.
    virtual void recoverInterrupted() {}
    // Once, as the window is made and before its controls: the components become its children.
    virtual void attach(TfrmPrimeFactors &window) = 0;
    // The start-up's check, before the window is first shown; it may ask the user and run the
    // wizard. True: a new version is installed and is to start instead of this one.
    virtual bool checkAtStart() { return false; }
    // The Updates command. True: a new version is installed and the user chose to restart.
    virtual bool offer() = 0;
};

// Makes a start's updates, one for each main window.
using UpdatesFactory = std::function<std::unique_ptr<Updates>()>;

// A program without a self-updater, running as `running`: it asks nobody, at the start or
// ever, and its Updates command says why in a box (a package's updates come from the maker's
// apt repository once its source is installed, and the box says which; a portable program
// built without the maker's key cannot check).
std::unique_ptr<Updates> noSelfUpdater(const FileVersion &running = ReadFileVersion());
