/*
 * Turns a failed platform call into the exception its area expects. A PlatformFailure carries the
 * call and a Kind that says how to read its code; each Raise builds the message from the failure
 * and throws, so control does not return to the caller. All but StatusFailure also hand the call
 * itself to the exception.
 */
#include "platform/win32/PlatformErrors.h"

#include "core/base/ArgumentErrors.h"
#include "core/certificates/CryptographicException.h"
#include "core/prompts/PromptUnavailableException.h"
#include "platform/win32/SystemErrorMessage.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Platform::Win32 {
namespace {

std::string Formatted(const char* format, std::uint32_t code) {
    // Both formats used here give at most 10 characters (4294967295 or 0xFFFFFFFF), so the text
    // and its null fit.
    char text[16] = {};
    std::snprintf(text, sizeof text, format, static_cast<unsigned long>(code));
    return text;
}

} // namespace

HRESULT PlatformFailure::AsHResult() const noexcept {
    switch (Kind) {
    case PlatformCodeKind::NtStatus:
        // Keeps the status and sets the NT bit: 0xC000000D becomes 0xD000000D.
        return HRESULT_FROM_NT(static_cast<LONG>(Call.Code));
    case PlatformCodeKind::Win32:
        // Error 5 becomes 0x80070005; 0 stays 0.
        return HRESULT_FROM_WIN32(Call.Code);
    case PlatformCodeKind::HResult:
        break;
    }
    return static_cast<HRESULT>(Call.Code);
}

void CryptographicFailure::Raise(const PlatformFailure& failure) {
    const HRESULT hResult = failure.AsHResult();
    throw Core::Certificates::CryptographicException(static_cast<std::int32_t>(hResult), SystemErrorMessage(hResult),
                                                     failure.Call);
}

void PromptFailure::Raise(const PlatformFailure& failure) {
    // Win32 error 1400 appears as 1400, an HRESULT or NTSTATUS as eight hex digits such as
    // 0x80004005.
    const std::string code = failure.Kind == PlatformCodeKind::Win32 ? Formatted("%lu", failure.Call.Code)
                                                                     : Formatted("0x%08lX", failure.Call.Code);
    throw Core::Prompts::PromptUnavailableException(failure.Call.Name + " failed (" + code + ").", failure.Call);
}

void InputFailure::Raise(const PlatformFailure& failure) {
    throw Core::Base::IOException(
        "Reading the input failed (Windows error " + Formatted("%lu", failure.Call.Code) + ").", failure.Call);
}

void OutputFailure::Raise(const PlatformFailure& failure) {
    throw Core::Base::IOException(
        "Writing the output failed (Windows error " + Formatted("%lu", failure.Call.Code) + ").", failure.Call);
}

void StatusFailure::Raise(const PlatformFailure& failure) {
    throw std::runtime_error(failure.Call.Name + " failed with status " + Formatted("0x%08lX", failure.Call.Code) +
                             ".");
}

} // namespace Korvane::Pallox::Platform::Win32
