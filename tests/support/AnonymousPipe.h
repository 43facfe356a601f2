/*
 * Owns both handles of a Windows pipe and closes each at most once, because closing an end also
 * sets it to null and the destructor then skips it.
 */
#pragma once

#include <windows.h>

#include <stdexcept>

namespace Korvane::Pallox::Tests {

// An anonymous pipe whose two ends close separately; tests run the streams and the host over it.
class AnonymousPipe {
public:
    // A size of 0 leaves the buffer size to the system.
    explicit AnonymousPipe(DWORD bufferSize = 0) {
        if (CreatePipe(&read_, &write_, nullptr, bufferSize) == FALSE) {
            throw std::runtime_error("CreatePipe failed");
        }
    }
    AnonymousPipe(const AnonymousPipe&) = delete;
    AnonymousPipe& operator=(const AnonymousPipe&) = delete;
    AnonymousPipe(AnonymousPipe&&) = delete;
    AnonymousPipe& operator=(AnonymousPipe&&) = delete;
    ~AnonymousPipe() {
        CloseRead();
        CloseWrite();
    }

    // The handles are only lent: callers close them through CloseRead and CloseWrite.
    [[nodiscard]] HANDLE ReadEnd() const noexcept { return read_; }
    [[nodiscard]] HANDLE WriteEnd() const noexcept { return write_; }
    void CloseRead() noexcept { Close(read_); }
    // A reader sees the end of the data only after the write end is closed.
    void CloseWrite() noexcept { Close(write_); }

private:
    static void Close(HANDLE& handle) noexcept {
        if (handle != nullptr) {
            CloseHandle(handle);
            handle = nullptr;
        }
    }

    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

} // namespace Korvane::Pallox::Tests
