/*
 * Reads the directory of an .ico file, picks the image that best suits a wanted width and copies
 * its bytes out. A choice holds only offset, length and width, so it has meaning only together
 * with the bytes it was made from. Ranges are checked while entries are read and again when an
 * image is copied, because the copy accepts a choice from any caller.
 */
#include "platform/windows/IconDirectory.h"

#include "core/base/FormatException.h"

#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Base::FormatException;

constexpr std::size_t HeaderSize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::uint16_t IconType = 1;

// Low byte first: the bytes 0x10 0x01 give 0x0110, which is 272. The caller must have checked that
// both bytes exist.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8U));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(ReadU16(bytes, at)) | (static_cast<std::uint32_t>(ReadU16(bytes, at + 2)) << 16U);
}

// Offsets and lengths are signed 32-bit quantities in the icon APIs; larger ones cannot be handed on.
std::uint32_t CheckedLength(std::uint32_t value) {
    if (value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error("Icon image offset or size does not fit in 32 signed bits.");
    }
    return value;
}

IconImageChoice ReadEntry(std::span<const std::uint8_t> ico, std::size_t index) {
    const std::size_t at = HeaderSize + EntrySize * index;
    // One byte cannot hold 256, so the format writes that width as 0.
    const std::int32_t width = ico[at] == 0 ? 256 : ico[at];
    const std::uint32_t length = CheckedLength(ReadU32(ico, at + 8));
    const std::uint32_t offset = CheckedLength(ReadU32(ico, at + 12));
    // The subtraction is done in signed 64 bits: with a file of 100 bytes and a length of 120 it
    // gives -20, and every offset is refused instead of the difference wrapping round.
    if (length < 1 || static_cast<std::int64_t>(offset) > static_cast<std::int64_t>(ico.size()) - length) {
        throw FormatException("Icon image outside the file.");
    }
    return IconImageChoice{offset, length, width};
}

} // namespace

// The size is rounded up to whole 32-bit words, so 5 bytes take 2 words; this keeps the image at
// an address that is a multiple of 4, while size_ remembers the real length.
IconImageBytes::IconImageBytes(std::span<const std::uint8_t> image)
    : words_((image.size() + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t)),
      size_(static_cast<std::uint32_t>(image.size())) {
    std::memcpy(words_.data(), image.data(), image.size());
}

IconImageBytes IconDirectory::CopyImage(std::span<const std::uint8_t> ico, const IconImageChoice& choice) {
    // The offset is tested first, so the unsigned subtraction cannot go below zero.
    if (choice.Offset > ico.size() || choice.Length > ico.size() - choice.Offset) {
        throw FormatException("Icon image outside the file.");
    }
    return IconImageBytes(ico.subspan(choice.Offset, choice.Length));
}

IconImageChoice IconDirectory::PickIconImage(std::span<const std::uint8_t> ico, std::int32_t size) {
    if (ico.size() < HeaderSize || ReadU16(ico, 0) != 0 || ReadU16(ico, 2) != IconType) {
        throw FormatException("Not an .ico file.");
    }
    const std::size_t count = ReadU16(ico, 4);
    // Three entries, for example, need 6 + 16 * 3 = 54 bytes.
    if (count == 0 || ico.size() < HeaderSize + EntrySize * count) {
        throw FormatException("Truncated .ico directory.");
    }
    std::optional<IconImageChoice> bestFit;
    std::optional<IconImageChoice> largest;
    for (std::size_t index = 0; index < count; ++index) {
        // One bad entry rejects the whole file, even if another would have been chosen.
        const IconImageChoice entry = ReadEntry(ico, index);
        // With widths 16, 32 and 48, a size of 20 picks 32, while 64 finds no fit and falls back
        // to 48. Strict comparisons keep the first of equal widths.
        if (entry.Width >= size && (!bestFit || entry.Width < bestFit->Width)) {
            bestFit = entry;
        }
        if (!largest || entry.Width > largest->Width) {
            largest = entry;
        }
    }
    // At least one entry was read, so largest holds a value here.
    return bestFit ? *bestFit : *largest;
}

} // namespace Korvane::Pallox::Platform::Windows
