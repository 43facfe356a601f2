#include "registration/LocalFileSystem.h"

#include "core/base/ArgumentErrors.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/ScopeGuard.h"
#include "platform/win32/SystemErrorMessage.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/win32/WideText.h"
#include "registration/windows/SystemPaths.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace Korvane::Pallox::Registration {

namespace {

using Core::Base::Text;
using Core::Base::TextView;
using Platform::Win32::AsWide;
using Platform::Win32::ThrowLastErrorIf;

// A failed write of the file as given, with the system's reason.
struct WriteFailure {
    TextView FilePath;

    [[noreturn]] void Raise(const Platform::Win32::PlatformFailure& failure) const {
        throw Core::Base::IOException("não foi possível escrever " + Core::Base::Utf8FromUtf16(FilePath) + ": " +
                                          Platform::Win32::SystemErrorMessage(static_cast<HRESULT>(failure.Call.Code)),
                                      failure.Call);
    }
};

// A name beside the target that no other run holds: this process's id, which no running process shares,
// and a number this process never gives twice. A leftover of an ended process with the same id only
// moves the choice on to the next number.
Text StagingName(TextView filePath) {
    static std::atomic<unsigned long long> taken{0};
    const std::string suffix = "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(taken++) + ".new";
    return Text(filePath) + Core::Base::Utf16FromUtf8(suffix);
}

// Creates the staging file, failing if the name exists; its name in stagingPath.
Platform::Win32::UniqueKernelHandle CreateStagingFile(TextView filePath, Text& stagingPath) {
    constexpr int attempts = 64;
    for (int attempt = 1;; ++attempt) {
        stagingPath = StagingName(filePath);
        const HANDLE file =
            CreateFileW(AsWide(stagingPath), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return Platform::Win32::UniqueKernelHandle(file);
        }
        ThrowLastErrorIf(GetLastError() != ERROR_FILE_EXISTS || attempt == attempts, "CreateFileW",
                         WriteFailure{filePath});
    }
}

void WriteAll(HANDLE file, std::string_view bytes, TextView filePath) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20U));
        DWORD written = 0;
        ThrowLastErrorIf(WriteFile(file, bytes.data(), chunk, &written, nullptr) == FALSE, "WriteFile",
                         WriteFailure{filePath});
        bytes.remove_prefix(written);
    }
}

} // namespace

std::optional<Text> LocalFileSystem::FullPath(TextView path) {
    return SystemPaths::Absolute(path);
}

void LocalFileSystem::ReplaceContent(TextView filePath, std::string_view bytes) {
    Text stagingPath;
    Platform::Win32::UniqueKernelHandle file = CreateStagingFile(filePath, stagingPath);
    Platform::Win32::ScopeGuard removeStaging([&] {
        file.reset();
        DeleteFileW(AsWide(stagingPath));
    });
    WriteAll(file.get(), bytes, filePath);
    // The bytes reach the disk before the name does, so a crash after the move cannot leave a hollow file.
    ThrowLastErrorIf(FlushFileBuffers(file.get()) == FALSE, "FlushFileBuffers", WriteFailure{filePath});
    file.reset();
    const Text target(filePath);
    ThrowLastErrorIf(
        MoveFileExW(AsWide(stagingPath), AsWide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE,
        "MoveFileExW", WriteFailure{filePath});
    removeStaging.Dismiss();
}

} // namespace Korvane::Pallox::Registration
