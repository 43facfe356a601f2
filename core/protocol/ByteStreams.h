#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>

namespace Korvane::Pallox::Core::Protocol {

// A source of raw bytes. Read blocks until at least one byte is available and returns how many it put
// into the buffer, or 0 once the input has ended. Failures are IOException, a triggered token
// OperationCanceledException.
class IInputStream {
public:
    virtual ~IInputStream() = default;
    [[nodiscard]] virtual std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) = 0;

protected:
    IInputStream() = default;
    IInputStream(const IInputStream&) = default;
    IInputStream& operator=(const IInputStream&) = default;
};

// A sink of raw bytes. Write takes every byte or fails; Flush pushes out anything held back. Failures are
// IOException, a triggered token OperationCanceledException.
class IOutputStream {
public:
    virtual ~IOutputStream() = default;
    virtual void Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) = 0;
    virtual void Flush(std::stop_token stopToken) = 0;

protected:
    IOutputStream() = default;
    IOutputStream(const IOutputStream&) = default;
    IOutputStream& operator=(const IOutputStream&) = default;
};

} // namespace Korvane::Pallox::Core::Protocol
