#include "cli/CliCertificate.h"

#include "cli/CliUsageException.h"
#include "cli/ConsolePrompts.h"
#include "cli/PasswordFileText.h"
#include "cli/PathText.h"
#include "cli/WholeFile.h"
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CertificateIdText.h"
#include "core/certificates/Pkcs12ImportPreparation.h"
#include "core/certificates/Pkcs12LoadResult.h"
#include "core/certificates/Pkcs12Refusals.h"

#include <algorithm>
#include <stdexcept>

namespace Korvane::Pallox::Cli {

namespace {

using Core::Base::SecretText;
using Core::Base::Text;
using Core::Base::TextView;
using Core::Certificates::CertificateOrigin;
using Core::Certificates::IPkcs12Platform;
using Core::Certificates::Pkcs12LoadResult;
using Core::Certificates::Pkcs12LoadStatus;
using CertificateList = CliCertificate::CertificateList;

// The key-bearing certificates the password opens, in file order; none for a wrong password. The load
// result releases whatever it still holds when it goes.
std::optional<CertificateList> OpenWith(std::span<const std::uint8_t> data, const SecretText* password,
                                        const IPkcs12Platform& pkcs12) {
    Pkcs12LoadResult result = Pkcs12LoadResult::Load(data, password, std::nullopt, pkcs12);
    if (result.Status() == Pkcs12LoadStatus::WrongPassword) {
        return std::nullopt;
    }
    return result.TakeCertificates();
}

// A file made with no password at all opens with the absent password, one made with the empty password
// with the empty one; the MAC told that one of them does, so the person is never asked.
std::optional<CertificateList> OpenWithoutPassword(std::span<const std::uint8_t> data,
                                                   std::optional<SecretText>& password, const IPkcs12Platform& pkcs12) {
    if (auto opened = OpenWith(data, nullptr, pkcs12)) {
        return opened;
    }
    password.emplace();
    return OpenWith(data, &*password, pkcs12);
}

// The file's certificates without a key of their own, in file order, from a second import of the rebuilt
// file. The platform counts a key as a certificate's only when it belongs to that certificate's public
// key, so a CA certificate the platform attached the file's key to still comes along.
void AppendCertificatesWithoutKey(CertificateList& chain, std::span<const std::uint8_t> data,
                                  const SecretText* password, const IPkcs12Platform& pkcs12) {
    const auto prepared =
        Core::Certificates::PreparePkcs12Import(data, password, Core::Certificates::Pkcs12Limits{}, pkcs12.Crypto());
    if (!prepared) {
        throw Core::Base::PalloxException(Core::Base::ErrorCodes::WrongPassword, "password errada");
    }
    CertificateList imported;
    try {
        imported = pkcs12.ImportPfx(prepared->File.Span(), password);
    } catch (const std::runtime_error& error) {
        Core::Certificates::ThrowPkcs12Unsupported(error);
    }
    const auto leafThumbprint = chain.front()->Sha1Thumbprint();
    for (auto& certificate : imported) {
        if (!certificate->HasAssociatedPrivateKey() && certificate->Sha1Thumbprint() != leafThumbprint) {
            chain.push_back(std::move(certificate));
        }
    }
}

// The thumbprint without ":" and blanks, in upper case; other characters stay, so a thumbprint with
// hyphens finds nothing.
Text CleanThumbprint(TextView thumbprint) {
    Text cleaned;
    for (const char16_t unit : thumbprint) {
        if (unit == u':' || unit == u' ') {
            continue;
        }
        cleaned.push_back(unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit);
    }
    return cleaned;
}

} // namespace

CliCertificate::CliCertificate(CertificateList chain, CertificateOrigin origin)
    : chain_(std::move(chain)), origin_(origin) {
    if (chain_.empty() || std::ranges::any_of(chain_, [](const auto& certificate) { return !certificate; })) {
        throw Core::Base::ArgumentException("The chain must start with the leaf and hold no null certificate.",
                                            "chain");
    }
}

CliCertificate CliCertificate::FromPkcs12(ICliCertificatePlatform& platform, const std::filesystem::path& file,
                                          const std::optional<std::filesystem::path>& passwordFile, bool fullChain) {
    const auto bytes = ReadWholeFile(file);
    const std::span<const std::uint8_t> data = bytes.Span();
    const IPkcs12Platform& pkcs12 = platform.Pkcs12();
    // None stands for the absent password; the secret wipes itself on every way out.
    std::optional<SecretText> password;
    std::optional<CertificateList> opened;
    if (Pkcs12LoadResult::MacVerifiesWithoutPassword(data, std::nullopt, pkcs12)) {
        opened = OpenWithoutPassword(data, password, pkcs12);
    } else {
        password = ReadPassword(platform.Console(), passwordFile, TextFromPath(file.filename()));
        if (!password) {
            throw CliUsageException("sem password: use --password-file");
        }
        opened = OpenWith(data, &*password, pkcs12);
    }
    if (!opened) {
        throw Core::Base::PalloxException(Core::Base::ErrorCodes::WrongPassword, "password errada");
    }
    // Further key-bearing certificates of the file go with the rest of opened.
    CertificateList chain;
    chain.push_back(std::move(opened->front()));
    if (fullChain) {
        AppendCertificatesWithoutKey(chain, data, password ? &*password : nullptr, pkcs12);
    }
    return {std::move(chain), CertificateOrigin::File};
}

CliCertificate CliCertificate::FromStore(ICliCertificatePlatform& platform, TextView thumbprint, bool fullChain) {
    const Text wanted = CleanThumbprint(thumbprint);
    // The store's other certificates, later matches among them, go with this list.
    CertificateList stored = platform.StoreCertificates();
    const auto match = std::ranges::find_if(stored, [&wanted](const auto& certificate) {
        return Core::Certificates::UpperHex(certificate->Sha1Thumbprint()) == wanted;
    });
    if (match == stored.end()) {
        throw CliUsageException("nenhum certificado com thumbprint " + Core::Base::Utf8FromUtf16(thumbprint) +
                                " na loja do utilizador");
    }
    CertificateList chain;
    chain.push_back(std::move(*match));
    if (fullChain) {
        for (auto& issuer : platform.ChainAbove(*chain.front())) {
            chain.push_back(std::move(issuer));
        }
    }
    return {std::move(chain), CertificateOrigin::Store};
}

std::optional<SecretText> CliCertificate::ReadPassword(IConsole& console,
                                                       const std::optional<std::filesystem::path>& passwordFile,
                                                       TextView fileName) {
    if (passwordFile) {
        return PasswordFromFileBytes(ReadWholeFile(*passwordFile).Span());
    }
    return ConsolePrompts::ReadHidden(Text(u"Password de ") + Text(fileName) + u": ", console);
}

} // namespace Korvane::Pallox::Cli
