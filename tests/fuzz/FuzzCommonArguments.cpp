// Any bytes as the arguments of "status", "list-certificates" or "open-certificate-file": the strict
// reader and the typed read are held against an independent JSON library and the type's shape (the
// reference: JsonOracle and the typed models of RequestJson), and accepted arguments written back read the
// same.
#include "core/protocol/JsonMessageReader.h"
#include "tests/fuzz/support/TypedReadProperties.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Core::Protocol;
    namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
    Fuzz::CheckTypedRead<CommonArguments>(
        std::span(data, size), [](const JsonElement& element) { return ReadCommonArguments(element); },
        Fuzz::FitsCommonArguments);
    return 0;
}
