#pragma once

#include <windows.h>

#include <memory>

namespace Korvane::Pallox::Platform::Windows {

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
};

// A kernel object handle closed with CloseHandle when its owner goes.
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

} // namespace Korvane::Pallox::Platform::Windows
