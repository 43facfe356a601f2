#pragma once

#include "core/certificates/IPkcs12Platform.h"
#include "core/certificates/Pkcs12Structure.h"

#include <cstdint>
#include <span>

// windows.h must come first: bcrypt.h relies on its types.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

namespace Korvane::Pallox::Platform::Windows {

using Core::Certificates::Pkcs12MacDigest;

// One of the MAC digests through CNG: plain hashing for the key derivation, and HMAC.
class BCryptDigest final : public Core::Certificates::IPkcs12MacDigest {
public:
    // Throws std::invalid_argument for a digest CNG is not asked to provide.
    explicit BCryptDigest(Pkcs12MacDigest digest);
    BCryptDigest(const BCryptDigest&) = delete;
    BCryptDigest& operator=(const BCryptDigest&) = delete;
    ~BCryptDigest() override;

    [[nodiscard]] std::size_t OutputSize() const noexcept override { return outputSize_; }
    [[nodiscard]] std::size_t BlockSize() const noexcept override { return blockSize_; }
    void Hash(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const override;
    void Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input,
              std::span<std::uint8_t> output) const override;

private:
    BCRYPT_ALG_HANDLE hash_ = nullptr;
    BCRYPT_ALG_HANDLE hmac_ = nullptr;
    std::size_t outputSize_ = 0;
    std::size_t blockSize_ = 0;
};

} // namespace Korvane::Pallox::Platform::Windows
