#pragma once

#include "core/certificates/ICertificate.h"
#include "core/certificates/ICertificateSource.h"
#include "core/certificates/IPkcs12Platform.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The certificates, keys and store of the platform under test, for the tests of every room that reads
// certificates. Natively they come from an OpenSSL-backed stand-in, on Windows from the real CryptoAPI/CNG
// implementations; the tests do not know which: the main of their program installs one (UsePlatform). The
// fixtures are those of tests/fixtures/make-fixtures.sh.
namespace Korvane::Pallox::Core::Certificates::Testing {

// A fresh RSA-2048 key of the kind the user's store holds, and certificates for it with the subject and
// issuer "CN=Teste de assinatura". Once the pair is gone, a certificate made from it still names the key,
// but the key can no longer be opened.
class SigningKeyPair {
public:
    SigningKeyPair() = default;
    SigningKeyPair(const SigningKeyPair&) = delete;
    SigningKeyPair& operator=(const SigningKeyPair&) = delete;
    SigningKeyPair(SigningKeyPair&&) = delete;
    SigningKeyPair& operator=(SigningKeyPair&&) = delete;
    virtual ~SigningKeyPair() = default;

    // A new certificate object for the key; without withKey it has no private key at all.
    [[nodiscard]] virtual std::unique_ptr<ICertificate> Certificate(bool withKey) const = 0;
};

// The user's store holding the first key-bearing certificate of a PKCS#12 file, with its key, for the life
// of the object.
class SeededStore {
public:
    SeededStore() = default;
    SeededStore(const SeededStore&) = delete;
    SeededStore& operator=(const SeededStore&) = delete;
    SeededStore(SeededStore&&) = delete;
    SeededStore& operator=(SeededStore&&) = delete;
    virtual ~SeededStore() = default;

    [[nodiscard]] virtual const std::vector<std::uint8_t>& Der() const = 0;
    // The store source the product uses, which lists the seeded certificate among the store's others.
    [[nodiscard]] virtual std::shared_ptr<ICertificateSource> Source() const = 0;
};

// A file in the folder that exists but cannot be read, for as long as the object lives.
class UnreadableFile {
public:
    UnreadableFile() = default;
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
    UnreadableFile(UnreadableFile&&) = delete;
    UnreadableFile& operator=(UnreadableFile&&) = delete;
    virtual ~UnreadableFile() = default;

    [[nodiscard]] virtual std::filesystem::path Path() const = 0;
};

class TestPlatform {
public:
    TestPlatform() = default;
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;
    TestPlatform(TestPlatform&&) = delete;
    TestPlatform& operator=(TestPlatform&&) = delete;
    virtual ~TestPlatform() = default;

    // The platform's reading of DER bytes; null for bytes it cannot read.
    [[nodiscard]] virtual std::unique_ptr<ICertificate> CertificateFromDer(std::span<const std::uint8_t> der) const = 0;
    // The fixture NAME.der without a key; throws when it is missing or unreadable.
    [[nodiscard]] virtual std::unique_ptr<ICertificate> FixtureCertificate(const std::string& name) const = 0;
    // The same with a private key associated with it, as the user's store would show it. Only the
    // association is there to be tested: such a key is not for signing.
    [[nodiscard]] virtual std::unique_ptr<ICertificate> FixtureCertificateWithKey(const std::string& name) const = 0;
    // Whether signature is an RSA PKCS#1 v1.5 signature of the SHA-256 hash under the public key of the
    // certificate certificateDer, checked apart from the keys the product signs with.
    [[nodiscard]] virtual bool SignatureVerifies(std::span<const std::uint8_t> certificateDer,
                                                 std::span<const std::uint8_t, 32> sha256Hash,
                                                 std::span<const std::uint8_t> signature) const = 0;
    // The PKCS#12 services of the platform.
    [[nodiscard]] virtual std::shared_ptr<const IPkcs12Platform> PlatformPkcs12() const = 0;
    // purpose names the key, so that tests running side by side do not share one.
    [[nodiscard]] virtual std::unique_ptr<SigningKeyPair> NewSigningKeyPair(const std::string& purpose) const = 0;
    [[nodiscard]] virtual std::unique_ptr<SeededStore> SeedStore(std::span<const std::uint8_t> pfx,
                                                                 std::u16string_view password) const = 0;
    [[nodiscard]] virtual std::unique_ptr<UnreadableFile>
    MakeUnreadableFile(const std::filesystem::path& folder) const = 0;
};

// The platform the main of the test program installed; throws std::logic_error when it installed none.
[[nodiscard]] TestPlatform& PlatformUnderTest();
// Installs platform for the rest of the program, which must keep it alive until then.
void UsePlatform(TestPlatform& platform);

} // namespace Korvane::Pallox::Core::Certificates::Testing
