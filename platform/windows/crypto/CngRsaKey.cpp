/*
 * Signs and verifies finished SHA-256 digests through the held key handle, with one padding
 * description for both directions, so that what one method signs the other can check. A failing
 * status becomes an exception, except a bad signature, which is an ordinary negative answer.
 */
#include "platform/windows/crypto/CngRsaKey.h"

#include "platform/win32/NCryptMethods.h"
#include "platform/win32/PlatformErrors.h"

namespace Korvane::Pallox::Platform::Windows {

namespace {

// CNG builds the SHA-256 DigestInfo itself from the named algorithm.
BCRYPT_PKCS1_PADDING_INFO Sha256Padding() noexcept {
    return {BCRYPT_SHA256_ALGORITHM};
}

PBYTE Input(std::span<const std::uint8_t> bytes) noexcept {
    // The API takes non-const pointers to buffers it only reads.
    return const_cast<PBYTE>(bytes.data());
}

} // namespace

std::vector<std::uint8_t> CngRsaKey::SignHash(std::span<const std::uint8_t, 32> sha256Hash) const {
    BCRYPT_PKCS1_PADDING_INFO padding = Sha256Padding();
    const auto hashSize = static_cast<DWORD>(sha256Hash.size());
    DWORD size = 0;
    // With a null output buffer the call only reports the length to allocate, for example 256
    // bytes for a 2048-bit key.
    Win32::ThrowIfFailed(Win32::NCryptMethods::NCryptSignHash(handle_, &padding, Input(sha256Hash), hashSize, nullptr,
                                                              0, &size, BCRYPT_PAD_PKCS1),
                         "NCryptSignHash");
    std::vector<std::uint8_t> signature(size);
    Win32::ThrowIfFailed(Win32::NCryptMethods::NCryptSignHash(handle_, &padding, Input(sha256Hash), hashSize,
                                                              signature.data(), size, &size, BCRYPT_PAD_PKCS1),
                         "NCryptSignHash");
    // The second call stores the length it really wrote, which may be less than the one announced.
    signature.resize(size);
    return signature;
}

bool CngRsaKey::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                           std::span<const std::uint8_t> signature) const {
    BCRYPT_PKCS1_PADDING_INFO padding = Sha256Padding();
    const SECURITY_STATUS status = Win32::NCryptMethods::NCryptVerifySignature(
        handle_, &padding, Input(sha256Hash), static_cast<DWORD>(sha256Hash.size()), Input(signature),
        static_cast<DWORD>(signature.size()), BCRYPT_PAD_PKCS1);
    // This test must come before ThrowIfFailed, since the code is a failure status and a mere
    // mismatch would otherwise end in an exception.
    if (status == NTE_BAD_SIGNATURE) {
        return false;
    }
    Win32::ThrowIfFailed(status, "NCryptVerifySignature");
    return true;
}

} // namespace Korvane::Pallox::Platform::Windows
