/*
 * Prints certificates with a verdict, either from the user's Windows store or from one PKCS#12
 * file. List parses the options and goes to ListFile when --p12 is given, otherwise to ListStore.
 * Both have CertificateFilter judge at the moment now and hand the result to DescribeCertificate,
 * which writes the line. Options are parsed, and a file is loaded, before the first line is
 * written, so a failure there leaves the output empty.
 */
#include "app/CliCommands.h"

#include "cli/CliArgs.h"
#include "cli/CliCertificate.h"
#include "cli/PathText.h"
#include "core/certificates/CertificateFilter.h"
#include "core/certificates/CertificateIdText.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace Korvane::Pallox::App {

namespace {

using Core::Base::Text;
using Core::Base::TextView;
using Core::Certificates::CertificateFilter;
using Core::Certificates::CertificateRejection;

TextView Label(CertificateRejection rejection) {
    // Without a default label a compiler can warn when an enumerator is added and not handled.
    // Unreadable, and a value outside the enum, gets the text after the switch.
    switch (rejection) {
    case CertificateRejection::None:
        return u"aceite";
    case CertificateRejection::NoPrivateKey:
        return u"recusado: sem chave privada";
    case CertificateRejection::NotRsa:
        return u"recusado: chave n\u00E3o RSA";
    case CertificateRejection::NotValidNow:
        return u"recusado: fora da validade";
    case CertificateRejection::KeyUsageWithoutNonRepudiation:
        return u"recusado: keyUsage sem nonRepudiation";
    case CertificateRejection::Unreadable:
        break;
    }
    return u"recusado: n\u00E3o foi poss\u00EDvel ler o certificado";
}

// The UTC calendar date of the moment, as yyyy-MM-dd.
Text UtcDate(Core::Certificates::CertificateTime time) {
    const std::chrono::year_month_day date = time.UtcDate();
    std::array<char, 16> digits{};
    // snprintf is variadic, so the chrono classes have to be cast to plain numbers. 4 June 2026
    // becomes 2026-06-04: ten characters and the terminator, which fit into the 16.
    std::snprintf(digits.data(), digits.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return Core::Base::Utf16FromUtf8(digits.data());
}

int ListStore(Cli::ICliCertificatePlatform& platform, Cli::ITextWriter& out, bool showRejected,
              std::chrono::system_clock::time_point now) {
    // Written before the store is read, so this heading stays in the output when StoreCertificates
    // throws.
    out.WriteLine(u"Loja do Windows (CurrentUser\\My):");
    auto certificates = platform.StoreCertificates();
    std::size_t accepted = 0;
    for (auto& held : certificates) {
        // Released after its line, or on the way out when describing it fails.
        const auto certificate = std::move(held);
        const CertificateRejection rejection = CertificateFilter::Evaluate(certificate.get(), now);
        if (rejection == CertificateRejection::None) {
            // Counted apart from the printing, so the total is the same with and without --all:
            // one accepted and four refused certificates give 1 both times.
            ++accepted;
        }
        CliCommands::DescribeCertificate(*certificate, rejection, showRejected, out);
    }
    out.WriteLine(Core::Base::Utf16FromUtf8(std::to_string(accepted)) + u" certificado(s) aceite(s).");
    return 0;
}

int ListFile(Cli::ICliCertificatePlatform& platform, Cli::ITextWriter& out, const Text& file,
             const std::optional<Text>& passwordFile, std::chrono::system_clock::time_point now) {
    // A missing option stays nullopt instead of becoming an empty path, so FromPkcs12 can tell the
    // two apart.
    const std::optional<std::filesystem::path> passwordPath =
        passwordFile ? std::optional<std::filesystem::path>(Cli::PathFromText(*passwordFile)) : std::nullopt;
    // Loading comes before the heading: a wrong password throws here with nothing written.
    const Cli::CliCertificate loaded =
        Cli::CliCertificate::FromPkcs12(platform, Cli::PathFromText(file), passwordPath, false);
    out.WriteLine(u"Ficheiro " + file + u":");
    // The true shows the certificate even when it is refused, whether or not --all was given. No
    // count line follows.
    CliCommands::DescribeCertificate(loaded.Leaf(), CertificateFilter::Evaluate(&loaded.Leaf(), now), true, out);
    return 0;
}

} // namespace

int CliCommands::List(const std::vector<Text>& args, Cli::ITextWriter& out, Cli::ICliCertificatePlatform& platform,
                      std::chrono::system_clock::time_point now) {
    // all is a flag, the other two take a value. --password-file is read only together with --p12
    // and changes nothing for the store.
    const Cli::CliArgs options = Cli::CliArgs::ParseArgs(args, {u"all"}, {u"p12", u"password-file"});
    if (const auto file = options.Value(u"p12")) {
        return ListFile(platform, out, *file, options.Value(u"password-file"), now);
    }
    return ListStore(platform, out, options.HasFlag(u"all"), now);
}

void CliCommands::DescribeCertificate(const Core::Certificates::ICertificate& certificate,
                                      CertificateRejection rejection, bool showRejected, Cli::ITextWriter& out) {
    // Reached with showRejected false only from ListStore without --all; an accepted certificate
    // is printed either way.
    if (rejection != CertificateRejection::None && !showRejected) {
        return;
    }
    out.WriteLine(u"  [" + Text(Label(rejection)) + u"] " + CertificateFilter::SubjectDisplayName(&certificate) +
                  u" | emitido por " + CertificateFilter::IssuerDisplayName(&certificate) +
                  u" | v\u00E1lido at\u00E9 " + UtcDate(certificate.Validity().NotAfter) + u" | " +
                  Core::Certificates::UpperHex(certificate.Sha1Thumbprint()));
}

} // namespace Korvane::Pallox::App
