// --version and --help, answered before the application object exists, so that they need
// no display.
#include "app/commandline.h"

#include "version.h"

#include <cstring>

std::optional<std::string> commandLineAnswer(int argc, const char *const *argv)
{
    const std::string name = "Orvanta";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            return name + ' ' + orvanta::version::kText + '\n';
        if (std::strcmp(argv[i], "--help") == 0) {
            // The name it was started by: "orvanta" from the package, "Orvanta" from the folder.
            std::string program = argc > 0 && argv[0] && *argv[0] ? argv[0] : "orvanta";
            if (const std::size_t slash = program.rfind('/'); slash != std::string::npos)
                program.erase(0, slash + 1);
            return "Usage: " + program + " [--version | --help]\n"
                   "\n"
                   "Tests whether a whole number of up to nine digits is prime, lists the primes up to it\n"
                   "and factors it into primes.\n"
                   "\n"
                   "  --version  print the version and exit\n"
                   "  --help     print this help and exit\n";
        }
    }
    return std::nullopt;
}
