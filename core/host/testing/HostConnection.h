#pragma once

#include "core/host/testing/FrameLog.h"
#include "core/protocol/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

namespace Korvane::Pallox::Core::Host::Testing {

inline constexpr std::size_t NeverFail = std::numeric_limits<std::size_t>::max();

// Both ends of a host's streams: the host reads HostInput and writes HostOutput; the test sends bytes to
// the one and finds the frames written to the other in Answers.
class HostConnection {
public:
    HostConnection() = default;
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;
    HostConnection(HostConnection&&) = delete;
    HostConnection& operator=(HostConnection&&) = delete;
    virtual ~HostConnection() = default;

    [[nodiscard]] virtual Protocol::IInputStream& HostInput() = 0;
    [[nodiscard]] virtual Protocol::IOutputStream& HostOutput() = 0;
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
    virtual void EndInput() = 0;
    // After the run: ends the input, waits until the host's reader has left it and collects the last
    // frames. False when the reader did not leave.
    [[nodiscard]] virtual bool Close() = 0;

    [[nodiscard]] FrameLog& Answers() noexcept { return answers_; }

private:
    FrameLog answers_;
};

// Frames with a 4-byte little-endian length, as the browser sends them.
[[nodiscard]] std::vector<std::uint8_t> Framed(std::span<const std::uint8_t> payload);
[[nodiscard]] std::vector<std::uint8_t> Framed(const std::string& payload);
[[nodiscard]] std::vector<std::uint8_t> Header(std::uint32_t declaredLength);

// In-memory streams; output writes fail after failAfterFrames frames.
[[nodiscard]] std::unique_ptr<HostConnection> MakeMemoryConnection(std::size_t failAfterFrames = NeverFail);

#ifdef _WIN32
// Two anonymous OS pipes with the Windows handle streams; after failAfterFrames frames the test closes its
// end of the output pipe, so the host's next write fails as it would if the browser had gone. Made by the
// Windows test support (platform/windows/testing), which the host tests link on Windows.
[[nodiscard]] std::unique_ptr<HostConnection> MakePipeConnection(std::size_t failAfterFrames = NeverFail);
#endif

} // namespace Korvane::Pallox::Core::Host::Testing
