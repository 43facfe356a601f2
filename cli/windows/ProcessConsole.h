#pragma once

#include "cli/IConsole.h"

namespace Korvane::Pallox::Cli {

// The console of this process: standard input for keys and lines, standard error for the prompts.
[[nodiscard]] IConsole& ProcessConsole();

} // namespace Korvane::Pallox::Cli
