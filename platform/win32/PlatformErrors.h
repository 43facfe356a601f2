#pragma once

#include "core/base/PlatformCall.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <source_location>

namespace Korvane::Pallox::Platform::Win32 {

// The one reporting path for failed platform calls. Each check throws when the call failed, with the
// code, the failing call's name and the place of the check; the Report chooses the exception type and
// text that the failure stands for where it happened:
// - CryptographicFailure (the default): CryptographicException with the failure as an HRESULT and the
//   system's message for it;
// - PromptFailure: PromptUnavailableException "<call> failed (0x<8 hex digits>)." for an HRESULT, and
//   "<call> failed (<decimal>)." for a Win32 error;
// - InputFailure, OutputFailure: IOException "Reading the input failed (Windows error <decimal>)." and
//   "Writing the output failed (Windows error <decimal>).";
// - StatusFailure: std::runtime_error "<call> failed with status 0x<8 hex digits>.", for the PKCS#12
//   loader's primitives, whose callers read any such failure as one of the file.
// A report whose text needs more than the failure (a path, a request) is an object that carries it, passed
// after the call's name; its Raise is then a const member.

// How the failed call reported its failure.
enum class PlatformCodeKind { HResult, NtStatus, Win32 };

struct PlatformFailure {
    PlatformCodeKind Kind;
    Core::Base::PlatformCall Call;

    [[nodiscard]] static PlatformFailure Of(PlatformCodeKind kind, const char* call, std::uint32_t code,
                                            const std::source_location& where) {
        return {kind, {call, code, where.file_name(), where.line(), where.function_name()}};
    }
    // The failure as an HRESULT, whatever kind it came as.
    [[nodiscard]] HRESULT AsHResult() const noexcept;
};

struct CryptographicFailure {
    [[noreturn]] static void Raise(const PlatformFailure& failure);
};
struct PromptFailure {
    [[noreturn]] static void Raise(const PlatformFailure& failure);
};
struct InputFailure {
    [[noreturn]] static void Raise(const PlatformFailure& failure);
};
struct OutputFailure {
    [[noreturn]] static void Raise(const PlatformFailure& failure);
};
struct StatusFailure {
    [[noreturn]] static void Raise(const PlatformFailure& failure);
};

// An HRESULT or a SECURITY_STATUS: fails when negative.
template <typename Report = CryptographicFailure>
void ThrowIfFailed(HRESULT result, const char* call, const Report& report = Report{},
                   std::source_location where = std::source_location::current()) {
    if (FAILED(result)) {
        report.Raise(PlatformFailure::Of(PlatformCodeKind::HResult, call, static_cast<std::uint32_t>(result), where));
    }
}

// An NTSTATUS (BCrypt): fails when negative.
template <typename Report = CryptographicFailure>
void ThrowIfNtFailed(LONG status, const char* call, const Report& report = Report{},
                     std::source_location where = std::source_location::current()) {
    if (status < 0) {
        report.Raise(PlatformFailure::Of(PlatformCodeKind::NtStatus, call, static_cast<std::uint32_t>(status), where));
    }
}

// A Win32 call that reports through the thread's last error: fails when failed is true, with the last
// error read at once.
template <typename Report = CryptographicFailure>
void ThrowLastErrorIf(bool failed, const char* call, const Report& report = Report{},
                      std::source_location where = std::source_location::current()) {
    if (failed) {
        const DWORD error = GetLastError();
        report.Raise(PlatformFailure::Of(PlatformCodeKind::Win32, call, error, where));
    }
}

// A Win32 error code that the call returns (the registry's LSTATUS): fails unless it is ERROR_SUCCESS.
template <typename Report = CryptographicFailure>
void ThrowIfWin32Error(LONG error, const char* call, const Report& report = Report{},
                       std::source_location where = std::source_location::current()) {
    if (error != ERROR_SUCCESS) {
        report.Raise(PlatformFailure::Of(PlatformCodeKind::Win32, call, static_cast<std::uint32_t>(error), where));
    }
}

} // namespace Korvane::Pallox::Platform::Win32
