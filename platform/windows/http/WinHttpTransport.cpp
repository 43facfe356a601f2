/*
 * Sends HTTP requests over one WinHTTP session and connection opened in the constructor, with a
 * new request handle for each Send. After opening it, Send runs its steps through RequestRun,
 * which checks for a stop, sets the time limits from one deadline and turns a failure into the
 * exception for its cause. The order is fixed: headers, send, receive, status and encoding, then
 * the body until no data is left.
 */
#include "platform/windows/http/WinHttpTransport.h"

#include "core/protocol/ArgumentErrors.h"
#include "platform/windows/http/WinHttpErrorText.h"
#include "platform/windows/http/WinHttpFailure.h"
#include "platform/windows/http/WinHttpRequest.h"
#include "remote/HttpRequestException.h"

#include <chrono>
#include <stop_token>

namespace Korvane::Pallox::Platform::Windows::Http {

namespace {

using Remote::HttpRequestException;

std::wstring Wide(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Header bytes go out as they are: each byte becomes the character of the same value.
std::wstring HeaderLines(const std::vector<Remote::HttpHeader>& headers) {
    std::wstring lines;
    for (const auto& [name, value] : headers) {
        // The line break separates headers within the single string WinHTTP takes: Accept and
        // text/plain give "Accept: text/plain\r\n".
        lines += Wide(name) + L": " + Wide(value) + L"\r\n";
    }
    return lines;
}

// Asks first for the size, then for the value. WinHTTP advances index after a successful read, so
// repeating the call with the same variable walks through repeated headers until nullopt.
std::optional<std::wstring> QueryHeader(HINTERNET request, DWORD query, DWORD& index) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, &index);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return std::nullopt;
    }
    // Sizes are in bytes: "gzip" first needs 10 with its terminator, giving 5 characters; the
    // second call reports 8, and the resize to 4 drops the terminator.
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size, &index)) {
        return std::nullopt;
    }
    value.resize(size / sizeof(wchar_t));
    return value;
}

// Every Content-Encoding header of the response, joined.
std::string ContentEncoding(HINTERNET request) {
    std::string joined;
    DWORD index = 0;
    while (const auto value = QueryHeader(request, WINHTTP_QUERY_CONTENT_ENCODING, index)) {
        if (!joined.empty()) {
            joined += ", ";
        }
        for (const wchar_t c : *value) {
            joined += static_cast<char>(c);
        }
    }
    return joined;
}

int StatusCode(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        // 0 is no HTTP status, so it marks one that could not be read.
        return 0;
    }
    return static_cast<int>(status);
}

// Stops the request when the caller's token is triggered.
struct CloseOnStop {
    WinHttpRequest* Request;
    void operator()() const noexcept { Request->Close(); }
};

class RequestRun {
public:
    RequestRun(WinHttpRequest& request, const Remote::HttpRequest& what, const std::stop_token& stop,
               std::chrono::milliseconds limit)
        : request_(request), what_(what), stop_(stop), limit_(limit) {}

    // Runs one WinHTTP step under the remaining time; any failure becomes the error of its cause.
    template <typename Step> void operator()(Step step) const {
        if (stop_.stop_requested()) {
            throw Core::Protocol::OperationCanceledException();
        }
        // Armed again before each step because WinHTTP's limits apply per operation: with a 30 s
        // limit and 12 s used, the next step gets 18 s.
        if (!request_.ArmTimeouts()) {
            throw TimedOut();
        }
        const bool done = step();
        const DWORD error = done ? ERROR_SUCCESS : GetLastError();
        // A refused certificate fails the request even where the platform carried on after the abort.
        if (!done || request_.CertificateRefused()) {
            Fail(error);
        }
    }

private:
    [[noreturn]] void Fail(DWORD error) const {
        // A refused certificate and a stop both close the handle, so the WinHTTP code no longer
        // tells the cause; both are tested before it, and the refusal wins when both happened.
        if (request_.CertificateRefused()) {
            throw HttpRequestException(what_.Description + ": o certificado do servidor não é de confiança", error);
        }
        if (stop_.stop_requested()) {
            throw Core::Protocol::OperationCanceledException();
        }
        // ArmTimeouts serves as a deadline test here: a failure after the deadline counts as a
        // timeout whatever the code.
        if (error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT || !request_.ArmTimeouts()) {
            throw TimedOut(error);
        }
        throw HttpRequestException(what_.Description + ": " + WinHttpErrorText(error), error);
    }

