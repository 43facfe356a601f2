#pragma once

#include "remote/HttpTransport.h"
#include "remote/windows/RequestBounds.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include <winhttp.h>

namespace Korvane::Pallox::Remote {

// What WinHTTP tells about one asynchronous request, for the thread that waits on its steps. WinHTTP may
// call back after that thread has given the request up, until the handle-closing notification: the callback
// holds a share of this object until then, and the buffers WinHTTP reads and writes live here.
class RequestNotifications : public std::enable_shared_from_this<RequestNotifications> {
public:
    // How a step ended.
    struct Completion {
        bool Succeeded = false;
        DWORD Error = 0;
        // What the step counted: bytes available or bytes read.
        DWORD Bytes = 0;
    };

    // Takes over the request handle. With pinned, the server must present exactly that certificate.
    RequestNotifications(HINTERNET request, std::optional<Remote::CertificateBytes> pinned)
        : handle_(request), pinned_(std::move(pinned)) {}

    // Makes this object the handle's context and installs the status callback.
    void Attach(const RequestFailures& failures);

    // The handle until it is closed, then null.
    [[nodiscard]] HINTERNET Handle() const noexcept { return handle_.load(); }
    // Closes the handle once, whoever asks first: how an asynchronous request is stopped.
    void Close() noexcept;

    // Forgets the previous step's end; called before a step starts.
    void BeginStep();
    // The step's end, or none when the deadline passed or the stop was requested first.
    [[nodiscard]] std::optional<Completion> Wait(const RequestBounds& bounds);

    // Whether the sending-request notification compared the server's certificate with the pinned one.
    [[nodiscard]] bool CertificateJudged() const noexcept { return judged_; }
    [[nodiscard]] bool CertificateRefused() const noexcept { return refused_; }

    // The request's content and the response body, which must stay in place while WinHTTP uses them.
    [[nodiscard]] std::vector<std::uint8_t>& RequestBody() noexcept { return requestBody_; }
    [[nodiscard]] std::vector<std::uint8_t>& ResponseBody() noexcept { return responseBody_; }

private:
    static void CALLBACK OnStatus(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information, DWORD length);
    void JudgeCertificate(HINTERNET handle);
    void Complete(const Completion& completion);
    void Closing();

    std::atomic<HINTERNET> handle_;
    std::optional<Remote::CertificateBytes> pinned_;
    std::atomic<bool> judged_ = false;
    std::atomic<bool> refused_ = false;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<Completion> completion_;
    std::shared_ptr<RequestNotifications> callbackShare_;
    std::vector<std::uint8_t> requestBody_;
    std::vector<std::uint8_t> responseBody_;
};

} // namespace Korvane::Pallox::Remote
