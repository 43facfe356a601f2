// Feeds arbitrary bytes to the .ico directory reader and copies out the image it picks: it may refuse them,
// but must never read outside them or fail in any other way.
#include "platform/windows/FormatException.h"
#include "platform/windows/IconDirectory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvane::Pallox::Platform::Windows::IconDirectory;
    const std::span<const std::uint8_t> ico(data, size);
    for (const std::int32_t wanted : {1, 16, 32, 48, 257}) {
        try {
            const auto choice = IconDirectory::PickIconImage(ico, wanted);
            if (choice.Length == 0 || std::size_t{choice.Offset} + choice.Length > size) {
                __builtin_trap();
            }
            // The copy handed to the icon APIs reads the chosen image and nothing beyond it.
            if (IconDirectory::CopyImage(ico, choice).Size() != choice.Length) {
                __builtin_trap();
            }
        } catch (const Korvane::Pallox::Platform::Windows::FormatException&) {
        } catch (const std::overflow_error&) {
        }
    }
    return 0;
}
