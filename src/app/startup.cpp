// Start-up checks, binding and the life of the main window.
#include "app/startup.h"

#include "about/aboutbox.h"
#include "app/application.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"

#include <QFileInfo>

#include <memory>

QString missingLibraryFile()
{
    // Bare names: they resolve against the working directory. A folder of that
    // name is not the library; a link to a file is.
    for (const char *name : {"Murabeth.dll", "Kestrilon.dll"})
        if (!QFileInfo(QString::fromLatin1(name)).isFile())
            return QString::fromLatin1(name);
    return QString();
}

int runOrvanta(TApplication &app, const StartupOptions &options)
{
    const QString missing = missingLibraryFile();
    if (!missing.isEmpty()) {
        showMessage(nullptr, QStringLiteral("ATENÇÃO"), QStringLiteral("The file %1 was not found.").arg(missing),
                    QMessageBox::Critical);
        return 0;
    }
    const QString folder = options.libraryFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.libraryFolder;
    QString error;
    std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(folder, &error);
    if (!libraries) {
        showMessage(nullptr, QStringLiteral("ATENÇÃO"), error, QMessageBox::Critical);
        return 0;
    }
    // A failure outside the windows' own handlers ends the program quietly.
    try {
        auto form = std::make_unique<TfrmPrimeFactors>(libraries->engine());
        // Created hidden right after the main window, and kept until the end: the window owns it.
        auto *aboutBox = new TAboutBox([window = form.get()] { return window->kfVersionInfo(); }, form.get());
        form->setAboutBox(aboutBox);
        app.setMainForm(form.get());
        form->show();
        app.exec();
        app.setMainForm(nullptr);
    } catch (...) {
    }
    return 0;
}
