// Orvanta's entry point. The build decides which installation this program is.
#include "app/application.h"
#include "app/commandline.h"
#include "app/startup.h"

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    // Past a file-size limit a write then fails with EFBIG, which every save reports as it does
    // a full disk, instead of the signal ending the program with the history unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::optional<std::string> answer = commandLineAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    TApplication app(argc, argv);
    StartupOptions options;
#ifdef ORVANTA_PACKAGE
    options.installation = Installation::package(QStringLiteral(ORVANTA_PACKAGE_LIBRARY_DIR),
                                                 QStringLiteral(ORVANTA_PACKAGE_DATA_DIR),
                                                 QStringLiteral(ORVANTA_DESKTOP_ID));
#endif
    return runOrvanta(app, options);
}
