/*
 * Checks RSA signatures with a CNG key handle imported from a certificate's public key info.
 * Import creates the handle and gives it to one object, a move passes it on and leaves null
 * behind, and Reset destroys it, so one object at a time owns it. VerifyHash then turns the
 * platform's status into true, false or an exception.
 */
#include "core/signing/RsaPublicKeyVerifier.h"

#include "core/signing/CryptographicErrors.h"

#include <utility>

namespace Korvane::Pallox::Core::Signing {

namespace {

constexpr NTSTATUS StatusSuccess = 0;
constexpr auto StatusInvalidSignature = static_cast<NTSTATUS>(0xC000A000L);

} // namespace

RsaPublicKeyVerifier RsaPublicKeyVerifier::Import(const CERT_PUBLIC_KEY_INFO& publicKey) {
    BCRYPT_KEY_HANDLE handle = nullptr;
    if (CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, const_cast<PCERT_PUBLIC_KEY_INFO>(&publicKey), 0, nullptr,
                                    &handle) == FALSE) {
        throw CryptographicErrorFromLastError();
    }
    return RsaPublicKeyVerifier(handle);
}

RsaPublicKeyVerifier::RsaPublicKeyVerifier(RsaPublicKeyVerifier&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

RsaPublicKeyVerifier& RsaPublicKeyVerifier::operator=(RsaPublicKeyVerifier&& other) noexcept {
    // Without this test a self-move would destroy the handle and leave the object with null.
    if (this != &other) {
        Reset();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

RsaPublicKeyVerifier::~RsaPublicKeyVerifier() {
    Reset();
}

void RsaPublicKeyVerifier::Reset() noexcept {
    if (handle_ != nullptr) {
        BCryptDestroyKey(handle_);
        // Null marks the handle as gone, so a later Reset, such as the destructor's, does not
        // destroy it twice.
        handle_ = nullptr;
    }
}

bool RsaPublicKeyVerifier::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                      std::span<const std::uint8_t> signature) const {
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    // The API takes non-const pointers to buffers it only reads.
    const NTSTATUS status = BCryptVerifySignature(
        handle_, &padding, const_cast<PUCHAR>(sha256Hash.data()), static_cast<ULONG>(sha256Hash.size()),
        const_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()), BCRYPT_PAD_PKCS1);
    if (status == StatusSuccess) {
        return true;
    }
    // This status alone means a mismatch. Other failures throw, so that a check that could not run
    // is not reported as a wrong signature.
    if (status == StatusInvalidSignature) {
        return false;
    }
    throw CryptographicErrorFromHResult(HRESULT_FROM_NT(status));
}

} // namespace Korvane::Pallox::Core::Signing
