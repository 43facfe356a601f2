#include "cli/windows/WindowsCliCertificatePlatform.h"

#include "cli/windows/ProcessConsole.h"
#include "core/certificates/CryptographicException.h"
#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"
#include "platform/windows/crypto/X509StoreCertificateSource.h"

namespace Korvane::Pallox::Cli {

using Core::Certificates::ICertificate;
using Platform::Windows::CryptoApiCertificate;
using CertificateList = std::vector<std::unique_ptr<ICertificate>>;

CertificateList WindowsCliCertificatePlatform::StoreCertificates() {
    return Platform::Windows::X509StoreCertificateSource().GetCertificates();
}

CertificateList WindowsCliCertificatePlatform::ChainAbove(const ICertificate& leaf) {
    // A context of its own from the DER, whatever the leaf's implementation; the current user's engine
    // searches the user's stores for the issuers.
    const auto context = CryptoApiCertificate::FromDer(leaf.RawData());
    if (!context) {
        throw Core::Certificates::CryptographicException(static_cast<std::int32_t>(CRYPT_E_ASN1_BADTAG),
                                                         "The certificate cannot be decoded for its chain.");
    }
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    PCCERT_CHAIN_CONTEXT built = nullptr;
    // No revocation flag: revocation is not checked. Every other setting is the engine's default.
    const BOOL succeeded = Platform::Win32::Crypt32Methods::CertGetCertificateChain(
        HCCE_CURRENT_USER, context->Context(), nullptr, nullptr, &parameters, 0, nullptr, &built);
    Platform::Win32::ThrowLastErrorIf(succeeded == FALSE, "CertGetCertificateChain");
    const Platform::Win32::UniqueCertChain chain(built);
    CertificateList above;
    // Whether the chain is valid does not matter: what the engine found is what there is.
    if (chain.get()->cChain > 0) {
        const CERT_SIMPLE_CHAIN& simple = *chain.get()->rgpChain[0];
        for (DWORD index = 1; index < simple.cElement; ++index) {
            above.push_back(CryptoApiCertificate::Duplicate(simple.rgpElement[index]->pCertContext));
        }
    }
    return above;
}

IConsole& WindowsCliCertificatePlatform::Console() {
    return ProcessConsole();
}

} // namespace Korvane::Pallox::Cli
