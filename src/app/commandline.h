// The two arguments the program answers without a window: --version and --help.
#pragma once

#include <optional>
#include <string>

// What the program prints for its arguments before it exits, or nothing when it is to start
// as usual. The first of --version and --help decides; any other argument is ignored.
std::optional<std::string> commandLineAnswer(int argc, const char *const *argv);
