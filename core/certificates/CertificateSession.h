#pragma once

#include "core/base/Text.h"
#include "core/certificates/CertificateOrigin.h"
#include "core/certificates/ICertificate.h"
#include "core/certificates/SessionCertificate.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Korvane::Pallox::Core::Certificates {

// The per-connection table of certificates offered to the web page, each under an opaque id.
// The session owns every certificate registered in it. TryGet hands out a shared reference, so a
// signing that is still using an entry keeps its certificate alive after Dispose; the session itself
// lets go of every certificate at Dispose and the last reference frees it.
class CertificateSession {
public:
    static constexpr std::size_t MaxCertificates = 256;

    CertificateSession() = default;
    CertificateSession(const CertificateSession&) = delete;
    CertificateSession& operator=(const CertificateSession&) = delete;
    ~CertificateSession() { Dispose(); }

    // Takes the certificate over and returns its id; a certificate already known under the same origin is
    // released at once and keeps its first id. When Add throws, the caller still owns the certificate.
    Base::Text Add(std::unique_ptr<ICertificate>&& certificate, CertificateOrigin origin);
    // Null when the session is disposed, the id is absent or unknown (ids are case-sensitive).
    [[nodiscard]] std::shared_ptr<const SessionCertificate> TryGet(const std::optional<Base::Text>& id) const;
    void Dispose() noexcept;

    // 16 bytes from the system's cryptographic random source as unpadded base64url: 22 characters.
    [[nodiscard]] static Base::Text NewId();

private:
    mutable std::mutex lock_;
    std::map<Base::Text, std::shared_ptr<const SessionCertificate>> entries_;
    std::map<std::pair<Base::Text, CertificateOrigin>, Base::Text> keys_;
    bool disposed_ = false;
};

} // namespace Korvane::Pallox::Core::Certificates
