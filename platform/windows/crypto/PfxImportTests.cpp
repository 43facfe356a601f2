#include "core/certificates/Pkcs12LoadResult.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"
#include "platform/windows/crypto/KeyAssociation.h"
#include "platform/windows/crypto/PfxImport.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file of a key, its certificate, an intermediate and a root: whatever the platform attaches the key to,
// only the certificate the key belongs to is key-bearing, and it opens that key.
TEST(PfxImport, OnlyTheCertificateOfTheKeyIsKeyBearing) {
    const Core::Base::SecretText password{std::u16string_view(Tests::FixturePassword)};
    const auto imported = ImportPfx(Tests::ReadFixture("chain.p12"), &password);

    std::vector<std::string> keyBearing;
    for (const auto& certificate : imported) {
        if (certificate->HasAssociatedPrivateKey()) {
            for (const char* name : {"chain-leaf", "intermediate", "ca"}) {
                if (std::ranges::equal(certificate->RawData(), Tests::ReadFixture(std::string(name) + ".der"))) {
                    keyBearing.emplace_back(name);
                }
            }
        } else {
            EXPECT_EQ(certificate->OpenRsaPrivateKey(Core::Certificates::NoPromptWindow), nullptr);
        }
    }
    EXPECT_EQ(keyBearing, std::vector<std::string>{"chain-leaf"});
}

std::optional<std::wstring> FriendlyName(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    if (CertGetCertificateContextProperty(certificate, CERT_FRIENDLY_NAME_PROP_ID, nullptr, &size) == FALSE) {
        return std::nullopt;
    }
    std::wstring name(size / sizeof(wchar_t), L'\0');
    (void)CertGetCertificateContextProperty(certificate, CERT_FRIENDLY_NAME_PROP_ID, name.data(), &size);
    return name.c_str();
}

std::optional<std::wstring> ProviderName(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    if (CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size) == FALSE) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(size);
    (void)CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, buffer.data(), &size);
    const auto* info = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(buffer.data());
    return info->pwszProvName == nullptr ? std::wstring() : std::wstring(info->pwszProvName);
}

// A file that names a storage provider and a friendly name, loaded through the platform: the import gets
// neither. Wine's reader ignores both names even in the file as it is (measured), so the loader's own
// tests check the bytes the reader is given too.
TEST(PfxImport, ALoadedFileImportsWithoutItsFriendlyAndProviderNames) {
    const Core::Base::SecretText password{std::u16string_view(Tests::FixturePassword)};
    const WindowsPkcs12Platform platform;
    const Bytes file = Tests::ReadFixture("attributes.p12");
    Core::Certificates::Pkcs12LoadResult result =
        Core::Certificates::Pkcs12LoadResult::Load(file, &password, std::nullopt, platform);
    ASSERT_EQ(result.Certificates().size(), 1U);
    const auto& certificate = dynamic_cast<const CryptoApiCertificate&>(*result.Certificates()[0]);
    EXPECT_EQ(FriendlyName(certificate.Context()), std::nullopt);
    EXPECT_NE(ProviderName(certificate.Context()), std::optional<std::wstring>(L"Korvane Test Provider"));
    EXPECT_TRUE(HasAssociatedPrivateKey(certificate.Context()));
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
