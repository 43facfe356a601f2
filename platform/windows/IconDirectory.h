#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// Where one image of an .ico file lies, and how wide it is.
struct IconImageChoice {
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;
    std::int32_t Width = 0;

    bool operator==(const IconImageChoice&) const = default;
};

// One image copied out of an .ico file into storage of its own, aligned for 32-bit words: the icon APIs
// ask for a DWORD-aligned buffer, and an image inside the file may lie at any byte offset.
class IconImageBytes {
public:
    explicit IconImageBytes(std::span<const std::uint8_t> image);

    // Writable only because the icon APIs take a non-const pointer; they only read.
    [[nodiscard]] std::uint8_t* Data() noexcept { return reinterpret_cast<std::uint8_t*>(words_.data()); }
    [[nodiscard]] std::uint32_t Size() const noexcept { return size_; }

private:
    std::vector<std::uint32_t> words_;
    std::uint32_t size_;
};

// Reads the directory of a Windows .ico file (little-endian ICONDIR and 16-byte ICONDIRENTRY records).
namespace IconDirectory {

// The narrowest image at least size pixels wide, else the widest; the first of equal widths wins.
// A malformed file throws FormatException; a size or offset of 2^31 or more throws std::overflow_error.
[[nodiscard]] IconImageChoice PickIconImage(std::span<const std::uint8_t> ico, std::int32_t size);
// The chosen image of ico in a buffer of its own; a choice outside the file throws FormatException.
[[nodiscard]] IconImageBytes CopyImage(std::span<const std::uint8_t> ico, const IconImageChoice& choice);

} // namespace IconDirectory

} // namespace Korvane::Pallox::Platform::Windows
