// Orvanta's entry point. The build decides which installation this program is, and whether it
// has the self-updater.
#include "app/application.h"
#include "app/commandline.h"
#include "app/startup.h"
#include "app/xdisplay.h"
#ifdef ORVANTA_SELF_UPDATE
#include "app/updatesettings.h"
#include "selfupdate/selfupdater.h"
#endif

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    // Past a file-size limit a write then fails with EFBIG, which every save reports as it does
    // a full disk, instead of the signal ending the program with the history unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef ORVANTA_PACKAGE
    constexpr CommandLineKind kind = CommandLineKind::Package;
#else
    constexpr CommandLineKind kind = CommandLineKind::Portable;
#endif
    if (const std::optional<CommandLineReply> reply = commandLineAnswer(argc, argv, kind)) {
        std::FILE *const stream = reply->exitCode == 0 ? stdout : stderr;
        std::fputs(reply->text.c_str(), stream);
        return std::fflush(stream) == 0 ? reply->exitCode : 1;
    }
    orvanta::display::preferSocketDrawing();
    TApplication app(argc, argv);
    StartupOptions options;
#ifdef ORVANTA_PACKAGE
    options.installation = Installation::package(QStringLiteral(ORVANTA_PACKAGE_LIBRARY_DIR),
                                                 QStringLiteral(ORVANTA_PACKAGE_DATA_DIR),
                                                 QStringLiteral(ORVANTA_DESKTOP_ID),
                                                 QStringLiteral(ORVANTA_PACKAGE_APT_SOURCE_FILE));
#endif
#ifdef ORVANTA_SELF_UPDATE
    options.updates = [] {
        return selfUpdater(UpdateConfig::fromBuild(orvanta::build::kUpdateUrl, orvanta::build::kUpdatePublicKeyHex));
    };
#endif
    return runOrvanta(app, options);
}
