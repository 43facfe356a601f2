/*
 * Imports a certificate's public key into a CNG key handle and checks signatures with it. Import
 * is the way in, since the constructor is private, and VerifyHash keeps a mismatch, which is an
 * answer, apart from a failed call, which throws.
 */
#include "platform/windows/crypto/RsaPublicKeyVerifier.h"

#include "platform/win32/BCryptMethods.h"
#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/PlatformErrors.h"

namespace Korvane::Pallox::Platform::Windows {

namespace {

constexpr auto StatusInvalidSignature = static_cast<NTSTATUS>(0xC000A000L);

} // namespace

RsaPublicKeyVerifier RsaPublicKeyVerifier::Import(const CERT_PUBLIC_KEY_INFO& publicKey) {
    Win32::UniqueBCryptKey key;
    Win32::ThrowLastErrorIf(
        Win32::Crypt32Methods::CryptImportPublicKeyInfoEx2(
            X509_ASN_ENCODING, const_cast<PCERT_PUBLIC_KEY_INFO>(&publicKey), 0, nullptr, key.put()) == FALSE,
        "CryptImportPublicKeyInfoEx2");
    return RsaPublicKeyVerifier(std::move(key));
}

bool RsaPublicKeyVerifier::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                      std::span<const std::uint8_t> signature) const {
    // The digest named here is 32 bytes long, the length the span type already fixes at compile
    // time.
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    // The API takes non-const pointers to buffers it only reads.
    const NTSTATUS status = Win32::BCryptMethods::BCryptVerifySignature(
        key_.get(), &padding, const_cast<PUCHAR>(sha256Hash.data()), static_cast<ULONG>(sha256Hash.size()),
        const_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()), BCRYPT_PAD_PKCS1);
    // Tested before the general check because 0xC000A000 is negative as an NTSTATUS and so counts
    // as a failure; a mismatch has to return false instead.
    if (status == StatusInvalidSignature) {
        return false;
    }
    Win32::ThrowIfNtFailed(status, "BCryptVerifySignature");
    return true;
}

} // namespace Korvane::Pallox::Platform::Windows
