#pragma once

#include "core/base/Text.h"
#include "platform/win32/UniqueHandles.h"
#include "remote/windows/RequestBounds.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Remote {

namespace SocketRelease {
void Socket(UINT_PTR socket) noexcept;
void Winsock(bool started) noexcept;
} // namespace SocketRelease

// A Windows Sockets socket (SOCKET, without winsock2.h here) and the library's use by this process.
using UniqueSocket =
    Platform::Win32::UniqueHandle<Platform::Win32::HandleTraits<UINT_PTR, &SocketRelease::Socket, ~UINT_PTR{0}>>;
using UniqueWinsock =
    Platform::Win32::UniqueHandle<Platform::Win32::HandleTraits<bool, &SocketRelease::Winsock, false>>;

// A TCP connection to a server, for the transport's own TLS handshake. Every wait ends at the request's
// deadline or when its stop is requested; failures are reported through the request's failures, a stop as
// OperationCanceledException.
class SocketConnection {
public:
    // Connects to the first of the host's addresses that accepts.
    SocketConnection(const Core::Base::Text& host, std::uint16_t port, const RequestBounds& bounds);

    void SendAll(std::span<const std::uint8_t> bytes);
    // Appends what has arrived, waiting for at least one byte; false once the server has closed.
    [[nodiscard]] bool Receive(std::vector<std::uint8_t>& into);

private:
    struct SignalEvent {
        HANDLE Event;
        void operator()() const noexcept { SetEvent(Event); }
    };

    // 0, or the error that ended the attempt.
    [[nodiscard]] int Connect(const void* address, int length);
    // Waits until one of the network events (FD_ flags) has happened on the socket; gives its error, or 0.
    [[nodiscard]] int WaitFor(long events);

    const RequestBounds& bounds_;
    UniqueWinsock winsock_;
    Platform::Win32::UniqueKernelHandle networkEvent_;
    Platform::Win32::UniqueKernelHandle stopEvent_;
    std::stop_callback<SignalEvent> signalStop_;
    UniqueSocket socket_;
};

} // namespace Korvane::Pallox::Remote
