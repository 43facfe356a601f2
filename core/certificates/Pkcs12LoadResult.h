#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/ICertificate.h"
#include "core/certificates/IPkcs12Platform.h"
#include "core/certificates/Pkcs12Limits.h"
#include "core/certificates/Pkcs12Structure.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

enum class Pkcs12LoadStatus : std::int32_t { Ok = 0, WrongPassword = 1 };

// The key-bearing certificates of a PKCS#12 file, or a wrong password. The password is never copied
// outside wiped buffers; the caller wipes its own. A null password is the absent one, which is not the
// empty password. The platform supplies the primitives of the walk and the MAC, and imports the file
// rebuilt without its attributes, never the caller's bytes.
class Pkcs12LoadResult {
public:
    static constexpr std::size_t MaxFileSize = 1'048'576;

    [[nodiscard]] static Pkcs12LoadResult Load(std::span<const std::uint8_t> data, const Base::SecretText* password,
                                               const std::optional<Pkcs12Limits>& limits,
                                               const IPkcs12Platform& platform);
    // True for a password MAC that verifies with the absent or the empty password. A MAC whose
    // iteration count is above the limits (the defaults when none are given) is not computed: the file is
    // refused as beyond the limits, since no password could open it.
    [[nodiscard]] static bool MacVerifiesWithoutPassword(std::span<const std::uint8_t> data,
                                                         const std::optional<Pkcs12Limits>& limits,
                                                         const IPkcs12Platform& platform);
    [[nodiscard]] static Pkcs12Structure DecodePkcs12(std::span<const std::uint8_t> data);

    Pkcs12LoadResult(const Pkcs12LoadResult&) = delete;
    Pkcs12LoadResult& operator=(const Pkcs12LoadResult&) = delete;
    Pkcs12LoadResult(Pkcs12LoadResult&&) noexcept = default;
    Pkcs12LoadResult& operator=(Pkcs12LoadResult&&) noexcept = default;
    ~Pkcs12LoadResult() = default;

    [[nodiscard]] Pkcs12LoadStatus Status() const noexcept { return status_; }
    [[nodiscard]] const std::vector<std::unique_ptr<ICertificate>>& Certificates() const noexcept {
        return certificates_;
    }
    // Hands the certificates over and leaves the result empty.
    [[nodiscard]] std::vector<std::unique_ptr<ICertificate>> TakeCertificates() noexcept;
    // Releases every certificate not yet taken; a second call does nothing.
    void Dispose() noexcept;

private:
    Pkcs12LoadResult(Pkcs12LoadStatus status, std::vector<std::unique_ptr<ICertificate>> certificates) noexcept
        : status_(status), certificates_(std::move(certificates)) {}

    Pkcs12LoadStatus status_;
    std::vector<std::unique_ptr<ICertificate>> certificates_;
};

} // namespace Korvane::Pallox::Core::Certificates
