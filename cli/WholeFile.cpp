#include "cli/WholeFile.h"

#include "cli/PathText.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace Korvane::Pallox::Cli {

namespace {

// The path is shown as a message can show it: the library's own conversion refuses an unpaired surrogate.
[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& file, std::error_code error) {
    throw std::filesystem::filesystem_error(what, ShownPath(file), error);
}

[[noreturn]] void ThrowUnreadable(const std::filesystem::path& file, std::error_code error) {
    ThrowFileError("não foi possível ler o ficheiro", file, error);
}

} // namespace

Core::Certificates::WipedBuffer<std::uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A folder or a device is there, which is not what "no such file" would say.
        ThrowFileError("não é um ficheiro", file,
                       std::make_error_code(std::filesystem::is_directory(status) ? std::errc::is_a_directory
                                                                                  : std::errc::invalid_argument));
    }
    if (!std::filesystem::is_regular_file(status)) {
        ThrowUnreadable(file, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        ThrowUnreadable(file, error);
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        ThrowUnreadable(file, std::make_error_code(std::errc::permission_denied));
    }
    // Sized once from the file's length, so the bytes are never copied by a growing buffer.
    Core::Certificates::WipedBuffer<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!stream.read(reinterpret_cast<char*>(bytes.Data()), static_cast<std::streamsize>(bytes.Size())) ||
        stream.peek() != std::char_traits<char>::eof()) {
        ThrowUnreadable(file, std::make_error_code(std::errc::io_error));
    }
    return bytes;
}

} // namespace Korvane::Pallox::Cli
