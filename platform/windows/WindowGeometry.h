#pragma once

#include <cstdint>

namespace Korvane::Pallox::Platform::Windows {

// A rectangle in screen pixels, laid out like a Windows RECT.
struct ScreenRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

struct ScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

// The arithmetic of window placement and scaling, kept apart from the calls that read and move windows.
class WindowGeometry {
public:
    // The top-left corner that centres a width x height window over owner, kept inside workArea; a window
    // larger than the work area is aligned with its left or top edge.
    [[nodiscard]] static ScreenPoint ClampToWorkArea(const ScreenRect& owner, std::int32_t width, std::int32_t height,
                                                     const ScreenRect& workArea);
    // value scaled from 96 DPI to dpi, rounded half away from zero and saturated; a dpi of 0 keeps value.
    [[nodiscard]] static std::int32_t ScaleForDpi(std::int32_t value, std::uint32_t dpi);
};

} // namespace Korvane::Pallox::Platform::Windows
