#pragma once

#include "platform/win32/UniqueHandles.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// Runs the blocking WriteFile calls of one handle on a thread of its own, so that whoever waits for a write
// can stop waiting: on a pipe whose reader has stopped reading, a write blocks until the reader reads. When
// the stop is requested, the write is cancelled with CancelSynchronousIo, which withdraws what the reader
// has not taken yet; where the platform cannot cancel a write on the handle (under Wine, a Unix pipe), it
// is left to the thread, which the process may abandon.
class HandleWriterThread {
public:
    enum class Outcome {
        Written,
        // Stopped before every byte was written; what reached the reader, if anything, is unknown.
        Stopped,
    };

    // The thread starts with the first write. The handle must stay open while a write may still run.
    explicit HandleWriterThread(HANDLE handle) noexcept : handle_(handle) {}
    HandleWriterThread(const HandleWriterThread&) = delete;
    HandleWriterThread& operator=(const HandleWriterThread&) = delete;
    HandleWriterThread(HandleWriterThread&&) = delete;
    HandleWriterThread& operator=(HandleWriterThread&&) = delete;
    // Lets the thread end once it is idle.
    ~HandleWriterThread();

    // Writes every byte with as many WriteFile calls as the handle needs and waits for them, unless the stop
    // is requested first. A failed write is an IOException. The bytes are taken; the buffer comes back
    // empty, with a capacity kept for the next write.
    [[nodiscard]] Outcome Write(std::vector<std::uint8_t>& bytes, const std::stop_token& stopToken);

private:
    struct Shared;

    HANDLE handle_;
    std::shared_ptr<Shared> shared_;
};

} // namespace Korvane::Pallox::Platform::Windows
