#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on
#include <combaseapi.h>
#include <memory>
#include <type_traits>

namespace Korvane::Pallox::Registration::Windows {

struct RegistryKeyCloser {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};

// An open registry key, closed when its owner goes.
using OwnedRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

struct CoTaskMemoryFreer {
    void operator()(wchar_t* text) const noexcept { CoTaskMemFree(text); }
};

// A text the system allocated with the COM task allocator.
using CoTaskText = std::unique_ptr<wchar_t, CoTaskMemoryFreer>;

} // namespace Korvane::Pallox::Registration::Windows
