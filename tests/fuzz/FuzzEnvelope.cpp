// Any bytes as a request payload. The strict reader and the envelope read are held against an independent
// JSON library and the envelope's shape (the reference: JsonOracle, with the request writers of
// RequestJson); an accepted envelope written back reads the same; and the protocol's JSON mapping answers
// the payload exactly as those two steps do.
#include "core/json/JsonFormatException.h"
#include "core/json/StrictJsonReader.h"
#include "core/protocol/JsonMessageReader.h"
#include "core/protocol/PalloxJsonContext.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/RequestJson.h"
#include "tests/fuzz/support/TypedReadProperties.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace {

using namespace Korvane::Pallox::Core::Protocol;
using Korvane::Pallox::Core::Json::JsonFormatException;
using Korvane::Pallox::Core::Json::ParseStrictJson;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;

template <class Read> std::optional<std::optional<RequestEnvelope>> Accepted(Read read) {
    try {
        return read();
    } catch (const JsonFormatException&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> payload(data, size);
    Fuzz::CheckTypedRead<RequestEnvelope>(
        payload, [](const JsonElement& element) { return ReadRequestEnvelope(element); }, Fuzz::FitsEnvelope);

    const auto mapped = Accepted([&] { return PalloxJsonContext::Default().ReadRequestEnvelope(payload); });
    const auto stepwise = Accepted([&] { return ReadRequestEnvelope(ParseStrictJson(payload)); });
    Fuzz::Check(mapped.has_value() == stepwise.has_value() && (!mapped || Fuzz::Same(*mapped, *stepwise)),
                "the mapping reads a payload as the strict reader and the envelope read do");
    return 0;
}
