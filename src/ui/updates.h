// Updates: the self-updater as the start-up and the main window know it. It lives in
// selfupdate/, which only a program with the maker's key links; a program without one (the
// package, a build without the key) has none, and its Updates command says why in a box.
#pragma once

#include <functional>
#include <memory>

struct Installation;
class QString;
class TfrmPrimeFactors;

class Updates
{
public:
    virtual ~Updates() = default;

    // At the start, before any file of the program folder is used: an update cut short is
    // finished or undone.
    virtual void recoverInterrupted() = 0;
    // Once, as the window is made and before its controls: the components WebUpdate1 and
    // WebUpdateWizard1 become its children.
    virtual void attach(TfrmPrimeFactors &window) = 0;
    // The start-up's check, before the window is first shown; it may ask the user and run the
    // wizard. True: a new version is installed and is to start instead of this one.
    virtual bool checkAtStart() = 0;
    // The Updates command: the check, the question and the wizard. When the wizard ends with
    // Restart, endSession writes what the window keeps, then the restart is requested and the
    // window closes.
    virtual void runCommand(const std::function<void()> &endSession) = 0;
    // The Updates command ended with Restart: the new version is to start once this one has ended.
    virtual bool restartRequested() const = 0;
};

// Makes a start's updates, one for each main window; none: the program has no self-updater.
using UpdatesFactory = std::function<std::unique_ptr<Updates>()>;

// What the Updates command of a program without a self-updater says: where a package's updates
// come from (the maker's apt repository once its source is installed), or that a portable
// program built without the maker's key cannot check.
QString noSelfUpdaterText(const Installation &installation);
