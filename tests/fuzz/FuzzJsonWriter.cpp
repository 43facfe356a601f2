// Answers built from the fuzzer's bytes, texts of any code units: what the writer writes is compact
// printable ASCII without the characters a page could misread, and an independent JSON library (the
// reference: nlohmann, read back member by member below) reads it back as the same answer, members in their
// order; only a text with a lone surrogate cannot be read back, by that library or by our strict reader.
#include "core/json/JsonFormatException.h"
#include "core/json/StrictJsonReader.h"
#include "core/protocol/JsonMessageWriter.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core::Protocol;
using Korvane::Pallox::Core::Json::JsonFormatException;
using Korvane::Pallox::Core::Json::ParseStrictJson;
using namespace Korvane::Pallox::Core::Base;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
using Json = nlohmann::ordered_json;

// Surrogates must come as a high unit followed by a low one: D83D DE00 passes, while DE00 D83D
// fails at its first unit. A high surrogate at the very end has no partner and falls into the
// second branch.
bool IsWellFormed(TextView text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF) {
            // Steps over the low half, which the next round would otherwise take for a lone
            // surrogate.
            ++index;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// ---- building answers, noting whether every text is well-formed

class AnswerMaker {
public:
    // Draws from the caller's provider by reference, so its texts and the caller's own choices
    // consume one stream of input in turn.
    explicit AnswerMaker(FuzzedDataProvider& input) : input_(input) {}

    Text MakeText() {
        Text text = Fuzz::ConsumeText(input_, 24);
        // One malformed text marks the whole answer for good. WellFormed() therefore speaks only
        // for the texts made so far and must be asked after the last one.
        wellFormed_ = wellFormed_ && IsWellFormed(text);
        return text;
    }
    std::optional<Text> MakeOptionalText() { return input_.ConsumeBool() ? std::nullopt : std::optional(MakeText()); }
    template <class Element, class Make> std::vector<Element> MakeList(Make make) {
        // Creates 0 to 6 default elements, which the generator then overwrites one by one. Once
        // the input is used up the range gives its minimum, an empty list.
        std::vector<Element> list(input_.ConsumeIntegralInRange<std::size_t>(0, 6));
        std::generate(list.begin(), list.end(), make);
        return list;
    }
    [[nodiscard]] bool WellFormed() const noexcept { return wellFormed_; }

private:
    FuzzedDataProvider& input_;
    bool wellFormed_ = true;
};

// ---- reading answers back from the library's value

bool HasMembers(const Json& value, std::initializer_list<std::string_view> names) {
    // The sizes are compared first because std::equal takes no end for the names and would run
    // past them on a longer object. Json is the ordered variant, which keeps members as written,
    // so a changed order fails too.
    if (!value.is_object() || value.size() != names.size()) {
        return false;
    }
    return std::equal(value.items().begin(), value.items().end(), names.begin(),
                      [](const auto& member, std::string_view name) { return member.key() == name; });
}

std::optional<Text> TextOf(const Json& value) {
    Fuzz::Check(value.is_string() || value.is_null(), "a text is written as a string or null");
    // The library holds strings as UTF-8, while answers hold UTF-16, so the text is converted back
    // before it can be compared. Null stays distinct from an empty string.
    return value.is_null() ? std::nullopt : std::optional(Utf16FromUtf8(value.get_ref<const std::string&>()));
}

Text RequiredText(const Json& value) {
    const auto text = TextOf(value);
    Fuzz::Check(text.has_value(), "a text member with a value is written as a string");
    return *text;
}

template <class Element, class Read> std::vector<Element> ListOf(const Json& value, Read read) {
    Fuzz::Check(value.is_array(), "a list is written as an array");
    std::vector<Element> list;
    std::transform(value.begin(), value.end(), std::back_inserter(list), read);
    return list;
}

SignatureAlgorithm AlgorithmOf(const Json& value) {
    Fuzz::Check(HasMembers(value, {"cryptoAlgorithm", "hashFunction", "paddingScheme"}), "the algorithm's members");
    return {RequiredText(value["cryptoAlgorithm"]), RequiredText(value["hashFunction"]),
            RequiredText(value["paddingScheme"])};
}

// Has no general definition, so an answer type without its own specialisation below fails at link
// time. The type appears only in the result, which is why CheckWritten names it explicitly.
template <class Answer> Answer ReadBack(const Json& value);

template <> StatusResult ReadBack(const Json& value) {
    Fuzz::Check(HasMembers(value, {"version", "protocol"}), "the status answer's members in order");
    return {RequiredText(value["version"]), RequiredText(value["protocol"])};
}

template <> CertificateListResult ReadBack(const Json& value) {
    Fuzz::Check(HasMembers(value, {"certificates"}), "the list answer's members");
    return {ListOf<CertificateEntry>(value["certificates"], [](const Json& entry) {
        Fuzz::Check(HasMembers(entry, {"certificateId", "certificate", "source"}), "an entry's members in order");
        return CertificateEntry{RequiredText(entry["certificateId"]), RequiredText(entry["certificate"]),
                                RequiredText(entry["source"])};
    })};
}

template <> SignResult ReadBack(const Json& value) {
    Fuzz::Check(HasMembers(value, {"signatureAlgorithm", "signatures"}), "the sign answer's members in order");
    return {AlgorithmOf(value["signatureAlgorithm"]),
            ListOf<SignatureEntry>(value["signatures"], [](const Json& entry) {
                Fuzz::Check(HasMembers(entry, {"id", "signature"}), "a signature's members in order");
                return SignatureEntry{RequiredText(entry["id"]), RequiredText(entry["signature"])};
            })};
}

template <> ErrorResponse ReadBack(const Json& value) {
    // The outer object is checked before "error" is looked up, since indexing a constant Json by a
    // missing key is undefined. Unlike the other answers, this one may hold null texts, so it uses
    // TextOf directly.
    Fuzz::Check(HasMembers(value, {"error"}) && HasMembers(value["error"], {"code", "message"}),
                "the error answer's members in order");
    return {{TextOf(value["error"]["code"]), TextOf(value["error"]["message"])}};
}

// Outside strings there is nothing but the structure; inside, every escape is one the wire allows.
bool IsCompactPrintableAscii(const std::vector<std::uint8_t>& bytes) {
    constexpr std::string_view Forbidden = "&'+<>`";
    bool inString = false;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        const std::uint8_t byte = bytes[index];
        // The forbidden characters are refused inside strings as well as outside; a blank is
        // allowed only within a string.
        if (byte < 0x20 || byte > 0x7E || Forbidden.find(static_cast<char>(byte)) != std::string_view::npos ||
            (!inString && byte == ' ')) {
            return false;
        }
        if (inString && byte == '\\') {
            ++index;
        } else if (byte == '"') {
            inString = !inString;
        }
    }
    // Ending inside a string means a quote was left open.
    return !inString;
}

