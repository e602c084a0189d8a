// The program at a later version number, as an update would bring it: it starts as the
// program does from its folder, and prints what its About box shows as the version.
#include "about/aboutbox.h"
#include "app/application.h"
#include "tasks/engine.h"
#include "ui/mainwindow.h"

#include <QLabel>

#include <cstdio>
#include <utility>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QString error;
    const auto libraries = EngineLibraries::load(QCoreApplication::applicationDirPath(), &error);
    if (!libraries) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    MainWindowSetup setup;
    setup.running = {ORVANTA_PROBE_VERSION};
    TfrmPrimeFactors form(libraries->engine(), std::move(setup));
    TAboutBox aboutBox([&form] { return form.kfVersionInfo(); }, &form);
    aboutBox.show();
    const QLabel *version = aboutBox.findChild<QLabel *>(QStringLiteral("Version"));
    std::printf("%s\n", version ? qPrintable(version->text()) : "no version label");
    return 0;
}
