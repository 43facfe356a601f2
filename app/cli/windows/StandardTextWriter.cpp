/*
 * Looks the standard handle up once, on construction, and sends all text there, so replacing the
 * process's handle later does not redirect an existing writer.
 */
#include "app/cli/windows/StandardTextWriter.h"

#include "platform/windows/console/ConsoleText.h"
#include "platform/windows/console/StandardHandles.h"

namespace Korvane::Pallox::Cli {

StandardTextWriter::StandardTextWriter(DWORD which) noexcept
    : handle_(Platform::Windows::Console::StandardHandle(which)) {}

void StandardTextWriter::Write(Core::Protocol::TextView text) {
    Platform::Windows::Console::WriteText(handle_, text);
}

} // namespace Korvane::Pallox::Cli
