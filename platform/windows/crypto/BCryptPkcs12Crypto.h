#pragma once

#include "core/certificates/Pkcs12Crypto.h"

namespace Korvane::Pallox::Platform::Windows {

// The PKCS#12 loader's primitives through CNG: SHA-1 and SHA-2 with their HMAC, and AES, triple DES and
// RC2 in CBC mode. An algorithm CNG does not open is reported as Pkcs12CryptoUnavailable.
class BCryptPkcs12Crypto final : public Core::Certificates::IPkcs12Crypto {
public:
    [[nodiscard]] std::unique_ptr<Core::Certificates::IPkcs12Digest>
    OpenDigest(Core::Certificates::Pkcs12DigestAlgorithm algorithm) const override;
    void DecryptCbc(const Core::Certificates::Pkcs12CipherKey& key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const override;
};

} // namespace Korvane::Pallox::Platform::Windows
