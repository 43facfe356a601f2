#pragma once

#include "core/base/Text.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Remote {

// What the sign command's options and environment decide before any certificate is loaded.
struct SignOptions {
    using Text = Core::Base::Text;
    // The value of an environment variable, none when it is not set.
    using EnvironmentLookup = std::function<std::optional<Text>(const Text& name)>;

    bool Yes = false;
    bool Check = false;
    bool FullChain = false;
    // Not yet parsed: a bad address is refused once the certificate is loaded.
    Text BaseAddressText;
    std::int64_t DocumentNumber = 0;
    Text SignCode;
    std::chrono::seconds JobTimeout{180};
    Text Language;
    std::optional<Text> Pkcs12File;
    std::optional<Text> PasswordFile;
    std::optional<Text> Thumbprint;
    std::optional<Text> CaFile;

    // The options in their order: grammar, addresses, document and code (the link first), the chain
    // flags, the time-out and the language. Usage errors are CliUsageException; a link that is no http or
    // https URI is a UriFormatException, a time-out that is no 32-bit integer a FormatException or an
    // OverflowException.
    [[nodiscard]] static SignOptions Read(const std::vector<Text>& args, const EnvironmentLookup& environment,
                                          const Text& defaultBaseAddress);
};

} // namespace Korvane::Pallox::Remote
