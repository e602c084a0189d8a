// The arguments the program answers without a window: --version and --help, and in the
// package's program also -V, -h and a refusal of anything else.
#pragma once

#include <optional>
#include <string>

// Which program reads the arguments. The portable one answers --version and --help and ignores
// the rest; the package's takes -V and -h too and refuses every other argument.
enum class CommandLineKind { Portable, Package };

// What the program prints before it exits: on standard output with exit code 0, or as an
// error on standard error with a non-zero exit code.
struct CommandLineReply
{
    std::string text;
    int exitCode = 0;
};

// The reply to the arguments, or nothing when the program is to start as usual. The first of
// the version and help options decides.
std::optional<CommandLineReply> commandLineAnswer(int argc, const char *const *argv, CommandLineKind kind);
