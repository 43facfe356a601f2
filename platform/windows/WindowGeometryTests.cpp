/*
 * Table tests for the placement and scaling arithmetic, which needs no window. Each row gives
 * inputs and the exact result, chosen around the edges: clamping on either side, halves, signs and
 * the limits of the integer type.
 */
#include "platform/windows/WindowGeometry.h"

#include <gtest/gtest.h>
#include <limits>

namespace Korvane::Pallox::Platform::Windows {
namespace {

TEST(ClampToWorkArea, CentresOverTheOwnerAndStaysInsideTheWorkArea) {
    const ScreenRect work{0, 0, 1920, 1040};
    // Past the bottom right, centring gives (1800, 900), cut to 1920 - 400 = 1520 and 1040 - 300 =
    // 740. In the negative odd case (49 - 50) / 2 is 0, so the start stays 500 where rounding down
    // would give 499. A window 2500 wide is first moved to 1920 - 2500 = -580 and then raised to
    // 0, since the low edge is applied last.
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
        // The row's name is printed on failure, as the loop alone would not tell which case broke.
        EXPECT_EQ(WindowGeometry::ClampToWorkArea(c.Owner, c.Width, c.Height, c.Work), c.Expected) << c.Name;
    }
}

TEST(ScaleForDpi, RoundsHalfAwayFromZeroAndSaturates) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // 10 at 120 DPI is 12.5 and becomes 13, and -10 becomes -13. 1 at 143 DPI is about 1.49 and
    // stays 1, while at 144 it is 1.5 and becomes 2. Doubling either limit saturates, and a DPI of
    // 0 returns even the largest value unchanged.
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
