#include "core/certificates/CertificateSession.h"

#include "core/certificates/CertificateIdText.h"
#include "core/certificates/CertificateThumbprint.h"
#include "core/protocol/ArgumentErrors.h"
#include "core/protocol/PalloxException.h"

#include <array>
#include <bcrypt.h>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

Protocol::Text CertificateSession::Add(Certificate&& certificate, CertificateOrigin origin) {
    if (!certificate) {
        throw Protocol::ArgumentNullException("certificate");
    }
    auto key = std::make_pair(Sha256Thumbprint(certificate), origin);

    const std::scoped_lock guard(lock_);
    if (disposed_) {
        throw Protocol::ObjectDisposedException("CertificateSession");
    }
    if (const auto known = keys_.find(key); known != keys_.end()) {
        certificate.Reset();
        return known->second;
    }
    if (entries_.size() >= MaxCertificates) {
        throw Protocol::PalloxException::InvalidArgument("Too many certificates in this session.");
    }
    Protocol::Text id = NewId();
    entries_.emplace(
        id, std::make_shared<const SessionCertificate>(SessionCertificate{id, std::move(certificate), origin}));
    keys_.emplace(std::move(key), id);
    return id;
}

std::shared_ptr<const SessionCertificate> CertificateSession::TryGet(const std::optional<Protocol::Text>& id) const {
    const std::scoped_lock guard(lock_);
    if (disposed_ || !id) {
        return nullptr;
    }
    const auto entry = entries_.find(*id);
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

Protocol::Text CertificateSession::NewId() {
    std::array<std::uint8_t, 16> bytes{};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        throw std::runtime_error("the system random source failed");
    }
    return Base64UrlUnpadded(bytes);
}

} // namespace Korvane::Pallox::Core::Certificates
