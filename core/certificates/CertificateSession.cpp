/*
 * Keeps two maps in step under one lock: entries_ finds a certificate by its id, keys_ finds the
 * id by thumbprint and origin. Add writes both, and Dispose empties both for good.
 */
#include "core/certificates/CertificateSession.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CertificateIdText.h"

#include <array>
#include <random>

namespace Korvane::Pallox::Core::Certificates {

Base::Text CertificateSession::Add(std::unique_ptr<ICertificate>&& certificate, CertificateOrigin origin) {
    if (!certificate) {
        throw Base::ArgumentNullException("certificate");
    }
    // Hashing comes before the lock, so other threads do not wait for it.
    auto key = std::make_pair(UpperHex(certificate->Sha256Thumbprint()), origin);

    const std::scoped_lock guard(lock_);
    if (disposed_) {
        throw Base::ObjectDisposedException("CertificateSession");
    }
    // Looked up before the limit is checked, so a full session still answers for certificates it
    // knows.
    if (const auto known = keys_.find(key); known != keys_.end()) {
        certificate.reset();
        return known->second;
    }
    if (entries_.size() >= MaxCertificates) {
        throw Base::PalloxException::InvalidArgument("Too many certificates in this session.");
    }
    Base::Text id = NewId();
    // The certificate is moved from only here, after the refusals above, which therefore leave the
    // caller's pointer untouched.
    entries_.emplace(
        id, std::make_shared<const SessionCertificate>(SessionCertificate{id, std::move(certificate), origin}));
    keys_.emplace(std::move(key), id);
    return id;
}

std::shared_ptr<const SessionCertificate> CertificateSession::TryGet(const std::optional<Base::Text>& id) const {
    const std::scoped_lock guard(lock_);
    if (disposed_ || !id) {
        return nullptr;
    }
    const auto entry = entries_.find(*id);
    // The reference is copied while the lock is held, so a concurrent Dispose cannot free the
    // entry in between.
    return entry == entries_.end() ? nullptr : entry->second;
}

void CertificateSession::Dispose() noexcept {
    const std::scoped_lock guard(lock_);
    if (disposed_) {
        return;
    }
    disposed_ = true;
    entries_.clear();
    keys_.clear();
}

Base::Text CertificateSession::NewId() {
    // The system's cryptographic source by name: the CRT's rand_s (RtlGenRandom) on Windows, the kernel's
    // getentropy elsewhere. It throws std::system_error when the source fails.
#ifdef _WIN32
    std::random_device source("rand_s");
#else
    std::random_device source("getentropy");
#endif
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = static_cast<std::uint32_t>(source());
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8U * j));
        }
    }
    // Five groups of three bytes give 20 characters and the leftover byte gives 2, hence 22.
    return Base64UrlUnpadded(bytes);
}

} // namespace Korvane::Pallox::Core::Certificates
