/*
 * Computes where a window goes and how lengths scale with DPI. ClampToWorkArea applies Place to
 * each axis separately; CenterOver uses it once, or twice when the move changed the window's size.
 * ScaleForDpi is independent of both.
 */
#include "platform/windows/WindowGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvane::Pallox::Platform::Windows {
namespace {

constexpr double BaseDpi = 96.0;
// The largest double below one half: adding it rounds x.5 away from zero without pushing x.4999... up.
constexpr double JustBelowHalf = 0.49999999999999994;

// Centre of a span, then pushed back inside [low, high - extent]; wide arithmetic so that extreme
// rectangles cannot overflow.
std::int32_t Place(std::int64_t ownerLow, std::int64_t ownerHigh, std::int64_t extent, std::int64_t low,
                   std::int64_t high) {
    std::int64_t start = ownerLow + (ownerHigh - ownerLow - extent) / 2;
    // The lower bound is applied last and so wins when the window does not fit: 2500 wide in 0 to
    // 1920 gives -580, then 0.
    start = std::min(start, high - extent);
    start = std::max(low, start);
    return static_cast<std::int32_t>(start);
}

// Checks the range before the cast, since converting a double that does not fit is undefined. The
// lower limit is -2147483649 because anything above it still truncates to a valid value.
std::int32_t SaturatingInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483649.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

ScreenPoint WindowGeometry::ClampToWorkArea(const ScreenRect& owner, std::int32_t width, std::int32_t height,
                                            const ScreenRect& workArea) {
    return ScreenPoint{Place(owner.Left, owner.Right, width, workArea.Left, workArea.Right),
                       Place(owner.Top, owner.Bottom, height, workArea.Top, workArea.Bottom)};
}

void WindowGeometry::CenterOver(IPlacedWindow& window, const ScreenRect& owner, const ScreenRect& workArea) {
    const std::optional<ScreenSize> before = window.Size();
    if (!before) {
        return;
    }
    window.MoveTo(ClampToWorkArea(owner, before->Width, before->Height, workArea));
    const std::optional<ScreenSize> after = window.Size();
    if (after && *after != *before) {
        window.MoveTo(ClampToWorkArea(owner, after->Width, after->Height, workArea));
    }
}

std::int32_t WindowGeometry::ScaleForDpi(std::int32_t value, std::uint32_t dpi) {
    if (dpi == 0) {
        return value;
    }
    const double product = value * (dpi / BaseDpi);
    // The added part takes the product's sign: 10 at 120 DPI is 12.5 and becomes 13, -10 becomes
    // -13.
    return SaturatingInt32(std::trunc(product + std::copysign(JustBelowHalf, product)));
}

} // namespace Korvane::Pallox::Platform::Windows
