// Any bytes as a request payload. The strict reader and the envelope read are held against an independent
// JSON library and the envelope's shape (the reference: JsonOracle, with the request writers of
// RequestJson); and an accepted envelope written back reads the same.
#include "core/protocol/JsonMessageReader.h"
#include "tests/fuzz/support/RequestJson.h"
#include "tests/fuzz/support/TypedReadProperties.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace Korvane::Pallox::Core::Protocol;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> payload(data, size);
    Fuzz::CheckTypedRead<RequestEnvelope>(
        payload, [](const JsonElement& element) { return ReadRequestEnvelope(element); }, Fuzz::FitsEnvelope);
    return 0;
}
