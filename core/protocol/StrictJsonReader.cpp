#include "core/protocol/StrictJsonReader.h"

#include "core/protocol/JsonFormatException.h"
#include "core/protocol/StrictJsonTreeBuilder.h"

#include <algorithm>
#include <array>

namespace Korvane::Pallox::Core::Protocol {

namespace {

constexpr std::array<std::uint8_t, 3> ByteOrderMark{0xEF, 0xBB, 0xBF};

bool StartsWithByteOrderMark(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= ByteOrderMark.size() &&
           std::equal(ByteOrderMark.begin(), ByteOrderMark.end(), bytes.begin());
}

} // namespace

JsonElement ParseStrictJson(std::span<const std::uint8_t> utf8) {
    // The parser would skip the mark silently; the protocol does not allow one.
    if (StartsWithByteOrderMark(utf8)) {
        throw JsonFormatException("a byte-order mark is not allowed.");
    }
    StrictJsonTreeBuilder builder;
    constexpr bool strict = true;
    constexpr bool ignoreComments = false;
    JsonElement::sax_parse(utf8.begin(), utf8.end(), &builder, nlohmann::json::input_format_t::json, strict,
                           ignoreComments);
    return builder.TakeRoot();
}

} // namespace Korvane::Pallox::Core::Protocol
