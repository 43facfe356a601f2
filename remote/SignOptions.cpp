#include "remote/SignOptions.h"

#include "cli/CliArgs.h"
#include "cli/CliUsageException.h"
#include "remote/CommandLineNumbers.h"
#include "remote/HttpUri.h"
#include "remote/LinkQuery.h"

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;

const Cli::CliArgs::NameSet& FlagNames() {
    static const Cli::CliArgs::NameSet names{u"yes", u"leaf-only", u"full-chain", u"check"};
    return names;
}

const Cli::CliArgs::NameSet& ValuedNames() {
    static const Cli::CliArgs::NameSet names{u"link",          u"base-url",   u"document-id", u"code",    u"p12",
                                             u"password-file", u"thumbprint", u"ca-file",     u"timeout", u"lang"};
    return names;
}

} // namespace

SignOptions SignOptions::Read(const std::vector<Text>& args, const EnvironmentLookup& environment,
                              const Text& defaultBaseAddress) {
    const Cli::CliArgs parsed = Cli::CliArgs::ParseArgs(args, FlagNames(), ValuedNames());
    SignOptions options;

    std::optional<Text> baseAddress = parsed.Value(u"base-url");
    if (!baseAddress) {
        baseAddress = environment(u"KORVANE_SIGN_BASE_URL");
    }
    options.BaseAddressText = baseAddress.value_or(defaultBaseAddress);
    std::optional<Text> documentNumber = parsed.Value(u"document-id");
    std::optional<Text> signCode = parsed.Value(u"code");
    if (!signCode) {
        signCode = environment(u"KORVANE_SIGN_CODE");
    }

    if (const auto link = parsed.Value(u"link")) {
        const HttpUri uri = HttpUri::Parse(*link);
        options.BaseAddressText = uri.SchemeAndAuthority();
        const Text query = uri.Query.value_or(Text());
        if (auto linked = LinkQueryValue(query, u"documentId")) {
            documentNumber = std::move(linked);
        }
        if (auto linked = LinkQueryValue(query, u"code")) {
            signCode = std::move(linked);
        }
    }

    const auto number = documentNumber ? ParseDocumentNumber(*documentNumber) : std::nullopt;
    if (!number || !signCode || signCode->empty()) {
        throw Cli::CliUsageException("indique --link, ou --document-id e --code (ou KORVANE_SIGN_CODE)");
    }
    options.DocumentNumber = *number;
    options.SignCode = *signCode;

    if (parsed.HasFlag(u"leaf-only") && parsed.HasFlag(u"full-chain")) {
        throw Cli::CliUsageException("--leaf-only e --full-chain são exclusivos");
    }
    options.FullChain = parsed.HasFlag(u"full-chain");
    options.JobTimeout = std::chrono::seconds(ParseInt32(parsed.Value(u"timeout").value_or(u"180")));
    options.Language = parsed.Value(u"lang").value_or(u"pt");
    options.Yes = parsed.HasFlag(u"yes");
    options.Check = parsed.HasFlag(u"check");
    options.Pkcs12File = parsed.Value(u"p12");
    options.PasswordFile = parsed.Value(u"password-file");
    options.Thumbprint = parsed.Value(u"thumbprint");
    options.CaFile = parsed.Value(u"ca-file");
    return options;
}

} // namespace Korvane::Pallox::Remote
