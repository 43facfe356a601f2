/*
 * Declares the Windows answer to the platform interface that the shared certificate tests call
 * through. A test can parse DER or load a named fixture, get a signing key pair or seed a store
 * from a PFX, and check a signature against certificate bytes. Results come back as interface or
 * base pointers, so the tests need no Windows types.
 */
#pragma once

#include "core/certificates/testing/TestCertificates.h"

namespace Korvane::Pallox::Platform::Windows::Testing {

// The platform of the Windows build's tests: the real CryptoAPI/CNG implementations and the user's store.
class WindowsTestPlatform final : public Core::Certificates::Testing::TestPlatform {
public:
    [[nodiscard]] std::unique_ptr<Core::Certificates::ICertificate>
    CertificateFromDer(std::span<const std::uint8_t> der) const override;
    [[nodiscard]] std::unique_ptr<Core::Certificates::ICertificate>
    FixtureCertificate(const std::string& name) const override;
    [[nodiscard]] std::unique_ptr<Core::Certificates::ICertificate>
    FixtureCertificateWithKey(const std::string& name) const override;
    // The hash span has a fixed extent of 32 bytes, so a caller with a run-time sized span must
    // convert it explicitly.
    [[nodiscard]] bool SignatureVerifies(std::span<const std::uint8_t> certificateDer,
                                         std::span<const std::uint8_t, 32> sha256Hash,
                                         std::span<const std::uint8_t> signature) const override;
    [[nodiscard]] std::shared_ptr<const Core::Certificates::IPkcs12Platform> PlatformPkcs12() const override;
    [[nodiscard]] std::unique_ptr<Core::Certificates::Testing::SigningKeyPair>
    NewSigningKeyPair(const std::string& purpose) const override;
    [[nodiscard]] std::unique_ptr<Core::Certificates::Testing::SeededStore>
    SeedStore(std::span<const std::uint8_t> pfx, std::u16string_view password) const override;
    [[nodiscard]] std::unique_ptr<Core::Certificates::Testing::UnreadableFile>
    MakeUnreadableFile(const std::filesystem::path& folder) const override;
};

} // namespace Korvane::Pallox::Platform::Windows::Testing
