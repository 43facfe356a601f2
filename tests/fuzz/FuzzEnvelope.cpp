#include "core/protocol/JsonFormatException.h"
#include "core/protocol/PalloxJsonContext.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any payload either reads as an envelope or fails with JsonFormatException; anything else escapes and
// stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Core::Protocol;
    try {
        (void)PalloxJsonContext::Default().ReadRequestEnvelope(std::span(data, size));
    } catch (const JsonFormatException&) {
        // A refusal is the other allowed outcome.
    }
    return 0;
}
