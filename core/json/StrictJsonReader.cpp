/*
 * Parses UTF-8 JSON into a JsonElement tree by recursive descent. ParseStrictJson settles the
 * byte-order mark, then a StrictJsonParser moves one cursor forward through the rest. ParseValue
 * chooses by the next byte and calls ParseObject or ParseArray, which call it back for their
 * children, so every value passes the count and every container the depth check. A fault leaves as
 * an exception, and no partial tree is returned.
 */
#include "core/json/StrictJsonReader.h"

#include "core/json/JsonCursor.h"
#include "core/json/JsonFormatException.h"
#include "core/json/JsonTokens.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Core::Json {

namespace {

constexpr std::array<std::uint8_t, 3> ByteOrderMark{0xEF, 0xBB, 0xBF};

bool StartsWithByteOrderMark(std::span<const std::uint8_t> bytes) {
    // The size is tested first because std::equal would read past the end of an input shorter than
    // three bytes.
    return bytes.size() >= ByteOrderMark.size() &&
           std::equal(ByteOrderMark.begin(), ByteOrderMark.end(), bytes.begin());
}

class StrictJsonParser {
public:
    // The settings are kept by reference, so they must outlive the parser; ParseStrictJson uses it
    // up within one expression.
    StrictJsonParser(std::span<const std::uint8_t> bytes, const JsonReaderSettings& settings) noexcept
        : cursor_(bytes), settings_(settings) {}

    JsonElement ParseDocument() {
        JsonElement root = ParseValue(0);
        cursor_.SkipWhiteSpace();
        // ParseValue stops right after the value, so "{} {}" is only refused here.
        if (!cursor_.AtEnd()) {
            cursor_.FailExpecting("the end of input after the value");
        }
        return root;
    }

private:
    // `enclosing` is the number of objects and arrays around the value.
    JsonElement ParseValue(std::size_t enclosing) {
        CountValue();
        cursor_.SkipWhiteSpace();
        if (cursor_.Peek('{')) {
            // Level runs before the recursion, which keeps the call depth bounded however many
            // brackets the input opens.
            return ParseObject(Level(enclosing));
        }
        if (cursor_.Peek('[')) {
            return ParseArray(Level(enclosing));
        }
        if (cursor_.Peek('"')) {
            return JsonElement::String(ScanString(cursor_, settings_.Strings));
        }
        // A plus sign or a leading point matches no branch and ends in the fault below.
        if (cursor_.Peek('-') || cursor_.PeekDigit()) {
            return JsonElement::Number(ScanNumber(cursor_));
        }
        if (cursor_.Peek('t') || cursor_.Peek('f')) {
            // One letter decides which literal is expected; ScanLiteral then checks the whole
            // word, so "tru" fails there.
            const bool value = cursor_.Peek('t');
            ScanLiteral(cursor_, value ? "true" : "false");
            return JsonElement::Boolean(value);
        }
        if (cursor_.Peek('n')) {
            ScanLiteral(cursor_, "null");
            return {};
        }
        cursor_.FailExpecting("a value");
    }

    // Before the value is read, so that the tree never holds more than the bound.
    void CountValue() {
        // With a bound of 5 the sixth value throws. The default bound is the largest size_t, which
        // the counter cannot exceed.
        if (++values_ > settings_.MaxValues) {
            throw JsonTooLargeException("more than " + std::to_string(settings_.MaxValues) + " values.");
        }
    }

    static std::size_t Level(std::size_t enclosing) {
        // A container with 63 around it becomes level 64 and is accepted; one with 64 around it is
        // refused.
        if (enclosing == MaxJsonDepth) {
            throw JsonFormatException("nesting deeper than " + std::to_string(MaxJsonDepth) + " levels.");
        }
        return enclosing + 1;
    }

    JsonElement ParseObject(std::size_t level) {
        cursor_.Advance();
        std::vector<JsonElement::Member> members;
        std::unordered_set<std::string> names;
        cursor_.SkipWhiteSpace();
        // The only place where a closing brace may follow without a member. After a comma the loop
        // insists on a name, which is what refuses {"a":1,}.
        if (cursor_.Accept('}')) {
            return JsonElement::Object();
        }
        for (;;) {
            cursor_.SkipWhiteSpace();
            if (!cursor_.Peek('"')) {
                cursor_.FailExpecting("a member name");
            }
            std::string name = ScanString(cursor_, settings_.Strings);
            // Compared after unescaping, so two spellings of one name are one name.
            if (!names.insert(name).second) {
                throw JsonFormatException("duplicate member name '" + PrintableForDescription(name) + "'.");
            }
            cursor_.SkipWhiteSpace();
            cursor_.Expect(':', "':'");
            JsonElement value = ParseValue(level);
            members.push_back({std::move(name), std::move(value)});
            cursor_.SkipWhiteSpace();
            if (!cursor_.Accept(',')) {
                cursor_.Expect('}', "',' or '}'");
                return JsonElement::Object(std::move(members));
            }
        }
    }

    JsonElement ParseArray(std::size_t level) {
        cursor_.Advance();
        std::vector<JsonElement> elements;
        cursor_.SkipWhiteSpace();
        // As with objects, "[]" is settled before the loop; after a comma ParseValue must find a
        // value.
        if (cursor_.Accept(']')) {
            return JsonElement::Array();
        }
        for (;;) {
            elements.push_back(ParseValue(level));
            cursor_.SkipWhiteSpace();
            if (!cursor_.Accept(',')) {
                cursor_.Expect(']', "',' or ']'");
                return JsonElement::Array(std::move(elements));
            }
        }
    }

    JsonCursor cursor_;
    const JsonReaderSettings& settings_;
    std::size_t values_ = 0;
};

} // namespace

JsonElement ParseStrictJson(std::span<const std::uint8_t> utf8, const JsonReaderSettings& settings) {
    if (StartsWithByteOrderMark(utf8)) {
        if (!settings.SkipByteOrderMark) {
            throw JsonFormatException("a byte-order mark is not allowed.");
        }
        // The mark is cut off before the parser starts, so one further on, even after a blank, is
        // an ordinary unexpected byte.
        utf8 = utf8.subspan(ByteOrderMark.size());
    }
    return StrictJsonParser(utf8, settings).ParseDocument();
}

} // namespace Korvane::Pallox::Core::Json
