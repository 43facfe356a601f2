// Feeds arbitrary bytes to the .ico directory reader and copies out the image it picks: it refuses them
// exactly when a plain reading of the directory (the reference: PlainChoice) finds them malformed, and
// otherwise picks the image that reading picks, which lies inside the bytes, and the copy handed to the icon
// APIs holds that image and nothing beyond it. It never reads outside them nor fails in any other way.
#include "core/base/FormatException.h"
#include "platform/windows/IconDirectory.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

namespace {

using Korvane::Pallox::Platform::Windows::IconImageChoice;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;

std::uint64_t Little(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = value << 8U | bytes[at + i];
    }
    return value;
}

// ICONDIR (reserved 0, type 1, count of at least one) and its 16-byte entries, each image of at least one
// byte, inside the file, offset and size below 2^31; the narrowest image at least wanted pixels wide (a
// width byte of 0 is 256), else the widest, the first of equal widths winning.
std::optional<IconImageChoice> PlainChoice(std::span<const std::uint8_t> ico, std::int32_t wanted) {
    if (ico.size() < 6 || Little(ico, 0, 2) != 0 || Little(ico, 2, 2) != 1) {
        return std::nullopt;
    }
    const std::size_t count = Little(ico, 4, 2);
    if (count == 0 || ico.size() < 6 + 16 * count) {
        return std::nullopt;
    }
    std::optional<IconImageChoice> fit;
    std::optional<IconImageChoice> widest;
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t at = 6 + 16 * entry;
        const std::uint64_t length = Little(ico, at + 8, 4);
        const std::uint64_t offset = Little(ico, at + 12, 4);
        if (length == 0 || length >= 1ULL << 31U || offset >= 1ULL << 31U || offset + length > ico.size()) {
            return std::nullopt;
        }
        const IconImageChoice image{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length),
                                    ico[at] == 0 ? 256 : ico[at]};
        if (image.Width >= wanted && (!fit || image.Width < fit->Width)) {
            fit = image;
        }
        if (!widest || image.Width > widest->Width) {
            widest = image;
        }
    }
    return fit ? fit : widest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace IconDirectory = Korvane::Pallox::Platform::Windows::IconDirectory;
    const std::span<const std::uint8_t> ico(data, size);
    for (const std::int32_t wanted : {1, 16, 32, 48, 257}) {
        const auto expected = PlainChoice(ico, wanted);
        try {
            const auto choice = IconDirectory::PickIconImage(ico, wanted);
            Fuzz::Check(expected && choice.Offset == expected->Offset && choice.Length == expected->Length &&
                            choice.Width == expected->Width,
                        "the reader picks the image the plain reading picks");
            Fuzz::Check(IconDirectory::CopyImage(ico, choice).Size() == choice.Length,
                        "the copy holds the chosen image and nothing beyond it");
        } catch (const Korvane::Pallox::Core::Base::FormatException&) {
            Fuzz::Check(!expected, "the reader refuses only what the plain reading finds malformed");
        } catch (const std::overflow_error&) {
            Fuzz::Check(!expected, "the reader refuses only what the plain reading finds malformed");
        }
    }
    return 0;
}
