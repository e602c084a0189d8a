// Installation: what differs between the portable program folder and the distribution's
// package, chosen once by main() and taken by the start-up, the settings and the windows.
#pragma once

#include <QString>

struct Installation
{
    // Folder the two libraries are loaded from, by absolute path; empty: the executable's.
    QString libraryFolder;
    // Folder of the language files; empty: the program folder.
    QString languageFolder;
    // Folder of settings.ini, created when missing; empty: the program folder.
    QString settingsFolder;
    // The portable folder updates itself; a package is updated by the package manager.
    bool selfUpdater = true;
    // Whether the libraries' presence is checked in the working directory (the portable
    // folder's rule) or in libraryFolder.
    bool librariesInWorkingDirectory = true;
    // A first start, without a settings file, takes the desktop's language where it is one
    // of the four; the portable folder's first start is always in its built-in texts.
    bool followsDesktopLanguage = false;
    // The desktop entry's id the windows name to the desktop; empty: none.
    QString desktopFileName;
    // The maker's apt source file: while it is there, the package's updates come from the
    // maker's repository. Only looked at, never read; empty: none (the portable folder).
    QString aptSourceFile;

    static Installation portable();
    // Libraries and language files in the package's own folders, settings in the user's
    // configuration folder.
    static Installation package(const QString &libraryFolder, const QString &dataFolder, const QString &desktopFileName,
                                const QString &aptSourceFile);
};

// $XDG_CONFIG_HOME/orvanta, or ~/.config/orvanta when the variable is unset, empty or not
// an absolute path (as the XDG base directories say); ~ is HOME when that is absolute, else
// the user's home in the password database.
QString userSettingsFolder();
