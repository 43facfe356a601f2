#pragma once

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Platform::Windows {

// Where one image of an .ico file lies, and how wide it is.
struct IconImageChoice {
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;
    std::int32_t Width = 0;

    bool operator==(const IconImageChoice&) const = default;
};

// Reads the directory of a Windows .ico file (little-endian ICONDIR and 16-byte ICONDIRENTRY records).
class IconDirectory {
public:
    // The narrowest image at least size pixels wide, else the widest; the first of equal widths wins.
    // A malformed file throws FormatException; a size or offset of 2^31 or more throws std::overflow_error.
    [[nodiscard]] static IconImageChoice PickIconImage(std::span<const std::uint8_t> ico, std::int32_t size);
};

} // namespace Korvane::Pallox::Platform::Windows
