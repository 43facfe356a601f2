/*
 * Checks the placement and scaling arithmetic with tables of worked cases and no real windows.
 * ClampToWorkArea and ScaleForDpi are called directly. CenterOver runs against TwoMonitorWindow,
 * which imitates the rescaling a move between monitors can cause, and against a window that has no
 * size to give.
 */
#include "platform/windows/WindowGeometry.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// Centring alone gives 0 + (1000 - 400) / 2 = 300 and (800 - 300) / 2 = 250 in the first row. In
// the second it gives 1800, 900, which the work area pulls back to 1920 - 400 = 1520 and 1040 -
// 300 = 740. The rows with a monitor on the left show that negative coordinates are ordinary input
// and that the lower edge is not taken to be 0.
TEST(ClampToWorkArea, CentresOverTheOwnerAndStaysInsideTheWorkArea) {
    const ScreenRect work{0, 0, 1920, 1040};
    const struct {
        const char* Name;
        ScreenRect Owner;
        std::int32_t Width;
        std::int32_t Height;
        ScreenRect Work;
        ScreenPoint Expected;
    } cases[] = {
        {"centred", {0, 0, 1000, 800}, 400, 300, work, {300, 250}},
        {"owner past the bottom right", {1800, 900, 2200, 1200}, 400, 300, work, {1520, 740}},
        {"owner past the top left", {-500, -400, 100, 100}, 400, 300, work, {0, 0}},
        {"odd difference truncates toward zero", {0, 0, 101, 101}, 50, 50, work, {25, 25}},
        {"negative odd difference truncates toward zero", {500, 500, 549, 549}, 50, 50, work, {500, 500}},
        {"window larger than the work area", {0, 0, 1000, 800}, 2500, 1500, work, {0, 0}},
        {"monitor left of the primary", {-1500, 100, -500, 900}, 400, 300, {-1920, 0, 0, 1040}, {-1200, 350}},
        {"larger than a monitor left of the primary",
         {-1500, 100, -500, 900},
         2500,
         1500,
         {-1920, 0, 0, 1040},
         {-1920, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowGeometry::ClampToWorkArea(c.Owner, c.Width, c.Height, c.Work), c.Expected) << c.Name;
    }
}

struct Monitor {
    ScreenRect Bounds;
    ScreenRect Work;
    std::uint32_t Dpi;
};

// Two monitors side by side: the primary at 100 % on the left, one at 150 % on its right.
constexpr Monitor Primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
// Its 2880 x 1620 pixels are 1920 x 1080 at 150 %, and the strip of 60 below the work area matches
// the primary's 40.
constexpr Monitor Secondary{{1920, 0, 4800, 1620}, {1920, 0, 4800, 1560}, 144};

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
    const std::int64_t width = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const std::int64_t height = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    // Both extents are tested, since rectangles apart on both axes give two negative numbers whose
    // product would be positive.
    return width > 0 && height > 0 ? width * height : 0;
}

// A window on those monitors as the system treats it: it takes the DPI of the monitor that holds most of
// it, and when that DPI changes during a move the window is rescaled from its design size at 96 DPI,
// keeping its top-left corner.
class TwoMonitorWindow final : public IPlacedWindow {
public:
    // The size starts out already scaled for the given monitor; the caller has to pass a corner
    // that really lies on it, as nothing here checks that.
    TwoMonitorWindow(ScreenSize designSize, ScreenPoint topLeft, const Monitor& monitor)
        : design_(designSize), dpi_(monitor.Dpi), topLeft_(topLeft), size_(AtDpi(designSize, monitor.Dpi)) {}

    [[nodiscard]] std::optional<ScreenSize> Size() const override { return size_; }
    void MoveTo(ScreenPoint topLeft) override {
        topLeft_ = topLeft;
        const ScreenRect moved = Rect();
        // The landing monitor is judged by the rectangle at its old size, before any rescaling.
        // Equal overlap, none included, goes to Primary.
        const Monitor& landed =
            OverlapArea(moved, Secondary.Bounds) > OverlapArea(moved, Primary.Bounds) ? Secondary : Primary;
        if (landed.Dpi != dpi_) {
            dpi_ = landed.Dpi;
            // Scales from the design size, not the current one, so rounding does not add up over
            // several moves.
            size_ = AtDpi(design_, dpi_);
        }
    }

