#pragma once

#include "core/base/Text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The values the signing window hands to a CNG key provider, and the lines it writes when it cannot.
namespace Korvane::Pallox::Platform::Windows::SigningKeyProperties {

// "HWND Handle": the 64-bit window handle value, little-endian.
[[nodiscard]] std::array<std::uint8_t, 8> WindowHandleBytes(std::uint64_t hwnd);
// "Use Context": the text and one NUL as UTF-16 little-endian, so 2n + 2 bytes.
[[nodiscard]] std::vector<std::uint8_t> UseContextBytes(Core::Base::TextView useContext);

// The line for a key that neither a CNG nor a CryptoAPI provider holds, with its final line feed.
[[nodiscard]] std::string NotCngLine();
// The line for a provider that refused a property, with its final line feed.
[[nodiscard]] std::string RefusedLine(std::int32_t hResult);
// The line for a signing window that did not come up, with its final line feed.
[[nodiscard]] std::string WindowUnavailableLine();

} // namespace Korvane::Pallox::Platform::Windows::SigningKeyProperties
