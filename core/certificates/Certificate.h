#pragma once

#include <cstdint>
#include <span>
#include <vector>
// windows.h must come first: wincrypt.h relies on its types.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

namespace Korvane::Pallox::Core::Certificates {

// Owns one reference to a CryptoAPI certificate context; released when the owner goes away.
class Certificate {
public:
    Certificate() noexcept = default;
    // Takes over a reference the caller already holds.
    explicit Certificate(PCCERT_CONTEXT context) noexcept : context_(context) {}
    // Adds a reference of its own to a context someone else keeps owning.
    [[nodiscard]] static Certificate Duplicate(PCCERT_CONTEXT context) noexcept {
        return Certificate(context == nullptr ? nullptr : CertDuplicateCertificateContext(context));
    }
    // Decodes DER bytes into a context of its own; an unreadable encoding gives an empty owner.
    [[nodiscard]] static Certificate FromDer(std::span<const std::uint8_t> der) noexcept {
        return Certificate(CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(),
                                                        static_cast<DWORD>(der.size())));
    }

    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;
    Certificate(Certificate&& other) noexcept : context_(other.context_) { other.context_ = nullptr; }
    Certificate& operator=(Certificate&& other) noexcept {
        if (this != &other) {
            Reset();
            context_ = other.context_;
            other.context_ = nullptr;
        }
        return *this;
    }
    ~Certificate() { Reset(); }

    [[nodiscard]] PCCERT_CONTEXT Get() const noexcept { return context_; }
    [[nodiscard]] explicit operator bool() const noexcept { return context_ != nullptr; }

    // The DER encoding of the certificate.
    [[nodiscard]] std::span<const std::uint8_t> RawData() const noexcept {
        if (context_ == nullptr) {
            return {};
        }
        return {context_->pbCertEncoded, context_->cbCertEncoded};
    }

    void Reset() noexcept {
        if (context_ != nullptr) {
            CertFreeCertificateContext(context_);
            context_ = nullptr;
        }
    }

private:
    PCCERT_CONTEXT context_ = nullptr;
};

} // namespace Korvane::Pallox::Core::Certificates
