#include "platform/windows/BrandIcons.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/FormatException.h"
#include "platform/win32/NativeMethods.h"
#include "platform/windows/IconDirectory.h"

namespace Korvane::Pallox::Platform::Windows {
namespace {

constexpr wchar_t ResourceName[] = L"korvane.ico";
constexpr std::uint32_t DefaultDpi = 96;
// The format version that CreateIconFromResourceEx expects for icon data.
constexpr DWORD IconFormatVersion = 0x00030000;

} // namespace

BrandIcons BrandIcons::Load(std::uint32_t dpi) {
    const UINT effectiveDpi = dpi == 0 ? DefaultDpi : dpi;
    return {CreateIcon(Win32::NativeMethods::GetSystemMetricsForDpi(SM_CXSMICON, effectiveDpi)),
            CreateIcon(Win32::NativeMethods::GetSystemMetricsForDpi(SM_CXICON, effectiveDpi))};
}

Win32::UniqueIcon BrandIcons::CreateIcon(std::int32_t size) {
    const auto& bytes = IcoBytes();
    if (!bytes || size < 1) {
        return {};
    }
    std::optional<IconImageBytes> image;
    try {
        image.emplace(IconDirectory::CopyImage(*bytes, IconDirectory::PickIconImage(*bytes, size)));
    } catch (const Core::Base::FormatException&) {
        return {};
    }
    return Win32::UniqueIcon(Win32::NativeMethods::CreateIconFromResourceEx(image->Data(), image->Size(), TRUE,
                                                                            IconFormatVersion, size, size, 0));
}

std::optional<std::vector<std::uint8_t>> BrandIcons::ReadResource() {
    const HMODULE executable = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(executable, ResourceName, RT_RCDATA);
    if (resource == nullptr) {
        return std::nullopt;
    }
    const DWORD size = SizeofResource(executable, resource);
    const HGLOBAL loaded = LoadResource(executable, resource);
    const auto* data = static_cast<const std::uint8_t*>(loaded == nullptr ? nullptr : LockResource(loaded));
    if (data == nullptr) {
        throw Core::Base::IOException("The embedded korvane.ico could not be read.");
    }
    return std::vector<std::uint8_t>(data, data + size);
}

const std::optional<std::vector<std::uint8_t>>& BrandIcons::IcoBytes() {
    // Initialized once, even with several threads. An absent resource is remembered too, but if
    // ReadResource throws, the next call tries again.
    static const std::optional<std::vector<std::uint8_t>> bytes = ReadResource();
    return bytes;
}

void BrandIcons::Dispose() noexcept {
    small_.reset();
    large_.reset();
}

} // namespace Korvane::Pallox::Platform::Windows
