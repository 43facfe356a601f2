#pragma once

#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CngRsaKey.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvane::Pallox::Platform::Windows::Testing {

// A named CryptoAPI key container with a fresh RSA key, deleted again at the end.
class TestContainer {
public:
    TestContainer(std::wstring name, const wchar_t* providerName, DWORD providerType, DWORD keySpec, DWORD bits = 2048);
    TestContainer(const TestContainer&) = delete;
    TestContainer& operator=(const TestContainer&) = delete;
    TestContainer(TestContainer&&) = delete;
    TestContainer& operator=(TestContainer&&) = delete;
    ~TestContainer();

    [[nodiscard]] HCRYPTPROV Provider() const noexcept { return provider_.get(); }
    [[nodiscard]] DWORD KeySpec() const noexcept { return keySpec_; }
    // Points a certificate's private key at this container.
    void AssociateWith(const CryptoApiCertificate& certificate) const;
    // The DER SubjectPublicKeyInfo of the container's key.
    [[nodiscard]] std::vector<std::uint8_t> PublicKeyInfo() const;

private:
    std::wstring name_;
    std::wstring providerName_;
    DWORD providerType_;
    DWORD keySpec_;
    Win32::UniqueCryptProvider provider_;
};

// A certificate "CN=Teste de assinatura" for the given DER SubjectPublicKeyInfo, signed by the container's
// key; no key attached.
[[nodiscard]] std::unique_ptr<CryptoApiCertificate>
MakeCertificate(const TestContainer& issuer, const std::vector<std::uint8_t>& subjectPublicKeyInfo);

// A DER SubjectPublicKeyInfo of an (unusable) P-256 point, for a certificate that is not RSA.
[[nodiscard]] std::vector<std::uint8_t> EcdsaPublicKeyInfo();

// An ephemeral CNG RSA key, generated in memory and imported into the software key storage provider.
[[nodiscard]] std::unique_ptr<CngRsaKey> ImportEphemeralCngKey(ULONG bits = 2048);
// The same kind of key with its public half only, so signing with it fails inside the provider.
[[nodiscard]] std::unique_ptr<CngRsaKey> ImportPublicOnlyCngKey(ULONG bits = 2048);
// The DER PKCS#1 RSAPublicKey of a CNG key.
[[nodiscard]] std::vector<std::uint8_t> CngRsaPublicKey(NCRYPT_KEY_HANDLE key);

} // namespace Korvane::Pallox::Platform::Windows::Testing
