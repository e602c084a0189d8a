// The command line, answered before the application object exists, so that it needs no display.
#include "app/commandline.h"

#include "version.h"

#include <string_view>

namespace {

// None stands both for "nothing asked yet" and for an argument that matches no option;
// commandLineAnswer tells the two apart.
enum class Request { None, Version, Help };

// Only a whole, case-sensitive match counts: "--version=1" or "-v" gives None for either kind.
Request requestOf(std::string_view argument, bool package)
{
    if (argument == "--version" || (package && argument == "-V"))
        return Request::Version;
    if (argument == "--help" || (package && argument == "-h"))
        return Request::Help;
    return Request::None;
}

// The name it was started by: "orvanta" from the package, "Orvanta" from the folder.
std::string programName(int argc, const char *const *argv)
{
    // The tests run left to right, so argv[0] is read only when argc is positive and its first
    // character only when the pointer is not null.
    std::string program = argc > 0 && argv[0] && *argv[0] ? argv[0] : "orvanta";
    // "/usr/bin/orvanta" has its last slash at index 8, so nine characters go and "orvanta" stays;
    // a name without a slash is kept whole.
    if (const std::size_t slash = program.rfind('/'); slash != std::string::npos)
        program.erase(0, slash + 1);
    return program;
}

std::string helpText(const std::string &program, bool package)
{
    const std::string about = "\n"
                              "Tests whether a whole number of up to nine digits is prime, lists the primes up to it\n"
                              "and factors it into primes.\n"
                              "\n";
    if (package)
        return "Usage: " + program + " [-V | --version | -h | --help]\n" + about
               + "  -V, --version  print the version and exit\n"
                 "  -h, --help     print this help and exit\n";
    return "Usage: " + program + " [--version | --help]\n" + about
           + "  --version  print the version and exit\n"
             "  --help     print this help and exit\n";
}

// One line on standard error, whatever the argument holds.
std::string refusal(const std::string &program, std::string_view argument)
{
    std::string shown(argument);
    // Without the cast, the bytes of a UTF-8 letter would be negative where char is signed, pass
    // as below 0x20 and turn into '?'.
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return program + ": unknown argument '" + shown + "'; '" + program + " --help' lists the options\n";
}

} // namespace

std::optional<CommandLineReply> commandLineAnswer(int argc, const char *const *argv, CommandLineKind kind)
{
    const bool package = kind == CommandLineKind::Package;
    Request request = Request::None;
    // The loop runs on after an option is found, so the package's "--version foo" is refused, not
    // answered.
    for (int i = 1; i < argc; ++i) {
        const Request asked = requestOf(argv[i], package);
        // The package's program takes nothing it cannot answer, wherever it stands.
        if (asked == Request::None && package)
            return CommandLineReply{refusal(programName(argc, argv), argv[i]), 2};
        // Later options don't overwrite the first: "--help --version" prints the help.
        if (request == Request::None)
            request = asked;
    }
    switch (request) {
    case Request::Version:
        return CommandLineReply{std::string("Orvanta ") + orvanta::version::kText + '\n'};
    case Request::Help:
        return CommandLineReply{helpText(programName(argc, argv), package)};
    case Request::None:
        break;
    }
    return std::nullopt;
}
