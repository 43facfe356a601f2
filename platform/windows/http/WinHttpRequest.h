#pragma once

#include "platform/windows/http/ExtraRootTrust.h"
#include "platform/windows/http/WinHttpHandles.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace Korvane::Pallox::Platform::Windows::Http {

// One open request handle and what may end it early: a stop from another thread, a refused server
// certificate in the status callback, or the deadline. The handle is closed once, by whichever comes first
// or by the owner at the end; the sending thread keeps using the raw value, on which WinHTTP then fails.
class WinHttpRequest {
public:
    WinHttpRequest(HINTERNET request, const ExtraRootTrust* trust, std::wstring host,
                   std::chrono::steady_clock::time_point deadline);
    WinHttpRequest(const WinHttpRequest&) = delete;
    WinHttpRequest& operator=(const WinHttpRequest&) = delete;
    WinHttpRequest(WinHttpRequest&&) = delete;
    WinHttpRequest& operator=(WinHttpRequest&&) = delete;
    ~WinHttpRequest() = default;

    [[nodiscard]] HINTERNET Get() const noexcept { return raw_; }
    void Close() noexcept;

    // Gives every WinHTTP time limit of the request what is left until the deadline; false when nothing is.
    [[nodiscard]] bool ArmTimeouts() const noexcept;
    [[nodiscard]] bool CertificateRefused() const noexcept { return certificateRefused_; }

    // The callback of the sending-request notification: the connection is secured and nothing has been
    // sent yet.
    static void CALLBACK OnStatus(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information, DWORD length);

private:
    void CheckServerCertificate();

    HINTERNET raw_;
    const ExtraRootTrust* trust_;
    std::wstring host_;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> certificateRefused_ = false;
    std::mutex mutex_;
    UniqueInternetHandle handle_;
};

} // namespace Korvane::Pallox::Platform::Windows::Http
