#include "core/certificates/Pkcs12LoadResult.h"

#include "core/base/PalloxException.h"
#include "core/certificates/Pkcs12ImportPreparation.h"
#include "core/certificates/Pkcs12Refusals.h"

#include <stdexcept>
#include <utility>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Base::PalloxException;

// Reads the rebuilt file's certificates. A reader failure without a password MAC to have checked the
// password against is taken as a wrong password (nullopt).
std::optional<std::vector<std::unique_ptr<ICertificate>>>
Import(const Pkcs12PreparedImport& prepared, const Base::SecretText* password, const IPkcs12Platform& platform) {
    try {
        return platform.ImportPfx(prepared.File.Span(), password);
    } catch (const std::runtime_error& error) {
        if (!prepared.HasPasswordMac) {
            return std::nullopt;
        }
        ThrowPkcs12Unsupported(error);
    }
}

[[noreturn]] void ThrowNoPrivateKey() {
    throw PalloxException(Base::ErrorCodes::NoPrivateKey, "The certificate file has no private key.");
}

} // namespace

Pkcs12LoadResult Pkcs12LoadResult::Load(std::span<const std::uint8_t> data, const Base::SecretText* password,
                                        const std::optional<Pkcs12Limits>& limits, const IPkcs12Platform& platform) {
    if (data.size() > MaxFileSize) {
        throw PalloxException::InvalidArgument("The certificate file is too large.");
    }
    const Pkcs12Limits effective = limits.value_or(Pkcs12Limits{});
    const auto prepared = PreparePkcs12Import(data, password, effective, platform.Crypto());
    if (!prepared) {
        return {Pkcs12LoadStatus::WrongPassword, {}};
    }
    // Answered before the import: some platform readers refuse a file without keys outright.
    if (prepared->PrivateKeys == 0) {
        ThrowNoPrivateKey();
    }
    auto imported = Import(*prepared, password, platform);
    if (!imported) {
        return {Pkcs12LoadStatus::WrongPassword, {}};
    }
    std::vector<std::unique_ptr<ICertificate>> withKeys;
    for (auto& certificate : *imported) {
        if (certificate->HasAssociatedPrivateKey()) {
            withKeys.push_back(std::move(certificate));
        }
    }
    try {
        CheckImportedCounts(imported->size(), withKeys.size(), effective);
    } catch (const Pkcs12LimitExceeded& error) {
        ThrowPkcs12LimitExceeded(error);
    }
    if (withKeys.empty()) {
        ThrowNoPrivateKey();
    }
    return {Pkcs12LoadStatus::Ok, std::move(withKeys)};
}

bool Pkcs12LoadResult::MacVerifiesWithoutPassword(std::span<const std::uint8_t> data,
                                                  const std::optional<Pkcs12Limits>& limits,
                                                  const IPkcs12Platform& platform) {
    return Pkcs12MacVerifiesWithoutPassword(data, limits.value_or(Pkcs12Limits{}), platform.Crypto());
}

Pkcs12Structure Pkcs12LoadResult::DecodePkcs12(std::span<const std::uint8_t> data) {
    // The qualifier selects the namespace's function; the bare name would find this member and
    // recurse.
    return Certificates::DecodePkcs12(data);
}

std::vector<std::unique_ptr<ICertificate>> Pkcs12LoadResult::TakeCertificates() noexcept {
    // The exchange leaves an empty vector behind, so a second call returns nothing. The status
    // stays as it was.
    return std::exchange(certificates_, {});
}

void Pkcs12LoadResult::Dispose() noexcept {
    certificates_.clear();
}

} // namespace Korvane::Pallox::Core::Certificates
