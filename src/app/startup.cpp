// Start-up checks, binding and the life of the main window.
#include "app/startup.h"

#include "about/aboutbox.h"
#include "app/application.h"
#include "ui/dialogs.h"
#include "settings/settingsfile.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <memory>

QString missingLibraryFile(const QString &folder)
{
    // Bare names resolve against the working directory. A folder of that name is not the
    // library; a link to a file is.
    for (const char *name : {"Murabeth.dll", "Kestrilon.dll"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFileInfo(folder.isEmpty() ? file : QDir(folder).filePath(file)).isFile())
            return file;
    }
    return QString();
}

int runOrvanta(TApplication &app, const StartupOptions &options)
{
    const Installation &installation = options.installation;
    setSettingsFolder(installation.settingsFolder);
    const auto portableSettings = qScopeGuard([] { setSettingsFolder(QString()); });
    if (!installation.desktopFileName.isEmpty())
        QGuiApplication::setDesktopFileName(installation.desktopFileName);

    // A package leaves its updates to the package manager, whatever it was given.
    MainWindowSetup setup;
    setup.installation = installation;
    if (installation.selfUpdater && options.updates)
        setup.updates = options.updates();
    // An update cut short by a crash is finished or undone before any file of it is used.
    if (setup.updates)
        setup.updates->recoverInterrupted();

    // The portable folder's rule: the libraries lie in the working directory. A package's
    // lie in its own folder, whatever the working directory.
    const QString missing = missingLibraryFile(installation.librariesInWorkingDirectory ? QString() : installation.libraryFolder);
    if (!missing.isEmpty()) {
        showMessage(nullptr, QStringLiteral("ATENÇÃO"), QStringLiteral("The file %1 was not found.").arg(missing),
                    QMessageBox::Critical);
        return 0;
    }
    const QString folder =
        installation.libraryFolder.isEmpty() ? QCoreApplication::applicationDirPath() : installation.libraryFolder;
    QString error;
    std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(folder, &error);
    if (!libraries) {
        showMessage(nullptr, QStringLiteral("ATENÇÃO"), error, QMessageBox::Critical);
        return 0;
    }
    // A failure outside the windows' own handlers ends the program quietly.
    try {
        auto form = std::make_unique<TfrmPrimeFactors>(libraries->engine(), std::move(setup));
        // Before the window is first shown and before the About box exists; an update
        // accepted here restarts at once, and the window is never shown.
        bool restart = form->checkForUpdatesAtStart();
        // Created hidden right after the main window, as its child: Qt deletes it with the
        // window at the end, and each saves its section of the settings then, also on the way
        // to a restart.
        auto *aboutBox = new TAboutBox([window = form.get()] { return window->kfVersionInfo(); }, form.get());
        form->setAboutBox(aboutBox);
        if (!restart) {
            // Both windows exist now, as when a language is picked from the menu.
            form->followDesktopLanguage();
            app.setMainForm(form.get());
            form->show();
            app.exec();
            app.setMainForm(nullptr);
            restart = form->restartRequested();
        }
        // The old version saves its settings before the new one reads them.
        form.reset();
        if (restart && options.startProgram)
            options.startProgram(programFolder());
    } catch (...) {
    }
    return 0;
}

bool startProgram(const QString &programFolder)
{
    return QProcess::startDetached(QDir(programFolder).filePath(QStringLiteral("Orvanta")), {}, programFolder);
}
