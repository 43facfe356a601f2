#include "platform/windows/HandleOutputStream.h"

#include "core/base/ArgumentErrors.h"
#include "platform/win32/PlatformErrors.h"

namespace Korvane::Pallox::Platform::Windows {

void HandleOutputStream::ThrowIfUnusable(const std::stop_token& stopToken) {
    if (stopToken.stop_requested()) {
        // A frame stopped half composed is dropped; none of it was written.
        held_.clear();
        throw Core::Base::OperationCanceledException();
    }
    Win32::ThrowIfWin32Error(stopped_ ? ERROR_OPERATION_ABORTED : ERROR_SUCCESS, "WriteFile", Win32::OutputFailure{});
}

void HandleOutputStream::Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) {
    ThrowIfUnusable(stopToken);
    held_.insert(held_.end(), bytes.begin(), bytes.end());
}

void HandleOutputStream::Flush(std::stop_token stopToken) {
    ThrowIfUnusable(stopToken);
    // Nothing held, nothing written: on a pipe an empty write can reach the reader as a zero-byte read,
    // which reads as the end.
    if (held_.empty()) {
        return;
    }
    if (writer_->Write(held_, stopToken) == HandleWriterThread::Outcome::Stopped) {
        stopped_ = true;
        held_.clear();
        throw Core::Base::OperationCanceledException();
    }
}

} // namespace Korvane::Pallox::Platform::Windows
