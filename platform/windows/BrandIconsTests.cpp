#include "platform/windows/BrandIcons.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// Width and height of an icon's colour bitmap.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (GetIconInfo(icon, &info) == FALSE) {
        return SIZE{0, 0};
    }
    const Win32::UniqueGdiObject color(info.hbmColor);
    const Win32::UniqueGdiObject mask(info.hbmMask);
    BITMAP bitmap{};
    GetObjectW(color.get(), sizeof(bitmap), &bitmap);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

TEST(BrandIcons, ResourceIsTheWholeIconFileWithThreeImages) {
    const auto bytes = BrandIcons::ReadResource();
    ASSERT_TRUE(bytes.has_value());
    // A 6-byte header and a 16-byte entry for each of three images make at least 54 bytes.
    ASSERT_GE(bytes->size(), 6U + 3U * 16U);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + 6),
              (std::vector<std::uint8_t>{0, 0, 1, 0, 3, 0}));
}

TEST(BrandIcons, CreateIconMakesAnIconOfTheAskedSize) {
    for (const std::int32_t size : {16, 20, 24, 32, 40, 48, 64}) {
        const Win32::UniqueIcon icon = BrandIcons::CreateIcon(size);
        ASSERT_TRUE(icon) << size;
        const SIZE made = IconSize(icon.get());
        EXPECT_EQ(made.cx, size);
        EXPECT_EQ(made.cy, size);
    }
    EXPECT_FALSE(BrandIcons::CreateIcon(0));
    EXPECT_FALSE(BrandIcons::CreateIcon(-16));
}

TEST(BrandIcons, LoadMakesTheSystemSmallAndLargeSizesAndDisposeReleasesThem) {
    for (const std::uint32_t dpi : {0U, 96U, 144U}) {
        // Repeats the rule that 0 stands for 96, since the system call needs a real DPI.
        const UINT effective = dpi == 0 ? 96 : dpi;
        BrandIcons icons = BrandIcons::Load(dpi);
        ASSERT_NE(icons.Small(), nullptr);
        ASSERT_NE(icons.Large(), nullptr);
        EXPECT_EQ(IconSize(icons.Small()).cx, GetSystemMetricsForDpi(SM_CXSMICON, effective)) << dpi;
        EXPECT_EQ(IconSize(icons.Large()).cx, GetSystemMetricsForDpi(SM_CXICON, effective)) << dpi;
        // Kept as a raw handle, because Small() is null after Dispose and the handle is needed to
        // show that the icon was really destroyed.
        HICON smallIcon = icons.Small();
        icons.Dispose();
        EXPECT_EQ(icons.Small(), nullptr);
        EXPECT_EQ(icons.Large(), nullptr);
        ICONINFO info{};
        EXPECT_EQ(GetIconInfo(smallIcon, &info), FALSE);
        icons.Dispose();
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
