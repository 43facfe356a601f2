/*
 * Each report builds its message from the request's description and leaves by throwing
 * HttpRequestException. Failed sorts platform codes: the two time-out codes go to TimedOut, the
 * rest get their WinHTTP text.
 */
#include "remote/windows/RequestFailures.h"

#include "remote/HttpRequestException.h"
#include "remote/windows/WinHttpErrorText.h"

namespace Korvane::Pallox::Remote {

using Remote::HttpRequestException;

void RequestFailures::CertificateRefused(DWORD error) const {
    throw HttpRequestException(description_ + ": o certificado do servidor não é de confiança", error);
}

void RequestFailures::TimedOut(DWORD error) const {
    // Whole seconds by integer division: a limit of 1500 ms reads as "1 s".
    throw HttpRequestException(
        description_ + ": sem resposta completa em " + std::to_string(limit_.count() / 1000) + " s", error);
}

void RequestFailures::Failed(DWORD error) const {
    // TimedOut does not return, so the throw below sees only other codes.
    if (error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT) {
        TimedOut(error);
    }
    throw HttpRequestException(description_ + ": " + WinHttpErrorText(error), error);
}

// No platform call failed here, so the exception carries byte counts instead of a code.
void RequestFailures::Truncated(std::size_t received, std::uint64_t declared) const {
    throw HttpRequestException(description_ + ": a resposta terminou antes do fim (" + std::to_string(received) +
                               " de " + std::to_string(declared) + " bytes)");
}

void RequestFailures::TooLarge(std::size_t limit) const {
    throw HttpRequestException(description_ + ": a resposta excede " + std::to_string(limit) + " bytes");
}

} // namespace Korvane::Pallox::Remote
