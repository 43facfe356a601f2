/*
 * Reads from a handle with ReadFile and reports the end of input as zero bytes, checking the stop
 * token first, so that a stopped token throws even on a null handle.
 */
#include "platform/windows/HandleInputStream.h"

#include "core/base/ArgumentErrors.h"
#include "platform/win32/PlatformErrors.h"

#include <algorithm>

namespace Korvane::Pallox::Platform::Windows {

std::size_t HandleInputStream::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    if (stopToken.stop_requested()) {
        throw Core::Base::OperationCanceledException();
    }
    if (handle_ == nullptr) {
        return 0;
    }
    // ReadFile counts in a DWORD, so a larger buffer is filled only in part.
    const auto request = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
    DWORD got = 0;
    const bool failed = ReadFile(handle_, buffer.data(), request, &got, nullptr) == FALSE;
    // Reading the error leaves it in place for the check below.
    if (failed && (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF)) {
        return 0;
    }
    Win32::ThrowLastErrorIf<Win32::InputFailure>(failed, "ReadFile");
    return got;
}

} // namespace Korvane::Pallox::Platform::Windows