    [[nodiscard]] HttpRequestException TimedOut(DWORD error = ERROR_WINHTTP_TIMEOUT) const {
        // Shows the whole configured limit in seconds, rounded down: 2500 ms reads as 2 s.
        return HttpRequestException(
            what_.Description + ": sem resposta completa em " + std::to_string(limit_.count() / 1000) + " s", error);
    }

    WinHttpRequest& request_;
    const Remote::HttpRequest& what_;
    const std::stop_token& stop_;
    std::chrono::milliseconds limit_;
};

} // namespace

WinHttpTransport::WinHttpTransport(const Remote::HttpTransportSettings& settings)
    : settings_(settings), host_(reinterpret_cast<const wchar_t*>(settings.Address.Host.c_str())) {
    // Otherwise trust_ stays null, the request installs no callback, and WinHTTP's own certificate
    // checks decide alone.
    if (settings_.ExtraRoots && settings_.Address.Secure) {
        trust_ = std::make_unique<ExtraRootTrust>(*settings_.ExtraRoots);
    }
    // The User-Agent travels with the other headers of each request.
    session_.reset(
        WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    ThrowLastErrorIf(!session_, "WinHttpOpen", WinHttpFailure{"não foi possível abrir uma sessão HTTP"});
    // Contacts no server yet; that happens when a request is sent.
    connection_.reset(WinHttpConnect(session_.get(), host_.c_str(), settings_.Address.Port, 0));
    ThrowLastErrorIf(!connection_, "WinHttpConnect",
                     WinHttpFailure{"não foi possível preparar a ligação a " +
                                    Core::Protocol::Utf8FromUtf16(settings_.Address.Host)});
}

Remote::HttpResponse WinHttpTransport::Send(const Remote::HttpRequest& request, std::stop_token stop) {
    const auto deadline = std::chrono::steady_clock::now() + settings_.RequestTimeout;
    // The target is escaped already; WinHTTP must send it unchanged.
    const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                        (settings_.Address.Secure ? WINHTTP_FLAG_SECURE : 0);
    HINTERNET opened = WinHttpOpenRequest(connection_.get(), Wide(request.Method).c_str(), Wide(request.Target).c_str(),
                                          nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    ThrowLastErrorIf(opened == nullptr, "WinHttpOpenRequest", WinHttpFailure{request.Description});
    // Owns the opened handle, and must be declared before closeOnStop: the callback is then
    // destroyed first, and its destructor waits for a Close running on another thread, so Close
    // cannot reach a destroyed request.
    WinHttpRequest handle(opened, trust_.get(), host_, deadline);
    const std::stop_callback closeOnStop(stop, CloseOnStop{&handle});
    const RequestRun run(handle, request, stop, settings_.RequestTimeout);

    const std::wstring headers = HeaderLines(request.Headers);
    run([&] {
        return WinHttpAddRequestHeaders(handle.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                        WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE) != FALSE;
    });
    // A missing body and an empty one both go out as a null pointer with size 0. The total length
    // equals the bytes passed here, so no later write is needed.
    const auto bodySize = static_cast<DWORD>(request.Body ? request.Body->size() : 0);
    LPVOID body = request.Body && !request.Body->empty() ? const_cast<std::uint8_t*>(request.Body->data())
                                                         : nullptr; // NOLINT(cppcoreguidelines-pro-type-const-cast)
    run([&] {
        return WinHttpSendRequest(handle.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, bodySize, bodySize, 0) != FALSE;
    });
    run([&] { return WinHttpReceiveResponse(handle.Get(), nullptr) != FALSE; });

    Remote::HttpResponse response;
    response.StatusCode = StatusCode(handle.Get());
    response.ContentEncoding = ContentEncoding(handle.Get());
    while (true) {
        DWORD available = 0;
        run([&] { return WinHttpQueryDataAvailable(handle.Get(), &available) != FALSE; });
        if (available == 0) {
            break;
        }
        // Checked before the buffer grows. Body never exceeds the limit, so the subtraction cannot
        // wrap: with a limit of 1000 and 900 bytes read, 100 more pass and 101 throw.
        if (available > settings_.MaxResponseBytes - response.Body.size()) {
            throw HttpRequestException(request.Description + ": a resposta excede " +
                                       std::to_string(settings_.MaxResponseBytes) + " bytes");
        }
        const std::size_t offset = response.Body.size();
        response.Body.resize(offset + available);
        DWORD read = 0;
        run([&] { return WinHttpReadData(handle.Get(), response.Body.data() + offset, available, &read) != FALSE; });
        // A read may return less than was available; cutting back to the bytes read keeps zero
        // filler out of the body and the next offset right.
        response.Body.resize(offset + read);
    }
    return response;
}

} // namespace Korvane::Pallox::Platform::Windows::Http
