/*
 * Supplies the shared certificate tests with real Windows objects: certificates, signing keys, a
 * seeded user store, a locked file and a signature check. The helper classes each hold a system
 * resource and release it in their destructors, so a test must keep the returned object for as
 * long as it uses what came from it. Fixture certificates only carry the name of a key, whereas
 * signing key pairs have a working one in a container. Setup failures are mostly thrown, so that
 * they aren't mistaken for a test result.
 */
#include "platform/windows/testing/WindowsTestPlatform.h"

#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"
#include "platform/windows/crypto/X509StoreCertificateSource.h"
#include "platform/windows/testing/SigningTestKeys.h"
#include "platform/windows/testing/StoreSeeding.h"
#include "tests/support/FixtureFiles.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace Korvane::Pallox::Platform::Windows::Testing {

using Core::Certificates::ICertificate;
using Core::Certificates::ICertificateSource;
using Core::Certificates::IPkcs12Platform;
using Core::Certificates::Testing::SeededStore;
using Core::Certificates::Testing::SigningKeyPair;
using Core::Certificates::Testing::UnreadableFile;

namespace {

using Platform::Win32::ThrowLastErrorIf;
using Platform::Windows::CryptoApiCertificate;

// Names a key container without creating it: only the association is looked at by the code under test.
void AssociateUnopenedKey(const CryptoApiCertificate& certificate) {
    // Nothing here creates this container, so such a certificate is no use for signing;
    // NewSigningKeyPair gives one with a real key.
    CRYPT_KEY_PROV_INFO info{};
    info.pwszContainerName = const_cast<wchar_t*>(L"korvane-test-never-opened");
    info.pwszProvName = const_cast<wchar_t*>(MS_ENH_RSA_AES_PROV_W);
    info.dwProvType = PROV_RSA_AES;
    info.dwKeySpec = AT_KEYEXCHANGE;
    ThrowLastErrorIf(CertSetCertificateContextProperty(certificate.Context(), CERT_KEY_PROV_INFO_PROP_ID, 0, &info) ==
                         FALSE,
                     "CertSetCertificateContextProperty");
}

std::unique_ptr<CryptoApiCertificate> ReadFixtureCertificate(const std::string& name) {
    // The name comes without its extension: "signer" reads "signer.der".
    auto certificate = CryptoApiCertificate::FromDer(Tests::ReadFixture(name + ".der"));
    // Throwing here lets FixtureCertificateWithKey dereference the result without a check of its
    // own.
    if (!certificate) {
        throw std::runtime_error("unreadable fixture " + name);
    }
    return certificate;
}

// The key in a container of its own, as the user's store keeps it.
class ContainerKeyPair final : public SigningKeyPair {
public:
    // Purpose "sign" in process 4120 gives "korvane-pallox-sign-4120". The process id keeps test
    // programs running side by side apart. Within one process, a second pair with the same purpose
    // would replace the container of the first, so pairs alive together need different purposes.
    // The purpose is widened character by character and should be plain ASCII.
    explicit ContainerKeyPair(const std::string& purpose)
        : container_(L"korvane-pallox-" + std::wstring(purpose.begin(), purpose.end()) + L"-" +
                         std::to_wstring(GetCurrentProcessId()),
                     MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_SIGNATURE),
          certificate_(Platform::Windows::Testing::MakeCertificate(container_, container_.PublicKeyInfo())) {}

    [[nodiscard]] std::unique_ptr<ICertificate> Certificate(bool withKey) const override {
        // A new context is built for each call, so a key link set for one caller doesn't show up
        // on a certificate requested without a key.
        auto certificate = CryptoApiCertificate::FromDer(certificate_->RawData());
        if (withKey) {
            container_.AssociateWith(*certificate);
        }
        return certificate;
    }

private:
    // Must stay declared before certificate_, whose initializer signs with this container's key.
    Platform::Windows::Testing::TestContainer container_;
    std::unique_ptr<CryptoApiCertificate> certificate_;
};

class UserStore final : public SeededStore {
public:
    UserStore(std::span<const std::uint8_t> pfx, std::u16string_view password)
        : seeded_(pfx, std::wstring(password.begin(), password.end())) {}

