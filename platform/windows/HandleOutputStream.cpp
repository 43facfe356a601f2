#include "platform/windows/HandleOutputStream.h"

#include "core/protocol/ArgumentErrors.h"
#include "platform/windows/PlatformErrors.h"

#include <algorithm>

namespace Korvane::Pallox::Platform::Windows {
namespace {

void ThrowIfStopped(const std::stop_token& stopToken) {
    if (stopToken.stop_requested()) {
        throw Core::Protocol::OperationCanceledException();
    }
}

} // namespace

void HandleOutputStream::Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) {
    ThrowIfStopped(stopToken);
    // An empty write is skipped: on a pipe it can reach the reader as a zero-byte read, which reads as the end.
    while (!bytes.empty()) {
        const auto request = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        ThrowLastErrorIf<OutputFailure>(WriteFile(handle_, bytes.data(), request, &written, nullptr) == FALSE,
                                        "WriteFile");
        bytes = bytes.subspan(written);
    }
}

void HandleOutputStream::Flush(std::stop_token stopToken) {
    ThrowIfStopped(stopToken);
}

} // namespace Korvane::Pallox::Platform::Windows
