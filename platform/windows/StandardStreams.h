#pragma once

#include "platform/windows/HandleInputStream.h"
#include "platform/windows/HandleOutputStream.h"

namespace Korvane::Pallox::Platform::Windows {

// The process's standard input and output as raw byte streams. The C runtime's streams are switched to
// binary mode as well, so nothing that writes through them translates line ends or stops at 0x1A. A
// process started without a standard input reads an input that has already ended.
[[nodiscard]] HandleInputStream OpenStandardInput();
[[nodiscard]] HandleOutputStream OpenStandardOutput();

} // namespace Korvane::Pallox::Platform::Windows