    [[nodiscard]] const std::vector<std::uint8_t>& Der() const override { return seeded_.Der(); }
    [[nodiscard]] std::shared_ptr<ICertificateSource> Source() const override {
        // The source is given nothing of this object. Keep the object while reading from the
        // source, because its destructor takes the certificate out of the store.
        return std::make_shared<Platform::Windows::X509StoreCertificateSource>();
    }

private:
    Platform::Windows::Testing::SeededStoreCertificate seeded_;
};

// A file another handle holds open without sharing it.
class LockedFile final : public UnreadableFile {
public:
    explicit LockedFile(std::filesystem::path path) : path_(std::move(path)) {
        // The temporary stream closes at the end of this statement. A stream still open for
        // writing would make the open below, which shares nothing, fail.
        std::ofstream(path_) << "x";
        // Share mode 0 makes further attempts to open the file for reading or writing fail until
        // lock_ is closed.
        lock_.reset(CreateFileW(path_.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ThrowLastErrorIf(lock_.get() == INVALID_HANDLE_VALUE, "CreateFileW");
    }

    [[nodiscard]] std::filesystem::path Path() const override { return path_; }

private:
    std::filesystem::path path_;
    Platform::Win32::UniqueKernelHandle lock_;
};

} // namespace

std::unique_ptr<ICertificate> WindowsTestPlatform::CertificateFromDer(std::span<const std::uint8_t> der) const {
    // Unlike the fixture functions, this hands a null result on to the caller.
    return CryptoApiCertificate::FromDer(der);
}

std::unique_ptr<ICertificate> WindowsTestPlatform::FixtureCertificate(const std::string& name) const {
    return ReadFixtureCertificate(name);
}

std::unique_ptr<ICertificate> WindowsTestPlatform::FixtureCertificateWithKey(const std::string& name) const {
    auto certificate = ReadFixtureCertificate(name);
    AssociateUnopenedKey(*certificate);
    return certificate;
}

// Through the legacy CryptoAPI provider, apart from the CNG calls the product verifies with.
bool WindowsTestPlatform::SignatureVerifies(std::span<const std::uint8_t> certificateDer,
                                            std::span<const std::uint8_t, 32> sha256Hash,
                                            std::span<const std::uint8_t> signature) const {
    const Platform::Win32::UniqueCertContext certificate(CertCreateCertificateContext(
        X509_ASN_ENCODING, certificateDer.data(), static_cast<DWORD>(certificateDer.size())));
    ThrowLastErrorIf(!certificate, "CertCreateCertificateContext");
    HCRYPTPROV rawProvider = 0;
    // CRYPT_VERIFYCONTEXT with no container name gives a temporary context without stored keys,
    // enough for checking with a public key.
    ThrowLastErrorIf(
        CryptAcquireContextW(&rawProvider, nullptr, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) == FALSE,
        "CryptAcquireContextW");
    const Platform::Win32::UniqueCryptProvider provider(rawProvider);
    HCRYPTKEY rawKey = 0;
    // The provider handles RSA only, so a certificate with another kind of key ends in an
    // exception here, not in false.
    ThrowLastErrorIf(CryptImportPublicKeyInfo(provider.get(), X509_ASN_ENCODING,
                                              &certificate.get()->pCertInfo->SubjectPublicKeyInfo, &rawKey) == FALSE,
                     "CryptImportPublicKeyInfo");
    const Platform::Win32::UniqueCryptKey key(rawKey);
    HCRYPTHASH rawHash = 0;
    ThrowLastErrorIf(CryptCreateHash(provider.get(), CALG_SHA_256, 0, 0, &rawHash) == FALSE, "CryptCreateHash");
    // Declared after the key and the provider, so it is destroyed first; CryptoAPI wants hashes
    // and keys gone before their provider is released.
    const Platform::Win32::UniqueCryptHash hash(rawHash);
    // Sets the finished digest instead of hashing data. The call takes no length and reads the 32
    // bytes of a SHA-256 value, which the span's fixed size guarantees.
    ThrowLastErrorIf(CryptSetHashParam(hash.get(), HP_HASHVAL, sha256Hash.data(), 0) == FALSE, "CryptSetHashParam");
    // CryptoAPI takes the signature least significant byte first.
    const std::vector<std::uint8_t> reversed(signature.rbegin(), signature.rend());
    // A wrong signature gives false, and so does any other failure of this last call; only the
    // steps before it throw.
    return CryptVerifySignatureW(hash.get(), reversed.data(), static_cast<DWORD>(reversed.size()), key.get(), nullptr,
                                 0) != FALSE;
}

std::shared_ptr<const IPkcs12Platform> WindowsTestPlatform::PlatformPkcs12() const {
    // Created on first use and then shared by later calls; the language makes this initialization
    // thread-safe.
    static const auto platform = std::make_shared<const Platform::Windows::WindowsPkcs12Platform>();
    return platform;
}

std::unique_ptr<SigningKeyPair> WindowsTestPlatform::NewSigningKeyPair(const std::string& purpose) const {
    return std::make_unique<ContainerKeyPair>(purpose);
}

std::unique_ptr<SeededStore> WindowsTestPlatform::SeedStore(std::span<const std::uint8_t> pfx,
                                                            std::u16string_view password) const {
    return std::make_unique<UserStore>(pfx, password);
}

std::unique_ptr<UnreadableFile> WindowsTestPlatform::MakeUnreadableFile(const std::filesystem::path& folder) const {
    // The folder must already exist, as opening a stream doesn't create it. The name is fixed, so
    // a second locked file in the same folder throws while the first is alive.
    return std::make_unique<LockedFile>(folder / "locked.p12");
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
