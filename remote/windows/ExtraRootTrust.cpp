#include "remote/windows/ExtraRootTrust.h"

#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "remote/ServerCertificateErrors.h"

#include <winhttp.h>

namespace Korvane::Pallox::Remote {

namespace {

// The Windows 7 layout of the engine configuration, up to hExclusiveTrustedPeople: the one every
// version since accepts with an exclusive root.
constexpr DWORD ExclusiveRootConfigSize = 80;
// The SSL policy's own flag for skipping revocation faults; the WinHTTP headers name the others.
constexpr DWORD IgnoreRevocation = 0x00000080;
static_assert(offsetof(CERT_CHAIN_ENGINE_CONFIG, hExclusiveTrustedPeople) + sizeof(HCERTSTORE) ==
              ExclusiveRootConfigSize);

Platform::Win32::UniqueCertChain BuildChain(HCERTCHAINENGINE engine, PCCERT_CONTEXT server) {
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // No revocation check; the presented certificates serve as intermediates.
    if (!Platform::Win32::Crypt32Methods::CertGetCertificateChain(engine, server, nullptr, server->hCertStore,
                                                                  &parameters, 0, nullptr, &chain)) {
        return {};
    }
    return Platform::Win32::UniqueCertChain(chain);
}

// The SSL policy's verdict for the chain and host; checks lists the faults it is to overlook.
DWORD SslPolicyError(PCCERT_CHAIN_CONTEXT chain, const std::wstring& host, DWORD checks, DWORD flags) {
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.fdwChecks = checks;
    ssl.pwszServerName = const_cast<wchar_t*>(host.c_str()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.dwFlags = flags;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!Platform::Win32::Crypt32Methods::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy,
                                                                           &status)) {
        return static_cast<DWORD>(CERT_E_CHAINING);
    }
    return status.dwError;
}

Remote::ServerCertificateErrors SystemTrustErrors(PCCERT_CONTEXT server, const std::wstring& host) {
    Remote::ServerCertificateErrors errors;
    if (server == nullptr) {
        errors.NotAvailable = true;
        return errors;
    }
    const Platform::Win32::UniqueCertChain chain = BuildChain(nullptr, server);
    if (!chain) {
        errors.ChainErrors = true;
        return errors;
    }
    const DWORD error = SslPolicyError(chain.get(), host, 0, 0);
    if (error == ERROR_SUCCESS && chain.get()->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR) {
        return errors;
    }
    // The policy reports its first fault only, so the name is asked about on its own.
    constexpr DWORD IgnoreAllButName = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID |
                                       SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE | IgnoreRevocation;
    errors.NameMismatch =
        SslPolicyError(chain.get(), host, IgnoreAllButName,
                       CERT_CHAIN_POLICY_IGNORE_ALL_NOT_TIME_VALID_FLAGS | CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG) ==
        static_cast<DWORD>(CERT_E_CN_NO_MATCH);
    errors.ChainErrors = error != static_cast<DWORD>(CERT_E_CN_NO_MATCH) || chain.get()->TrustStatus.dwErrorStatus != 0;
    return errors;
}

} // namespace

ExtraRootTrust::ExtraRootTrust(const std::vector<Remote::CertificateBytes>& roots)
    : roots_(Platform::Win32::Crypt32Methods::CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, CERT_STORE_CREATE_NEW_FLAG,
                                                            nullptr)) {
    Platform::Win32::ThrowLastErrorIf(!roots_, "CertOpenStore");
    for (const auto& root : roots) {
        Platform::Win32::ThrowLastErrorIf(Platform::Win32::Crypt32Methods::CertAddEncodedCertificateToStore(
                                              roots_.get(), X509_ASN_ENCODING, root.data(),
                                              static_cast<DWORD>(root.size()), CERT_STORE_ADD_ALWAYS, nullptr) == FALSE,
                                          "CertAddEncodedCertificateToStore");
    }
    CERT_CHAIN_ENGINE_CONFIG config{};
    config.cbSize = ExclusiveRootConfigSize;
    config.hExclusiveRoot = roots_.get();
    Platform::Win32::ThrowLastErrorIf(
        Platform::Win32::Crypt32Methods::CertCreateCertificateChainEngine(&config, engine_.put()) == FALSE,
        "CertCreateCertificateChainEngine");
}

bool ExtraRootTrust::Accepts(PCCERT_CONTEXT server, const std::wstring& host) const {
    return Remote::ValidateServerCertificate(SystemTrustErrors(server, host),
                                             [this, server] { return ChainsToExtraRoots(server); });
}

bool ExtraRootTrust::ChainsToExtraRoots(PCCERT_CONTEXT server) const {
    const Platform::Win32::UniqueCertChain chain = BuildChain(engine_.get(), server);
    // A partial chain passes the base policy, so the trust status itself decides.
    return chain && chain.get()->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR;
}

} // namespace Korvane::Pallox::Remote