    [[nodiscard]] ScreenRect Rect() const {
        return {topLeft_.X, topLeft_.Y, topLeft_.X + size_.Width, topLeft_.Y + size_.Height};
    }

private:
    static ScreenSize AtDpi(ScreenSize design, std::uint32_t dpi) {
        // A signed factor keeps the product signed. Multiplying before dividing matters too: 400 *
        // 144 / 96 is 600, while 144 / 96 alone would be cut to 1.
        const auto scale = static_cast<std::int32_t>(dpi);
        return {design.Width * scale / 96, design.Height * scale / 96};
    }

    ScreenSize design_;
    std::uint32_t dpi_;
    ScreenPoint topLeft_;
    ScreenSize size_;
};

// Makes a failed comparison readable, as the rectangle has no printer of its own.
std::string Describe(const ScreenRect& rect) {
    return '(' + std::to_string(rect.Left) + ", " + std::to_string(rect.Top) + ", " + std::to_string(rect.Right) +
           ", " + std::to_string(rect.Bottom) + ')';
}

// In the first row the 400 x 300 window goes to 2800, 550, grows to 600 x 450 on landing and is
// centred again at 2700, 475. In the corner row the first move puts it at 4150, 1180, where its
// new height would reach 1630, past the work area's 1560; the second move brings it to 4050, 1105.
TEST(CenterOver, ARescaledWindowEndsCentredOverTheOwnerInsideItsMonitorsWorkArea) {
    constexpr ScreenSize Design{400, 300};
    const struct {
        const char* Name;
        ScreenPoint Start;
        const Monitor* StartsOn;
        ScreenRect Owner;
        const Monitor* OwnerOn;
        ScreenRect Expected;
    } cases[] = {
        {"onto the larger scale", {100, 100}, &Primary, {2200, 200, 3800, 1200}, &Secondary, {2700, 475, 3300, 925}},
        // Centred at its first size it would reach below the work area once rescaled.
        {"onto the larger scale at the work area's corner",
         {100, 100},
         &Primary,
         {3900, 1100, 4800, 1560},
         &Secondary,
         {4050, 1105, 4650, 1555}},
        {"onto the smaller scale", {2000, 100}, &Secondary, {100, 100, 1100, 900}, &Primary, {400, 350, 800, 650}},
        {"on the same scale", {1000, 600}, &Primary, {0, 0, 1000, 800}, &Primary, {300, 250, 700, 550}},
    };
    for (const auto& c : cases) {
        TwoMonitorWindow window(Design, c.Start, *c.StartsOn);
        WindowGeometry::CenterOver(window, c.Owner, c.OwnerOn->Work);
        EXPECT_EQ(window.Rect(), c.Expected) << c.Name << ": " << Describe(window.Rect());
    }
}

TEST(CenterOver, AWindowThatCannotBeMeasuredStaysWhereItIs) {
    class Unmeasurable final : public IPlacedWindow {
    public:
        [[nodiscard]] std::optional<ScreenSize> Size() const override { return std::nullopt; }
        // Counts calls, so that even a move to the same place would be noticed.
        void MoveTo(ScreenPoint /*topLeft*/) override { ++Moves; }
        int Moves = 0;
    } window;
    WindowGeometry::CenterOver(window, {0, 0, 1000, 800}, Primary.Work);
    EXPECT_EQ(window.Moves, 0);
}

// One pixel at 143 DPI is just under 1.5 and stays 1, at 144 it is exactly 1.5 and becomes 2.
// Doubling either limit saturates, and at 96 DPI both limits must come back unchanged although the
// rounding step adds almost a half to them.
TEST(ScaleForDpi, RoundsHalfAwayFromZeroAndSaturates) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t Value;
        std::uint32_t Dpi;
        std::int32_t Expected;
    } cases[] = {
        {16, 96, 16},    {16, 120, 20},   {16, 144, 24},  {10, 120, 13},  {-10, 120, -13}, {16, 0, 16},
        {32, 192, 64},   {1, 143, 1},     {1, 144, 2},    {-1, 144, -2},  {0, 144, 0},     {Max, 0, Max},
        {Max, 192, Max}, {Min, 192, Min}, {Max, 96, Max}, {Min, 96, Min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowGeometry::ScaleForDpi(c.Value, c.Dpi), c.Expected) << c.Value << " at " << c.Dpi;
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
