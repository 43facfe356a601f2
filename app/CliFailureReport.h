#pragma once

#include "cli/ITextWriter.h"

#include <exception>
#include <string>

namespace Korvane::Pallox::App {

// Writes the lines of a command's failure to standard error and returns the exit code: 2 for a usage
// error, 1 for everything else. A failure while writing them is not caught.
int ReportCommandFailure(const std::exception_ptr& failure, Cli::ITextWriter& error);

// The project's short name of the failure's type: no namespaces, no ABI tags.
[[nodiscard]] std::string ShortTypeName(const std::exception_ptr& failure);

} // namespace Korvane::Pallox::App
