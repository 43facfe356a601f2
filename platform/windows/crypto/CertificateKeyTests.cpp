/*
 * Tests RSA signing with CNG and CryptoAPI keys, and the opening of a certificate's private key.
 * Helpers supply keys, containers and certificates; SignSha256 then signs the digest of "abc", and
 * the tests check the signature or the error raised. A certificate must be associated with a
 * container before its key can be opened. The signing tests can also export their results for a
 * check outside this process.
 */
#include "core/base/PalloxException.h"
#include "core/certificates/CryptographicException.h"
#include "core/signing/HashSigning.h"
#include "platform/win32/SystemErrorMessage.h"
#include "platform/windows/crypto/CertificatePrivateKey.h"
#include "platform/windows/crypto/CryptoApiRsaKey.h"
#include "platform/windows/testing/SigningTestKeys.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Base::PalloxException;
using Core::Certificates::CryptographicException;
using Core::Certificates::IPrivateKey;
using Core::Certificates::KeyPromptWindow;
using Core::Certificates::NoPromptWindow;
namespace HashSigning = Core::Signing::HashSigning;
using Core::Signing::Sha256Hash;
using Testing::TestContainer;

// SHA-256 of "abc".
constexpr Sha256Hash AbcHash = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};

// The independent check that runs after this program reads what is written here.
void Export(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    // Without the variable nothing is written and the tests still pass. The directory must already
    // exist, since ofstream creates files only.
    const char* directory = std::getenv("KORVANE_SIGNATURE_EXPORT_DIR");
    if (directory == nullptr) {
        return;
    }
    // Binary mode keeps a 0x0A byte inside a signature from being written as CR LF on Windows.
    std::ofstream out(std::string(directory) + "/" + fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << fileName;
}

// Works on its own copy, so AbcHash stays intact. Only the lowest bit of the last byte changes,
// 0xad to 0xac, which must be enough to make verification fail.
Sha256Hash Flipped(Sha256Hash hash) {
    hash[31] ^= 0x01;
    return hash;
}

// The process id keeps simultaneous runs from sharing a container: "ca" in process 1234 gives
// korvane-pallox-test-ca-1234. Characters are widened one by one, so purpose must be ASCII.
std::wstring ContainerName(const char* purpose) {
    return L"korvane-pallox-test-" + std::wstring(purpose, purpose + std::char_traits<char>::length(purpose)) + L"-" +
           std::to_wstring(GetCurrentProcessId());
}

TEST(RsaPrivateKeyCng, SignsAndVerifiesThroughSignSha256) {
    const std::unique_ptr<CngRsaKey> key = Testing::ImportEphemeralCngKey();
    ASSERT_NE(key->Handle(), 0U);

    const std::vector<std::uint8_t> signature = HashSigning::SignSha256(*key, AbcHash);

    // An RSA signature is as long as the modulus: 2048 bits make 256 bytes.
    EXPECT_EQ(signature.size(), 256U);
    EXPECT_TRUE(key->VerifyHash(AbcHash, signature));
    EXPECT_FALSE(key->VerifyHash(Flipped(AbcHash), signature));
    Export("cng-public.der", Testing::CngRsaPublicKey(key->Handle()));
    Export("cng-hash.bin", AbcHash);
    Export("cng-signature.bin", signature);
}

// The hash is valid here, so the failure comes from the platform call. It must arrive as
// CryptographicException with its code and call name, not as the signer's own ERR_SIGNING_FAILED.
TEST(RsaPrivateKeyCng, KeyFailuresPassThroughUnchanged) {
    const std::unique_ptr<CngRsaKey> publicOnly = Testing::ImportPublicOnlyCngKey();
    try {
        static_cast<void>(HashSigning::SignSha256(*publicOnly, AbcHash));
        FAIL() << "a public key signed";
    } catch (const CryptographicException& e) {
        EXPECT_LT(e.HResult(), 0);
        EXPECT_FALSE(e.Message().empty());
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(e.Call().has_value());
        EXPECT_EQ(e.Call()->Name, "NCryptSignHash");
    }
}

TEST(RsaPrivateKeyCng, RefusesHashesOfAnyOtherLength) {
    const std::unique_ptr<CngRsaKey> key = Testing::ImportEphemeralCngKey();
    // Covers an empty hash and the lengths one below and one above 32.
    for (const std::size_t length : {0U, 31U, 33U}) {
        const std::vector<std::uint8_t> hash(length, 0x5A);
        try {
            static_cast<void>(HashSigning::SignSha256(*key, hash));
            // FAIL would return from the test; ADD_FAILURE lets the remaining lengths run.
            ADD_FAILURE() << length;
        } catch (const PalloxException& e) {
            EXPECT_EQ(e.Code(), "ERR_INVALID_ARGUMENT");
            EXPECT_EQ(e.Message(), "A SHA-256 hash has exactly 32 bytes.");
        }
    }
}

// One row of the parameter table. Provider and type must belong together, as CryptoAPI opens a
// provider by the pair. The name goes into the container name, the exported file names and the
// test name, so it must be unique even without its hyphens.
struct ContainerKind {
    const char* name;
    const wchar_t* provider;
    DWORD providerType;
    DWORD keySpec;
};

class RsaPrivateKeyCryptoApi : public testing::TestWithParam<ContainerKind> {};

TEST_P(RsaPrivateKeyCryptoApi, OpensTheCertificatesKeyAndSignsSha256) {
    const ContainerKind& kind = GetParam();
    // The issuer's container only serves to sign the certificate; the key under test lives in the
    // second one, whose public key the certificate carries.
    const TestContainer issuer(ContainerName("ca"), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_SIGNATURE);
    const TestContainer container(ContainerName(kind.name), kind.provider, kind.providerType, kind.keySpec);
    const auto certificate = Testing::MakeCertificate(issuer, container.PublicKeyInfo());
    container.AssociateWith(*certificate);
    // Any window serves as the owner of prompts that these software keys never show.
    const KeyPromptWindow promptWindow{reinterpret_cast<std::uintptr_t>(GetDesktopWindow())};

    const std::unique_ptr<IPrivateKey> key = certificate->OpenRsaPrivateKey(promptWindow);

    ASSERT_NE(key, nullptr);
    // These containers belong to CryptoAPI providers, so the key must come back as CryptoApiRsaKey
    // rather than as a CNG key.
    EXPECT_NE(dynamic_cast<const CryptoApiRsaKey*>(key.get()), nullptr);
    const std::vector<std::uint8_t> signature = HashSigning::SignSha256(*key, AbcHash);
    EXPECT_EQ(signature.size(), 256U);
    // SignSha256 has already verified the signature against the right hash, so only the altered
    // hash is tried here.
    EXPECT_FALSE(key->VerifyHash(Flipped(AbcHash), signature));
    Export(std::string("capi-") + kind.name + "-certificate.der", certificate->RawData());
    Export(std::string("capi-") + kind.name + "-hash.bin", AbcHash);
    Export(std::string("capi-") + kind.name + "-signature.bin", signature);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, RsaPrivateKeyCryptoApi,
    testing::Values(ContainerKind{"aes-signature", MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_SIGNATURE},
                    ContainerKind{"aes-exchange", MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_KEYEXCHANGE},
                    ContainerKind{"full-exchange", MS_ENHANCED_PROV_W, PROV_RSA_FULL, AT_KEYEXCHANGE},
                    ContainerKind{"strong-signature", MS_STRONG_PROV_W, PROV_RSA_FULL, AT_SIGNATURE},
                    ContainerKind{"schannel-exchange", MS_DEF_RSA_SCHANNEL_PROV_W, PROV_RSA_SCHANNEL, AT_KEYEXCHANGE}),
    [](const testing::TestParamInfo<ContainerKind>& param) {
        // GoogleTest does not accept hyphens in test names, so "aes-signature" becomes
        // "aessignature".
        std::string name = param.param.name;
        std::erase(name, '-');
        return name;
    });

// Each certificate lacks one condition: the first has an RSA public key but no associated private
// key, the second an association but an ECDSA public key. Both must give null rather than throw.
TEST(RsaPrivateKeyFactory, GivesNoneWithoutAPrivateKeyOrForAKeyThatIsNotRsa) {
    const TestContainer container(ContainerName("issuer"), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_SIGNATURE);
    const auto withoutKey = Testing::MakeCertificate(container, container.PublicKeyInfo());
    EXPECT_EQ(withoutKey->OpenRsaPrivateKey(NoPromptWindow), nullptr);

    const auto ecdsa = Testing::MakeCertificate(container, Testing::EcdsaPublicKeyInfo());
    container.AssociateWith(*ecdsa);
    EXPECT_EQ(ecdsa->OpenRsaPrivateKey(NoPromptWindow), nullptr);
}

TEST(RsaPrivateKeyFactory, ThrowsWhenTheKeyCannotBeOpened) {
    std::wstring vanished = ContainerName("vanished");
    // Held in an optional so that the container can be destroyed halfway through the test while
    // its certificate lives on.
    std::optional<TestContainer> container(std::in_place, vanished, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_SIGNATURE);
    const auto certificate = Testing::MakeCertificate(*container, container->PublicKeyInfo());
    container->AssociateWith(*certificate);
    // The certificate still names the container, so it counts as having a private key. Opening
    // must therefore throw and not return null as for a certificate without one.
    container.reset();

    try {
        static_cast<void>(certificate->OpenRsaPrivateKey(NoPromptWindow));
        FAIL() << "a deleted container opened";
    } catch (const CryptographicException& e) {
        // The code itself is the platform's: a missing key set on Windows, a missing key property under Wine.
        EXPECT_LT(e.HResult(), 0);
        // Comparing with the system's text for the same code keeps the test independent of the
        // display language.
        EXPECT_EQ(e.Message(), Win32::SystemErrorMessage(e.HResult()));
    }
}

// A container that holds some other key than the certificate's, as happens when a later import replaces it.
TEST(RsaPrivateKeyFactory, ASignatureByAnotherKeyDoesNotVerify) {
    const TestContainer holder(ContainerName("holder"), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_KEYEXCHANGE);
    const TestContainer owner(ContainerName("owner"), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_KEYEXCHANGE);
    const auto certificate = Testing::MakeCertificate(owner, owner.PublicKeyInfo());
    // The association points to holder while the certificate carries owner's public key. Opening
    // and signing therefore succeed, and only the verification inside SignSha256 can notice the
    // mismatch.
    holder.AssociateWith(*certificate);
    const std::unique_ptr<IPrivateKey> key = certificate->OpenRsaPrivateKey(NoPromptWindow);
    ASSERT_NE(key, nullptr);

    try {
        static_cast<void>(HashSigning::SignSha256(*key, AbcHash));
        FAIL() << "a foreign signature verified";
    } catch (const PalloxException& e) {
        EXPECT_EQ(e.Code(), "ERR_SIGNING_FAILED");
        EXPECT_EQ(e.Message(), "The produced signature does not verify against the certificate's public key.");
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
