#include "core/host/CertificateListing.h"

#include "core/certificates/CertificateFilter.h"
#include "core/signing/Base64Encoder.h"

namespace Korvane::Pallox::Core::Host {

std::vector<Protocol::CertificateEntry>
RegisterAccepted(std::vector<std::unique_ptr<Certificates::ICertificate>> candidates,
                 Certificates::CertificateOrigin origin, std::chrono::system_clock::time_point now,
                 Certificates::CertificateSession& session) {
    const Base::Text source = origin == Certificates::CertificateOrigin::Store ? u"store" : u"file";
    std::vector<Protocol::CertificateEntry> entries;
    for (auto& certificate : candidates) {
        if (Certificates::CertificateFilter::Evaluate(certificate.get(), now) !=
            Certificates::CertificateRejection::None) {
            certificate.reset();
            continue;
        }
        // Taken first: registering a certificate the session already knows releases this object.
        auto text = Signing::EncodeBase64(certificate->RawData());
        auto id = session.Add(std::move(certificate), origin);
        entries.push_back({std::move(id), std::move(text), source});
    }
    return entries;
}

} // namespace Korvane::Pallox::Core::Host
