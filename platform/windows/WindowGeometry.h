#pragma once

#include <cstdint>
#include <optional>

namespace Korvane::Pallox::Platform::Windows {

// A rectangle in screen pixels, laid out like a Windows RECT.
struct ScreenRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    bool operator==(const ScreenSize&) const = default;
};

// A window as its placement sees it: a size, and a move that keeps that size unless the system rescales the
// window on the way, for the DPI of the monitor it lands on.
class IPlacedWindow {
public:
    IPlacedWindow() = default;
    IPlacedWindow(const IPlacedWindow&) = delete;
    IPlacedWindow& operator=(const IPlacedWindow&) = delete;
    IPlacedWindow(IPlacedWindow&&) = delete;
    IPlacedWindow& operator=(IPlacedWindow&&) = delete;
    virtual ~IPlacedWindow() = default;

    // None when the window cannot be measured.
    [[nodiscard]] virtual std::optional<ScreenSize> Size() const = 0;
    virtual void MoveTo(ScreenPoint topLeft) = 0;
};

// The arithmetic of window placement and scaling, kept apart from the calls that read and move windows.
namespace WindowGeometry {

// The top-left corner that centres a width x height window over owner, kept inside workArea; a window
// larger than the work area is aligned with its left or top edge.
[[nodiscard]] ScreenPoint ClampToWorkArea(const ScreenRect& owner, std::int32_t width, std::int32_t height,
                                          const ScreenRect& workArea);
// Centres window over owner inside workArea, the work area of the owner's monitor. The first move takes
// the window onto that monitor at its present size; when the monitor's DPI differs, the system rescales
// the window during that move, and the new size is centred again. Nothing moves when the window cannot
// be measured.
void CenterOver(IPlacedWindow& window, const ScreenRect& owner, const ScreenRect& workArea);
// value scaled from 96 DPI to dpi, rounded half away from zero and saturated; a dpi of 0 keeps value.
[[nodiscard]] std::int32_t ScaleForDpi(std::int32_t value, std::uint32_t dpi);

} // namespace WindowGeometry

} // namespace Korvane::Pallox::Platform::Windows
