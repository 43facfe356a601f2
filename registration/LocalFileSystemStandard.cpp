/*
 * Resolves paths and replaces files with the standard library alone. ReplaceContent creates a
 * staging file beside the target, writes and closes it, and renames it over the target. A failure
 * after the staging file exists removes it before the exception leaves.
 */
#include "core/base/ArgumentErrors.h"
#include "registration/LocalFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace Korvane::Pallox::Registration {

namespace {

namespace fs = std::filesystem;
using Core::Base::Text;
using Core::Base::TextView;

// Drops the result of fclose, so it serves the early exits; the successful path closes the file by
// hand and checks.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { static_cast<void>(std::fclose(file)); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void FailWriting(TextView filePath, std::error_code error) {
    throw Core::Base::IOException("não foi possível escrever " + Core::Base::Utf8FromUtf16(filePath) + ": " +
                                  error.message());
}

// An error code of zero would read as success to the callers, so a failure that left errno unset
// becomes EIO. Callers clear errno before the call they check, or an older value could be
// reported.
std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Creates the staging file beside the target under a random name, failing if the name exists (the "x"
// of the mode); its name in stagingPath.
UniqueFile CreateStagingFile(TextView filePath, std::string& stagingPath) {
    constexpr int attempts = 64;
    std::random_device source;
    for (int attempt = 1;; ++attempt) {
        // For Channel.wxi this gives a name such as Channel.wxi.12345.new. Being in the same
        // folder keeps the later rename within one file system.
        stagingPath = Core::Base::Utf8FromUtf16(filePath) + "." + std::to_string(source()) + ".new";
        errno = 0;
        UniqueFile file(std::fopen(stagingPath.c_str(), "wbx"));
        if (file) {
            return file;
        }
        // A taken name is worth another try, up to 64 in all; any other reason, such as a missing
        // folder, ends at once.
        if (errno != EEXIST || attempt == attempts) {
            FailWriting(filePath, LastError());
        }
    }
}

// Writes the bytes and closes the file; the first failure's reason, or none.
std::error_code WriteAndClose(UniqueFile file, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return LastError();
    }
    errno = 0;
    // Closing flushes buffered bytes, so a full disk may show up only here. The pointer is
    // released first so that the deleter does not close the file again.
    if (std::fclose(file.release()) != 0) {
        return LastError();
    }
    return {};
}

} // namespace

std::optional<Text> LocalFileSystem::FullPath(TextView path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path full = fs::absolute(fs::path(Core::Base::Utf8FromUtf16(path)), error);
    if (error) {
        return std::nullopt;
    }
    return Core::Base::Utf16FromUtf8(full.string());
}

void LocalFileSystem::ReplaceContent(TextView filePath, std::string_view bytes) {
    std::string stagingPath;
    std::error_code error = WriteAndClose(CreateStagingFile(filePath, stagingPath), bytes);
    if (!error) {
        fs::rename(stagingPath, Core::Base::Utf8FromUtf16(filePath), error);
    }
    if (error) {
        // A separate code keeps the reason of the write or rename from being overwritten by the
        // clean-up.
        std::error_code ignored;
        fs::remove(stagingPath, ignored);
        FailWriting(filePath, error);
    }
}

} // namespace Korvane::Pallox::Registration
