#include "remote/windows/SocketConnection.h"

#include "core/base/ArgumentErrors.h"
#include "platform/win32/WideText.h"
#include "remote/windows/WinsockMethods.h"

#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Winsock = WinsockMethods;

void FreeAddresses(ADDRINFOW* addresses) noexcept {
    Winsock::FreeAddrInfoW(addresses);
}
using UniqueAddresses = Platform::Win32::UniqueHandle<Platform::Win32::HandleTraits<ADDRINFOW*, &FreeAddresses>>;

void ThrowSocketErrorIf(bool failed, const char* call, const RequestFailures& failures,
                        std::source_location where = std::source_location::current()) {
    if (failed) {
        Platform::Win32::ThrowIfWin32Error(Winsock::WSAGetLastError(), call, failures, where);
    }
}

} // namespace

namespace SocketRelease {

void Socket(UINT_PTR socket) noexcept {
    Winsock::closesocket(socket);
}

void Winsock(bool /*started*/) noexcept {
    Winsock::WSACleanup();
}

} // namespace SocketRelease

SocketConnection::SocketConnection(const Core::Base::Text& host, std::uint16_t port, const RequestBounds& bounds)
    : bounds_(bounds), networkEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), signalStop_(bounds.Stop, SignalEvent{stopEvent_.get()}) {
    Platform::Win32::ThrowLastErrorIf(!networkEvent_ || !stopEvent_, "CreateEventW", bounds_.Failures);
    WSADATA data{};
    Platform::Win32::ThrowIfWin32Error(Winsock::WSAStartup(MAKEWORD(2, 2), &data), "WSAStartup", bounds_.Failures);
    winsock_.reset(true);

    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    UniqueAddresses addresses;
    const std::wstring service = std::to_wstring(port);
    Platform::Win32::ThrowIfWin32Error(
        Winsock::GetAddrInfoW(Platform::Win32::AsWide(host), service.c_str(), &hints, addresses.put()), "GetAddrInfoW",
        bounds_.Failures);
    int error = WSAHOST_NOT_FOUND;
    for (const ADDRINFOW* address = addresses.get(); address != nullptr; address = address->ai_next) {
        socket_.reset(Winsock::socket(address->ai_family, address->ai_socktype, address->ai_protocol));
        ThrowSocketErrorIf(!socket_, "socket", bounds_.Failures);
        error = Connect(address->ai_addr, static_cast<int>(address->ai_addrlen));
        if (error == 0) {
            return;
        }
    }
    bounds_.Failures.Failed(static_cast<DWORD>(error));
}

int SocketConnection::Connect(const void* address, int length) {
    // The socket becomes non-blocking here: every wait goes through WaitFor.
    ThrowSocketErrorIf(Winsock::WSAEventSelect(socket_.get(), networkEvent_.get(),
                                               FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) == SOCKET_ERROR,
                       "WSAEventSelect", bounds_.Failures);
    if (Winsock::connect(socket_.get(), static_cast<const sockaddr*>(address), length) == 0) {
        return 0;
    }
    const int error = Winsock::WSAGetLastError();
    return error == WSAEWOULDBLOCK ? WaitFor(FD_CONNECT) : error;
}

void SocketConnection::SendAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const int sent = Winsock::send(socket_.get(), reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)), 0);
        if (sent != SOCKET_ERROR) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        ThrowSocketErrorIf(Winsock::WSAGetLastError() != WSAEWOULDBLOCK, "send", bounds_.Failures);
        // A failure the wait reports shows again in the next send.
        (void)WaitFor(FD_WRITE | FD_CLOSE);
    }
}

bool SocketConnection::Receive(std::vector<std::uint8_t>& into) {
    constexpr std::size_t Chunk = 16384;
    while (true) {
        const std::size_t offset = into.size();
        into.resize(offset + Chunk);
        const int received =
            Winsock::recv(socket_.get(), reinterpret_cast<char*>(into.data() + offset), static_cast<int>(Chunk), 0);
        into.resize(offset + (received > 0 ? static_cast<std::size_t>(received) : 0));
        if (received != SOCKET_ERROR) {
            return received > 0;
        }
        ThrowSocketErrorIf(Winsock::WSAGetLastError() != WSAEWOULDBLOCK, "recv", bounds_.Failures);
        (void)WaitFor(FD_READ | FD_CLOSE);
    }
}

int SocketConnection::WaitFor(long events) {
    while (true) {
        const HANDLE handles[] = {networkEvent_.get(), stopEvent_.get()};
        const DWORD left = bounds_.MillisecondsLeft();
        if (left == 0) {
            bounds_.Failures.TimedOut(WSAETIMEDOUT);
        }
        const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, left);
        Platform::Win32::ThrowLastErrorIf(woken == WAIT_FAILED, "WaitForMultipleObjects", bounds_.Failures);
        if (woken == WAIT_OBJECT_0 + 1) {
            throw Core::Base::OperationCanceledException();
        }
        if (woken == WAIT_TIMEOUT) {
            bounds_.Failures.TimedOut(WSAETIMEDOUT);
        }
        // Reads and clears what happened; each operation is tried again before the next wait, so nothing
        // that was cleared unread is lost.
        WSANETWORKEVENTS happened{};
        ThrowSocketErrorIf(Winsock::WSAEnumNetworkEvents(socket_.get(), networkEvent_.get(), &happened) == SOCKET_ERROR,
                           "WSAEnumNetworkEvents", bounds_.Failures);
        if ((happened.lNetworkEvents & events) == 0) {
            continue;
        }
        for (int bit = 0; bit < FD_MAX_EVENTS; ++bit) {
            if ((events & happened.lNetworkEvents & (1L << bit)) != 0 && happened.iErrorCode[bit] != 0) {
                return happened.iErrorCode[bit];
            }
        }
        return 0;
    }
}

} // namespace Korvane::Pallox::Remote
