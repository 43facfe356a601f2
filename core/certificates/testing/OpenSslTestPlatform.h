/*
 * Declares the test platform that the main of the native test programs installs with UsePlatform,
 * after which tests reach it through PlatformUnderTest. It has no data members, so what its
 * methods return does not depend on the platform object staying alive.
 */
#pragma once

#include "core/certificates/testing/TestCertificates.h"

namespace Korvane::Pallox::Core::Certificates::Testing {

// The platform of the native build's tests: an OpenSSL-backed stand-in for the user's store and keys.
class OpenSslTestPlatform final : public TestPlatform {
public:
    [[nodiscard]] std::unique_ptr<ICertificate> CertificateFromDer(std::span<const std::uint8_t> der) const override;
    [[nodiscard]] std::unique_ptr<ICertificate> FixtureCertificate(const std::string& name) const override;
    [[nodiscard]] std::unique_ptr<ICertificate> FixtureCertificateWithKey(const std::string& name) const override;
    [[nodiscard]] bool SignatureVerifies(std::span<const std::uint8_t> certificateDer,
                                         std::span<const std::uint8_t, 32> sha256Hash,
                                         std::span<const std::uint8_t> signature) const override;
    [[nodiscard]] std::shared_ptr<const IPkcs12Platform> PlatformPkcs12() const override;
    // purpose goes unused here: each call generates its own key in memory, so there is no key name
    // on which tests running side by side could collide.
    [[nodiscard]] std::unique_ptr<SigningKeyPair> NewSigningKeyPair(const std::string& purpose) const override;
    [[nodiscard]] std::unique_ptr<SeededStore> SeedStore(std::span<const std::uint8_t> pfx,
                                                         std::u16string_view password) const override;
    [[nodiscard]] std::unique_ptr<UnreadableFile>
    MakeUnreadableFile(const std::filesystem::path& folder) const override;
};

} // namespace Korvane::Pallox::Core::Certificates::Testing
