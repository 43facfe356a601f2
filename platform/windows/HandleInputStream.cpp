#include "platform/windows/HandleInputStream.h"

#include "core/protocol/ArgumentErrors.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Platform::Windows {

std::size_t HandleInputStream::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    if (stopToken.stop_requested()) {
        throw Core::Protocol::OperationCanceledException();
    }
    const auto request = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
    DWORD got = 0;
    if (ReadFile(handle_, buffer.data(), request, &got, nullptr) == FALSE) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw Core::Protocol::IOException("Reading the input failed (Windows error " + std::to_string(error) + ").");
    }
    return got;
}

} // namespace Korvane::Pallox::Platform::Windows
