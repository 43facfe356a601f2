#include "remote/SignCommand.h"

#include "BuildConfig.h"
#include "cli/CliCertificate.h"
#include "cli/CliUsageException.h"
#include "cli/PathText.h"
#include "core/certificates/CertificateFilter.h"
#include "core/signing/Base64Encoder.h"
#include "remote/HttpUri.h"
#include "remote/SignApi.h"
#include "remote/SignFlow.h"

#include <filesystem>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Certificates::CertificateFilter;
using Core::Certificates::CertificateRejection;
using Core::Json::JsonElement;

std::string RejectionName(CertificateRejection rejection) {
    switch (rejection) {
    case CertificateRejection::None:
        return "None";
    case CertificateRejection::NoPrivateKey:
        return "NoPrivateKey";
    case CertificateRejection::NotRsa:
        return "NotRsa";
    case CertificateRejection::NotValidNow:
        return "NotValidNow";
    case CertificateRejection::KeyUsageWithoutNonRepudiation:
        return "KeyUsageWithoutNonRepudiation";
    case CertificateRejection::Unreadable:
        return "Unreadable";
    }
    return std::to_string(static_cast<int>(rejection));
}

Cli::CliCertificate LoadSigner(const SignOptions& options, Cli::ICliCertificatePlatform& platform) {
    if (options.Pkcs12File) {
        std::optional<std::filesystem::path> passwordFile;
        if (options.PasswordFile) {
            passwordFile.emplace(Cli::PathFromText(*options.PasswordFile));
        }
        return Cli::CliCertificate::FromPkcs12(platform, Cli::PathFromText(*options.Pkcs12File), passwordFile,
                                               options.FullChain);
    }
    if (options.Thumbprint) {
        return Cli::CliCertificate::FromStore(platform, *options.Thumbprint, options.FullChain);
    }
    throw Cli::CliUsageException("indique --p12 FICHEIRO ou --thumbprint (loja do sistema)");
}

Text JoinedOrDash(const std::vector<Text>& texts) {
    if (texts.empty()) {
        return u"—";
    }
    Text joined;
    for (const Text& text : texts) {
        joined += (joined.empty() ? u"" : u",") + text;
    }
    return joined;
}

} // namespace

Text SignCommand::DefaultBaseAddress() {
    // The first of the development origins the host accepts, from the same build setting.
    return BuildConfig::DevelopmentOrigins[0];
}

std::vector<Text> SignCommand::CertificateEmails(const Core::Certificates::ICertificate& certificate) {
    Text email = certificate.SubjectEmailName();
    if (email.empty()) {
        return {};
    }
    return {std::move(email)};
}

std::optional<JsonElement> SignCommand::CloneNode(const JsonElement* node) {
    if (node == nullptr) {
        return std::nullopt;
    }
    return *node;
}

int SignCommand::RunAsync(const std::vector<Text>& args, Cli::ITextWriter& out, std::stop_token stop,
                          const SignCommandServices& services) {
    const SignOptions options = SignOptions::Read(args, services.Environment, DefaultBaseAddress());
    const Cli::CliCertificate signer = LoadSigner(options, services.Certificates);

    const auto& leaf = signer.Leaf();
    const CertificateRejection verdict = CertificateFilter::Evaluate(&leaf, services.Clock->GetUtcNow());
    if (verdict != CertificateRejection::None) {
        throw Cli::CliUsageException("o certificado não é aceite pelo filtro do helper (" + RejectionName(verdict) +
                                     ")");
    }
    std::vector<Text> chainTexts;
    for (const auto& certificate : signer.Chain()) {
        chainTexts.push_back(Core::Signing::EncodeBase64(certificate->RawData()));
    }
    std::vector<Text> emails = CertificateEmails(leaf);
    out.WriteLine(u"certificado: " + CertificateFilter::SubjectDisplayName(&leaf) + u" | emails=" +
                  JoinedOrDash(emails) + u" | cadeia=" + Core::Base::Utf16FromUtf8(std::to_string(chainTexts.size())) +
                  u" cert(s)" + (options.FullChain ? u"" : u" (só a folha)"));

    Text baseText = options.BaseAddressText;
    while (baseText.ends_with(u'/')) {
        baseText.pop_back();
    }
    const HttpUri baseAddress = HttpUri::Parse(baseText);
    const Text authority = baseAddress.AuthorityText();
    out.WriteLine(u"servidor:    " + authority + u"  documento " +
                  Core::Base::Utf16FromUtf8(std::to_string(options.DocumentNumber)));

    SignApi api(baseAddress.ToBaseAddress(), options.SignCode, options.CaFile, services.Transports, services.Clock);
    SignFlow(SignFlowContext{out, services.Console, api, signer, options, std::move(chainTexts), std::move(emails),
                             authority, services.Clock, std::move(stop)})
        .Run();
    return 0;
}

} // namespace Korvane::Pallox::Remote
