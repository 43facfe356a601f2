#pragma once

#include "core/host/testing/FrameLog.h"
#include "core/protocol/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

// A kind of connection the host tests run over, by name. "Memory" is first; the Windows test support adds
// "Pipe" (two anonymous OS pipes with the handle streams) at static initialisation.
struct ConnectionKind {
    std::string Name;
    std::function<std::unique_ptr<HostConnection>(std::size_t failAfterFrames)> Connect;
};
[[nodiscard]] std::vector<ConnectionKind>& ConnectionKinds();

} // namespace Korvane::Pallox::Core::Host::Testing
