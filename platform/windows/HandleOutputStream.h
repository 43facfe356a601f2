#pragma once

#include "core/protocol/ByteStreams.h"
#include "platform/windows/HandleWriterThread.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// Writes to a file or pipe handle that someone else owns. What Write is given is held until Flush, which
// hands it to the handle as one write, so a frame is never split across writes. A write that blocks (the
// reader of a pipe has stopped reading) ends when the token's stop is requested: it is cancelled, or left
// behind where the platform cannot cancel it. After such a stop nothing more is written, since the output
// may then end inside a frame.
class HandleOutputStream final : public Core::Protocol::IOutputStream {
public:
    explicit HandleOutputStream(HANDLE handle) : writer_(std::make_unique<HandleWriterThread>(handle)) {}

    void Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) override;
    // FlushFileBuffers is not called: on a pipe it would wait until the peer had read everything.
    void Flush(std::stop_token stopToken) override;

private:
    void ThrowIfUnusable(const std::stop_token& stopToken);

    std::vector<std::uint8_t> held_;
    std::unique_ptr<HandleWriterThread> writer_;
    bool stopped_ = false;
};

} // namespace Korvane::Pallox::Platform::Windows
