#include "remote/ContentDecoding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The first byte picks the encoding; the rest is the body. Any bytes decode or are refused with
// ContentDecodingException, and the result never passes the limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Remote;
    constexpr std::size_t Limit = 1U << 20U;
    if (size == 0) {
        return 0;
    }
    constexpr const char* Encodings[] = {"gzip", "deflate", "br", "gzip, br", "br, deflate", "identity"};
    const char* encoding = Encodings[data[0] % std::size(Encodings)];
    try {
        const auto decoded = DecodeContent(encoding, std::vector<std::uint8_t>(data + 1, data + size), Limit);
        if (decoded.size() > Limit) {
            __builtin_trap();
        }
    } catch (const ContentDecodingException&) {
        // A refusal is the other allowed outcome.
    }
    return 0;
}
