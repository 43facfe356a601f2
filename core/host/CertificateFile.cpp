/*
 * Loads a chosen certificate file whole into memory and takes the file name out of a path.
 * LengthOf sorts out missing and unreadable files first, so ReadCertificateFile can check the size
 * limit before it allocates anything.
 */
#include "core/host/CertificateFile.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Korvane::Pallox::Core::Host {

namespace {

Base::PalloxException Unreadable(std::exception_ptr cause) {
    return {Base::ErrorCodes::InvalidArgument, "The chosen file cannot be read.", std::move(cause)};
}

std::uintmax_t LengthOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file may set error too, but it goes on to the check below, which gives it the
    // "does not exist" message.
    if (error && status.type() != std::filesystem::file_type::not_found) {
        throw Unreadable(std::make_exception_ptr(std::filesystem::filesystem_error("status", file, error)));
    }
    // A folder is no file either.
    if (!std::filesystem::is_regular_file(status)) {
        throw Base::PalloxException::InvalidArgument("The chosen file does not exist.");
    }
    const auto length = std::filesystem::file_size(file, error);
    if (error) {
        throw Unreadable(std::make_exception_ptr(std::filesystem::filesystem_error("file_size", file, error)));
    }
    return length;
}

} // namespace

std::vector<std::uint8_t> ReadCertificateFile(const Base::Text& path) {
    const std::filesystem::path file(path);
    const auto length = LengthOf(file);
    if (length > MaxCertificateFileBytes) {
        throw Base::PalloxException::InvalidArgument("The certificate file is too large.");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::ifstream stream(file, std::ios::binary);
    // Asks for exactly the length measured, so a file that has shrunk since then fails here
    // instead of leaving zeros at the end.
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw Unreadable(std::make_exception_ptr(Base::IOException("The file could not be opened or read.")));
    }
    return bytes;
}

Base::Text FileNameOf(Base::TextView path) {
    // Both separators count on every platform: "a/b\c.pfx" gives "c.pfx", and a path ending in a
    // separator gives an empty name.
    const auto separator = path.find_last_of(u"\\/");
    return Base::Text(separator == Base::TextView::npos ? path : path.substr(separator + 1));
}

} // namespace Korvane::Pallox::Core::Host
