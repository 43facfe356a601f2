#pragma once

#include "core/base/Text.h"

#include <windows.h>

namespace Korvane::Pallox::Cli {

// Writes text to a standard handle: to a console as UTF-16 with WriteConsoleW, so any character shows
// right whatever the code page; to a file or pipe as UTF-8 bytes. Nothing is translated (line ends are
// the caller's). A failure is an IOException.
void WriteText(HANDLE handle, Core::Base::TextView text);

} // namespace Korvane::Pallox::Cli
