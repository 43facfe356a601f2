#pragma once

#include "core/base/Text.h"
#include "core/certificates/Pkcs12LoadResult.h"
#include "core/host/PalloxOptions.h"
#include "core/prompts/IUserPrompts.h"

#include <cstdint>
#include <span>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// Opens PKCS#12 data: without any question when it needs no password, otherwise asking the user at most
// three times. Blocks until the data is open or refused, each question under the prompt runner. Every
// typed password is wiped once its attempt is over. "ERR_USER_CANCELLED" when a question gets no password,
// "ERR_WRONG_PASSWORD" after the third wrong one.
[[nodiscard]] Certificates::Pkcs12LoadResult
LoadWithPasswordAsync(std::span<const std::uint8_t> data, const Base::Text& fileName, const Base::Text& language,
                      Prompts::IUserPrompts& prompts, const Certificates::IPkcs12Platform& platform,
                      const PalloxOptions& options, std::stop_token cancellationToken);

} // namespace Korvane::Pallox::Core::Host