// Both readers are held to wellFormed in both directions: accepting a lone surrogate is as much a
// failure as refusing a sound answer.
template <class Answer> void CheckWritten(const Answer& answer, bool wellFormed) {
    const std::vector<std::uint8_t> written = WriteJson(answer);
    Fuzz::Check(IsCompactPrintableAscii(written), "the writer writes compact printable ASCII only");

    bool strictlyRead = true;
    try {
        (void)ParseStrictJson(written);
    } catch (const JsonFormatException&) {
        strictlyRead = false;
    }
    Fuzz::Check(strictlyRead == wellFormed, "our strict reader reads back exactly the answers of well-formed text");

    // The last argument turns exceptions off, so text the library refuses comes back as a
    // discarded value.
    const Json value = Json::parse(written.begin(), written.end(), nullptr, false);
    Fuzz::Check(value.is_discarded() == !wellFormed, "the library reads back exactly the answers of well-formed text");
    // A discarded value has no members to read back, so the comparison is made only for
    // well-formed answers.
    if (wellFormed) {
        Fuzz::Check(ReadBack<Answer>(value) == answer, "an answer reads back as the same answer");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    AnswerMaker make(input);
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        // Braces evaluate their elements from left to right, so the same input builds the same
        // answer on every run; arguments of an ordinary call would have no fixed order.
        const StatusResult status{make.MakeText(), make.MakeText()};
        CheckWritten(status, make.WellFormed());
        break;
    }
    case 1: {
        const CertificateListResult list{make.MakeList<CertificateEntry>([&] {
            return CertificateEntry{make.MakeText(), make.MakeText(), make.MakeText()};
        })};
        CheckWritten(list, make.WellFormed());
        break;
    }
    case 2: {
        // The default algorithm draws no text and leaves the well-formed mark as it is. The
        // algorithm is made before the signatures, which fixes the order in which the input is
        // consumed.
        const SignatureAlgorithm algorithm =
            input.ConsumeBool() ? SignatureAlgorithm::Default()
                                : SignatureAlgorithm{make.MakeText(), make.MakeText(), make.MakeText()};
        const SignResult result{algorithm, make.MakeList<SignatureEntry>([&] {
                                    return SignatureEntry{make.MakeText(), make.MakeText()};
                                })};
        CheckWritten(result, make.WellFormed());
        break;
    }
    default: {
        // Each of the two texts may be missing, which is how null members reach the writer.
        const ErrorResponse error{{make.MakeOptionalText(), make.MakeOptionalText()}};
        CheckWritten(error, make.WellFormed());
        break;
    }
    }
    return 0;
}
