// The two installations and the user's configuration folder.
#include "settings/installation.h"

#include <QDir>

// Builds the two setups the program can run with. The portable one is the struct's defaults
// untouched; the package one sets every field, with its settings folder from userSettingsFolder().
Installation Installation::portable()
{
    return {};
}

Installation Installation::package(const QString &libraryFolder, const QString &dataFolder,
                                   const QString &desktopFileName)
{
    Installation installation;
    installation.libraryFolder = libraryFolder;
    installation.languageFolder = dataFolder;
    installation.settingsFolder = userSettingsFolder();
    installation.selfUpdater = false;
    installation.librariesInWorkingDirectory = false;
    installation.desktopFileName = desktopFileName;
    return installation;
}

QString userSettingsFolder()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // One test covers three cases: an unset variable reads as empty, and an empty string is no
    // absolute path.
    const QString base = QDir::isAbsolutePath(configHome) ? configHome : QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("orvanta"));
}
