#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/ICertificate.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// Every certificate of the file in the order the platform returns them, keys kept in memory only (never
// in a key container or the profile). The platform may attach the file's key to every certificate of
// the file; a certificate counts as key-bearing only when that key belongs to its own public key. A
// null password is passed to the platform as no password. The platform's refusal is
// CryptographicException with the platform's message.
[[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
ImportPfx(std::span<const std::uint8_t> data, const Core::Base::SecretText* password);

} // namespace Korvane::Pallox::Platform::Windows
