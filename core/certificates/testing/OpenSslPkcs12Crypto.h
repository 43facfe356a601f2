#pragma once

#include "core/certificates/Pkcs12Crypto.h"

namespace Korvane::Pallox::Core::Certificates::Testing {

// The loader's primitives over OpenSSL's libcrypto, so that the walk, the decryption and the rebuild run
// natively (under the sanitizers and the fuzzer) with the same fixtures as on Windows. RC2 comes from
// OpenSSL's legacy provider, which is loaded once.
class OpenSslPkcs12Crypto final : public IPkcs12Crypto {
public:
    OpenSslPkcs12Crypto();

    [[nodiscard]] std::unique_ptr<IPkcs12Digest> OpenDigest(Pkcs12DigestAlgorithm algorithm) const override;
    void DecryptCbc(const Pkcs12CipherKey& key, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input,
                    std::span<std::uint8_t> output) const override;
};

} // namespace Korvane::Pallox::Core::Certificates::Testing
