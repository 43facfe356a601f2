#pragma once

#include "core/base/Text.h"

#include <vector>

namespace Korvane::Pallox::App {

// The process entry: a person or a script starts the command-line tool with a command word, a browser
// starts the native-messaging host with arguments of its own.
class Program {
public:
    // The arguments without the program name; returns the exit code (host mode ends the process itself).
    [[nodiscard]] static int Main(const std::vector<Core::Base::Text>& args);
};

} // namespace Korvane::Pallox::App
