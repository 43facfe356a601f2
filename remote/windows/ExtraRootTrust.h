#pragma once

#include "platform/win32/UniqueHandles.h"
#include "remote/HttpTransport.h"

#include <string>
#include <vector>

namespace Korvane::Pallox::Remote {

// The server-certificate check used when extra roots are configured: the system's trust with the SSL
// policy and the host name first; a certificate whose only fault is its chain is then accepted exactly
// when it chains to the extra roots alone, with the certificates the server presented as intermediates.
class ExtraRootTrust {
public:
    // Decodes the roots; one that is not a certificate is a Core::Certificates::CryptographicException.
    explicit ExtraRootTrust(const std::vector<Remote::CertificateBytes>& roots);

    // server is the certificate the TLS layer received; its store holds what the server presented.
    [[nodiscard]] bool Accepts(PCCERT_CONTEXT server, const std::wstring& host) const;

private:
    [[nodiscard]] bool ChainsToExtraRoots(PCCERT_CONTEXT server) const;

    Platform::Win32::UniqueCertStore roots_;
    Platform::Win32::UniqueCertChainEngine engine_;
};

} // namespace Korvane::Pallox::Remote
