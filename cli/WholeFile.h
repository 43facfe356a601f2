#pragma once

#include "core/certificates/WipedBuffer.h"

#include <cstdint>
#include <filesystem>

namespace Korvane::Pallox::Cli {

// Every byte of a file a command names, in a buffer wiped when it goes (it may hold a password or a
// private key). A file that cannot be read, or a folder or device named in its place, is
// std::filesystem::filesystem_error naming it.
[[nodiscard]] Core::Certificates::WipedBuffer<std::uint8_t> ReadWholeFile(const std::filesystem::path& file);

} // namespace Korvane::Pallox::Cli
