#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Platform::Win32 {

// wchar_t is a UTF-16 code unit on Windows, so protocol texts reach the wide Win32 calls without copying.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

[[nodiscard]] inline const wchar_t* AsWide(const Core::Base::Text& text) noexcept {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace Korvane::Pallox::Platform::Win32
