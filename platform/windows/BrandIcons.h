#pragma once

#include "platform/win32/UniqueHandles.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// The brand icon at the small and large sizes of one DPI, made from the "korvane.ico" file embedded in
// the executable. Owns both handles and destroys them; either is null when no icon could be made.
class BrandIcons {
public:
    BrandIcons() noexcept = default;
    BrandIcons(Win32::UniqueIcon smallIcon, Win32::UniqueIcon largeIcon) noexcept
        : small_(std::move(smallIcon)), large_(std::move(largeIcon)) {}

    // The icons of the system's small and large icon sizes at dpi (0 stands for 96).
    [[nodiscard]] static BrandIcons Load(std::uint32_t dpi);
    // A new icon of size x size pixels from the best image of the file, or an empty owner when there is
    // no usable icon file or size < 1.
    [[nodiscard]] static Win32::UniqueIcon CreateIcon(std::int32_t size);
    // The whole embedded icon file, or nothing when the executable carries none.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadResource();

    [[nodiscard]] HICON Small() const noexcept { return small_.get(); }
    [[nodiscard]] HICON Large() const noexcept { return large_.get(); }

    // Destroys the small and then the large icon; a second call does nothing.
    void Dispose() noexcept;

private:
    // Read at the first use in the process and kept.
    static const std::optional<std::vector<std::uint8_t>>& IcoBytes();

    Win32::UniqueIcon small_;
    Win32::UniqueIcon large_;
};

} // namespace Korvane::Pallox::Platform::Windows
