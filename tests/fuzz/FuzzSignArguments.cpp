#include "core/protocol/JsonFormatException.h"
#include "core/protocol/PalloxJsonContext.h"
#include "core/protocol/StrictJsonReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The bytes are parsed by the same strict reader as a request, then read as the arguments; only
// JsonFormatException may come out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Core::Protocol;
    try {
        (void)PalloxJsonContext::Default().ReadSignArguments(ParseStrictJson(std::span(data, size)));
    } catch (const JsonFormatException&) {
        // A refusal is the other allowed outcome.
    }
    return 0;
}
