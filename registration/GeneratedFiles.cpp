/*
 * Does the disk work of the registration commands and turns error codes into IOException. Folders
 * are resolved to a full path before they are created, and file content goes through
 * LocalFileSystem, which swaps it in whole. Messages show the path as the caller gave it, not the
 * resolved one.
 */
#include "registration/GeneratedFiles.h"

#include "cli/PathText.h"
#include "core/base/ArgumentErrors.h"
#include "registration/LocalFileSystem.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace Korvane::Pallox::Registration {

namespace {

namespace fs = std::filesystem;
using Cli::PathFromText;
using Cli::TextFromPath;
using Core::Base::IOException;
using Core::Base::Text;
using Core::Base::TextView;
using Core::Base::Utf8FromUtf16;

[[noreturn]] void Fail(std::string_view action, TextView path, const std::error_code& error) {
    throw IOException(std::string(action) + " " + Utf8FromUtf16(path) + ": " + error.message());
}

// An existing folder leaves the error clear, so a repeated run passes; shownAs serves the message
// alone.
void CreateFolderAt(const fs::path& folder, TextView shownAs) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        Fail("não foi possível criar a pasta", shownAs, error);
    }
}

} // namespace

void GeneratedFiles::CreateFolder(TextView folder) {
    // Resolved first: the parents of a bare drive or of a drive-relative folder are not its prefixes.
    const std::optional<Text> full = LocalFileSystem::FullPath(folder);
    if (!full) {
        Fail("não foi possível criar a pasta", folder, std::make_error_code(std::errc::invalid_argument));
    }
    CreateFolderAt(PathFromText(*full), folder);
}

// The path needs a folder part: a bare file name has an empty parent, which CreateFolder refuses.
void GeneratedFiles::CreateParentFolder(TextView filePath) {
    CreateFolder(TextFromPath(PathFromText(filePath).parent_path()));
}

void GeneratedFiles::Write(TextView filePath, TextView text) {
    LocalFileSystem::ReplaceContent(filePath, Utf8FromUtf16(text));
}

void GeneratedFiles::DeleteIfPresent(TextView filePath) {
    const fs::path path = PathFromText(filePath);
    std::error_code error;
    // The link itself is examined, not its target. A missing path may set the error as well, so
    // the type is tested before the error.
    const fs::file_status status = fs::symlink_status(path, error);
    // A folder where the file would be is not the file; it stays, like anything else beside it.
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::directory) {
        return;
    }
    // If the status could not be read, nothing is removed and that first error is the one
    // reported.
    if (!error) {
        fs::remove(path, error);
    }
    if (error) {
        Fail("não foi possível remover", filePath, error);
    }
}

} // namespace Korvane::Pallox::Registration
