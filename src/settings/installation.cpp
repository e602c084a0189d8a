// The two installations and the user's configuration folder.
#include "settings/installation.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

// Builds the two setups the program can run with. The portable one is the struct's defaults
// untouched; the package one sets every field, with its settings folder from userSettingsFolder().
Installation Installation::portable()
{
    return {};
}

Installation Installation::package(const QString &libraryFolder, const QString &dataFolder,
                                   const QString &desktopFileName, const QString &aptSourceFile)
{
    Installation installation;
    installation.libraryFolder = libraryFolder;
    installation.languageFolder = dataFolder;
    installation.settingsFolder = userSettingsFolder();
    installation.selfUpdater = false;
    installation.librariesInWorkingDirectory = false;
    installation.followsDesktopLanguage = true;
    installation.desktopFileName = desktopFileName;
    installation.aptSourceFile = aptSourceFile;
    return installation;
}

namespace {

// HOME as the XDG rules take it: only an absolute path counts, and without one the user's
// entry in the password database says (Qt would take the root folder, or a relative path).
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home;
    if (const passwd *user = ::getpwuid(::getuid())) {
        const QString entry = QFile::decodeName(user->pw_dir);
        if (QDir::isAbsolutePath(entry))
            return entry;
    }
    return QDir::homePath();
}

} // namespace

QString userSettingsFolder()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome) ? configHome : QDir(homeFolder()).filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("orvanta"));
}
