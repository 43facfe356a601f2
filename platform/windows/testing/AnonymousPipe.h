#pragma once

#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"

namespace Korvane::Pallox::Platform::Windows::Testing {

// An anonymous pipe whose two ends close separately; tests run the streams and the host over it.
class AnonymousPipe {
public:
    explicit AnonymousPipe(DWORD bufferSize = 0) {
        Win32::ThrowLastErrorIf(CreatePipe(read_.put(), write_.put(), nullptr, bufferSize) == FALSE, "CreatePipe");
    }

    [[nodiscard]] HANDLE ReadEnd() const noexcept { return read_.get(); }
    [[nodiscard]] HANDLE WriteEnd() const noexcept { return write_.get(); }
    void CloseRead() noexcept { read_.reset(); }
    void CloseWrite() noexcept { write_.reset(); }

private:
    Win32::UniqueKernelHandle read_;
    Win32::UniqueKernelHandle write_;
};

} // namespace Korvane::Pallox::Platform::Windows::Testing
