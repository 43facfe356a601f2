#include "cli/windows/StandardTextWriter.h"

#include "cli/windows/ConsoleText.h"
#include "cli/windows/StandardHandles.h"

namespace Korvane::Pallox::Cli {

StandardTextWriter::StandardTextWriter(DWORD which) noexcept : handle_(StandardHandle(which)) {}

void StandardTextWriter::Write(Core::Base::TextView text) {
    WriteText(handle_, text);
}

} // namespace Korvane::Pallox::Cli
