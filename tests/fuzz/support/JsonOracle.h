#pragma once

#include "core/json/JsonElement.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

namespace Korvane::Pallox::Tests::Fuzz {

// What an independent JSON library makes of the bytes, held to the protocol's own rules besides: no
// byte-order mark, no name twice in one object, at most 64 levels. The library stops at a NUL byte, which no
// JSON text may hold, so any NUL byte makes the text invalid; and it refuses a number beyond a double, which
// the protocol accepts, so such a text is inconclusive.
struct OracleReading {
    enum class Verdict : std::uint8_t { Valid, Invalid, Inconclusive };
    Verdict Outcome = Verdict::Invalid;
    // The value, when valid; members in their order.
    nlohmann::ordered_json Value;
};

[[nodiscard]] OracleReading ReadWithOracle(std::span<const std::uint8_t> bytes);

// The same value: kinds, strings and members in order alike, numbers of the same value when the library
// reads our number's text.
[[nodiscard]] bool SameValue(const Core::Json::JsonElement& ours, const nlohmann::ordered_json& oracle);

} // namespace Korvane::Pallox::Tests::Fuzz
