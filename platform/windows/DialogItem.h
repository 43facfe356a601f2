#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <optional>

namespace Korvane::Pallox::Platform::Windows {

// Predefined window classes a dialog control can name by ordinal instead of by class name.
namespace DialogClass {
inline constexpr std::uint16_t Button = 0x0080;
inline constexpr std::uint16_t Edit = 0x0081;
inline constexpr std::uint16_t Static = 0x0082;
} // namespace DialogClass

// One control of an in-memory dialog. Coordinates and sizes are dialog units of the template's font.
struct DialogItem {
    // Written as an unsigned 32-bit value, so it must not be negative.
    std::int32_t Id = 0;
    // Used when ClassName is absent.
    std::uint16_t ClassOrdinal = 0;
    std::optional<Core::Base::Text> ClassName;
    Core::Base::Text Text;
    // Without WS_CHILD and WS_VISIBLE, which every control gets when the bytes are written.
    std::uint32_t Style = 0;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Cx = 0;
    std::int16_t Cy = 0;

    bool operator==(const DialogItem&) const = default;
};

} // namespace Korvane::Pallox::Platform::Windows
