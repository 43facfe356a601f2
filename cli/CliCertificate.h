#pragma once

#include "cli/ICliCertificatePlatform.h"
#include "core/base/SecretText.h"
#include "core/base/Text.h"
#include "core/certificates/CertificateOrigin.h"
#include "core/certificates/ICertificate.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Cli {

// The signer's certificate of a console command, with the chain it sends along. It owns every certificate
// of its chain, the leaf (the first) included.
class CliCertificate {
public:
    using CertificateList = std::vector<std::unique_ptr<Core::Certificates::ICertificate>>;

    // chain holds the leaf first and is never empty.
    CliCertificate(CertificateList chain, Core::Certificates::CertificateOrigin origin);

    [[nodiscard]] const Core::Certificates::ICertificate& Leaf() const noexcept { return *chain_.front(); }
    [[nodiscard]] const CertificateList& Chain() const noexcept { return chain_; }
    [[nodiscard]] Core::Certificates::CertificateOrigin Origin() const noexcept { return origin_; }

    // The key-bearing certificate of a PKCS#12 file, the password read from passwordFile or asked on the
    // console; with fullChain, the file's certificates without a key follow it in file order.
    [[nodiscard]] static CliCertificate FromPkcs12(ICliCertificatePlatform& platform, const std::filesystem::path& file,
                                                   const std::optional<std::filesystem::path>& passwordFile,
                                                   bool fullChain);
    // The first certificate of the user's store with this SHA-1 thumbprint (":" and blanks ignored, any
    // letter case); with fullChain, the chain engine's certificates above it follow.
    [[nodiscard]] static CliCertificate FromStore(ICliCertificatePlatform& platform, Core::Base::TextView thumbprint,
                                                  bool fullChain);
    // The password of the file named fileName: from passwordFile, else typed hidden on the console; none when
    // the console input is redirected.
    [[nodiscard]] static std::optional<Core::Base::SecretText>
    ReadPassword(IConsole& console, const std::optional<std::filesystem::path>& passwordFile,
                 Core::Base::TextView fileName);

private:
    CertificateList chain_;
    Core::Certificates::CertificateOrigin origin_;
};

} // namespace Korvane::Pallox::Cli
