#include "core/certificates/Pkcs12LoadResult.h"

#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12Mac.h"
#include "core/protocol/PalloxException.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Protocol::PalloxException;

[[noreturn]] void ThrowLimitExceeded(const Pkcs12LimitExceeded& error) {
    throw PalloxException(Protocol::ErrorCodes::InvalidArgument,
                          std::string("Unsupported PKCS#12 file (exceeds the loader limits): ") + error.what(),
                          std::current_exception());
}

[[noreturn]] void ThrowUnsupported(const std::exception& error) {
    throw PalloxException(Protocol::ErrorCodes::InvalidArgument,
                          std::string("Unsupported PKCS#12 file: ") + error.what(), std::current_exception());
}

bool MacVerifies(const Pkcs12Structure& pfx, const Protocol::SecretText* password, const Pkcs12Limits& limits,
                 const IPkcs12Platform& platform) {
    try {
        CheckMacIterations(pfx, limits);
        return Pkcs12MacVerifies(pfx, password, platform);
    } catch (const Pkcs12LimitExceeded& error) {
        ThrowLimitExceeded(error);
    } catch (const std::invalid_argument& error) {
        ThrowUnsupported(error);
    }
}

// Reads the file's certificates. A reader failure without a password MAC to have checked the password
// against is taken as a wrong password (nullopt).
std::optional<std::vector<std::unique_ptr<ICertificate>>>
Import(std::span<const std::uint8_t> data, const Pkcs12Structure& pfx, const Protocol::SecretText* password,
       const Pkcs12Limits& limits, const IPkcs12Platform& platform) {
    try {
        CheckContentLimits(SummarizePkcs12Contents(pfx), limits);
        return platform.ImportPfx(data, password);
    } catch (const Pkcs12LimitExceeded& error) {
        ThrowLimitExceeded(error);
    } catch (const std::runtime_error& error) {
        if (pfx.Mode != Pkcs12IntegrityMode::Password) {
            return std::nullopt;
        }
        ThrowUnsupported(error);
    }
}

} // namespace

Pkcs12LoadResult Pkcs12LoadResult::Load(std::span<const std::uint8_t> data, const Protocol::SecretText* password,
                                        const std::optional<Pkcs12Limits>& limits, const IPkcs12Platform& platform) {
    if (data.size() > MaxFileSize) {
        throw PalloxException::InvalidArgument("The certificate file is too large.");
    }
    const Pkcs12Structure pfx = DecodePkcs12(data);
    const Pkcs12Limits effective = limits.value_or(Pkcs12Limits{});
    if (pfx.Mode == Pkcs12IntegrityMode::Password && !MacVerifies(pfx, password, effective, platform)) {
        return {Pkcs12LoadStatus::WrongPassword, {}};
    }
    auto imported = Import(data, pfx, password, effective, platform);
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
        ThrowLimitExceeded(error);
    }
    if (withKeys.empty()) {
        throw PalloxException(Protocol::ErrorCodes::NoPrivateKey, "The certificate file has no private key.");
    }
    return {Pkcs12LoadStatus::Ok, std::move(withKeys)};
}

bool Pkcs12LoadResult::MacVerifiesWithoutPassword(std::span<const std::uint8_t> data, const IPkcs12Platform& platform) {
    const Pkcs12Structure pfx = DecodePkcs12(data);
    if (pfx.Mode != Pkcs12IntegrityMode::Password || pfx.MacData->Iterations > Pkcs12Limits{}.MacIterations ||
        pfx.MacData->Digest == Pkcs12MacDigest::Unsupported) {
        return false;
    }
    const Protocol::SecretText empty;
    return Pkcs12MacVerifies(pfx, nullptr, platform) || Pkcs12MacVerifies(pfx, &empty, platform);
}

Pkcs12Structure Pkcs12LoadResult::DecodePkcs12(std::span<const std::uint8_t> data) {
    return Certificates::DecodePkcs12(data);
}

std::vector<std::unique_ptr<ICertificate>> Pkcs12LoadResult::TakeCertificates() noexcept {
    return std::exchange(certificates_, {});
}

void Pkcs12LoadResult::Dispose() noexcept {
    certificates_.clear();
}

} // namespace Korvane::Pallox::Core::Certificates
