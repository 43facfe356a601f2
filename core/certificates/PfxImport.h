#pragma once

#include "core/certificates/Certificate.h"
#include "core/protocol/SecretText.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// The platform's PKCS#12 reader refused the file; the message is the platform's.
class PfxImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every certificate of the file in the order the platform returns them, keys kept in memory only
// (never in a key container or the profile). A null password is passed to the platform as no password.
[[nodiscard]] std::vector<Certificate> ImportPfx(std::span<const std::uint8_t> data,
                                                 const Protocol::SecretText* password);

} // namespace Korvane::Pallox::Core::Certificates
