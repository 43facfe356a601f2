#pragma once

#include "core/json/JsonFormatException.h"
#include "core/json/StrictJsonReader.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/JsonOracle.h"
#include "tests/fuzz/support/RequestJson.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Korvane::Pallox::Tests::Fuzz {

// A refusal's description travels to the page after "Malformed request: ", so it must be printable ASCII.
inline void CheckDescription(const Core::Json::JsonFormatException& refusal) {
    const std::string_view description = refusal.what();
    Check(!description.empty() &&
              std::all_of(description.begin(), description.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }),
          "a refusal is described in printable ASCII");
}

// The properties of every typed read of a request, checked on any bytes:
// - every refusal is described in printable ASCII;
// - the strict reader accepts exactly the texts the oracle finds valid, and reads the value they hold;
// - the typed read accepts exactly the values that fit the type, and holds what the value holds;
// - an accepted message written back and read again is the same message.
// `readTyped(element)` is the product's read of the type: the message, none for null, or JsonFormatException.
template <class Message, class ReadTyped, class Fits>
void CheckTypedRead(std::span<const std::uint8_t> bytes, ReadTyped readTyped, Fits fits) {
    using Verdict = OracleReading::Verdict;
    const OracleReading oracle = ReadWithOracle(bytes);
    const bool conclusive = oracle.Outcome != Verdict::Inconclusive;

    std::optional<Core::Json::JsonElement> parsed;
    try {
        parsed = Core::Json::ParseStrictJson(bytes);
    } catch (const Core::Json::JsonFormatException& refusal) {
        CheckDescription(refusal);
    }
    if (conclusive) {
        Check(parsed.has_value() == (oracle.Outcome == Verdict::Valid),
              "the strict reader accepts exactly the valid JSON texts");
    }
    if (!parsed) {
        return;
    }
    if (conclusive) {
        Check(SameValue(*parsed, oracle.Value), "the strict reader reads the value the text holds");
    }

    std::optional<std::optional<Message>> read;
    try {
        read = readTyped(*parsed);
    } catch (const Core::Json::JsonFormatException& refusal) {
        CheckDescription(refusal);
    }
    if (conclusive) {
        Check(read.has_value() == fits(oracle.Value), "the typed read accepts exactly the values that fit the type");
        Check(!read || Matches(*read, oracle.Value), "the typed read holds what the value holds");
    }
    if (!read || !read->has_value()) {
        return;
    }
    try {
        Check(Same(*read, readTyped(Core::Json::ParseStrictJson(WriteRequest(**read)))),
              "a message written back reads as the same message");
    } catch (const Core::Json::JsonFormatException&) {
        Check(false, "a message written back reads again");
    }
}

} // namespace Korvane::Pallox::Tests::Fuzz
