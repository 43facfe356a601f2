#pragma once

#include "core/base/Text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvane::Pallox::Core::Host {

// The largest certificate file that is read at all.
inline constexpr std::size_t MaxCertificateFileBytes = 1'048'576;

// The whole file the user chose. "ERR_INVALID_ARGUMENT" with "The chosen file does not exist.", "The
// certificate file is too large." (decided on the length, before any byte is read) or "The chosen file
// cannot be read." (the I/O failure kept as the inner error).
[[nodiscard]] std::vector<std::uint8_t> ReadCertificateFile(const Base::Text& path);

// The last component of a path, after its last "\" or "/".
[[nodiscard]] Base::Text FileNameOf(Base::TextView path);

} // namespace Korvane::Pallox::Core::Host
