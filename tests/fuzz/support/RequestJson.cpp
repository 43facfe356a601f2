/*
 * Writes typed request messages as JSON and compares them with the oracle's values and with each
 * other. The Append overloads feed ObjectWriter, which WriteRequest uses to build the bytes; the
 * Fits functions test an oracle value against a table of member names and shapes. Matches relies
 * on its Fits function having accepted the value, since it reads strings without checking their
 * kind again. Writer, shape table, Matches and Same each name a message's members on their own, so
 * a new member has to be added in all four.
 */
#include "tests/fuzz/support/RequestJson.h"

#include "core/json/JsonEscaping.h"
#include "core/json/JsonWriter.h"
#include "tests/fuzz/support/JsonOracle.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Tests::Fuzz {

namespace {

using namespace Core::Protocol;
using namespace Core::Base;
using Core::Json::AppendJsonString;
using Json = nlohmann::ordered_json;

// ---- writing

void Append(std::string& out, const std::optional<Text>& text) {
    if (text) {
        AppendJsonString(out, *text);
    } else {
        out += "null";
    }
}

// AppendJsonString is given UTF-16 here, hence the conversion. The colon is included, so the
// caller must append the value next.
void AppendName(std::string& out, std::string_view name) {
    AppendJsonString(out, Utf16FromUtf8(name));
    out += ':';
}

void Append(std::string& out, const JsonElement& element) {
    out += Core::Json::ToCompactJson(element);
}

// An absent hash becomes null, while a present one with both texts absent becomes
// {"id":null,"hash":null}. MatchesHash and SameHash tell the two apart, so the writer must as
// well.
void Append(std::string& out, const std::optional<HashToSign>& hash) {
    if (!hash) {
        out += "null";
        return;
    }
    out += '{';
    AppendName(out, "id");
    Append(out, hash->Id);
    out += ',';
    AppendName(out, "hash");
    Append(out, hash->Hash);
    out += '}';
}

// The overloads for the element types must stand above this template. Argument-dependent lookup
// searches the namespaces of the argument types, not this unnamed one, so an overload declared
// further down would not be found. The same holds for ObjectWriter::Member.
template <class Element> void Append(std::string& out, const std::optional<std::vector<Element>>& list) {
    if (!list) {
        out += "null";
        return;
    }
    out += '[';
    for (std::size_t index = 0; index < list->size(); ++index) {
        // No comma goes before the first element, so an empty list gives [] and stays distinct
        // from an absent one, which gives null.
        out += index == 0 ? "" : ",";
        Append(out, (*list)[index]);
    }
    out += ']';
}

// Where char is signed, a UTF-8 byte above 0x7F is negative, and the conversion wraps modulo 256:
// -61 becomes 195, which is 0xC3 again.
std::vector<std::uint8_t> Bytes(const std::string& json) {
    return {json.begin(), json.end()};
}

// ---- the oracle's value

enum class Shape : std::uint8_t { Text, TextList, HashList, Anything };

// Name is a view, and the tables below fill it from string literals, so nothing has to own the
// text.
struct MemberShape {
    std::string_view Name;
    Shape Kind;
};

// Declared ahead because FitsShape and FitsObjectOrNull call each other for the objects in a hash
// list.
bool FitsShape(const Json& value, Shape shape);

// Members may be missing but not unknown: {} fits every table, while one undeclared name makes the
// whole object fail. Names are compared exactly, so "Origin" does not pass for "origin".
bool FitsObjectOrNull(const Json& value, std::initializer_list<MemberShape> members) {
    if (value.is_null()) {
        return true;
    }
    if (!value.is_object()) {
        return false;
    }
    return std::all_of(value.items().begin(), value.items().end(), [&](const auto& member) {
        const auto declared = std::find_if(members.begin(), members.end(),
                                           [&](const MemberShape& shape) { return shape.Name == member.key(); });
        return declared != members.end() && FitsShape(member.value(), declared->Kind);
    });
}

bool FitsShape(const Json& value, Shape shape) {
    switch (shape) {
    case Shape::Text:
        return value.is_null() || value.is_string();
    case Shape::TextList:
        // The list and each of its elements may be null: ["a",null] fits, ["a",1] does not.
        return value.is_null() || (value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& e) {
                                       return FitsShape(e, Shape::Text);
                                   }));
    case Shape::HashList:
        return value.is_null() || (value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& e) {
                                       return FitsObjectOrNull(e, {{"id", Shape::Text}, {"hash", Shape::Text}});
                                   }));
    // Even a bare number or null passes as the envelope's arguments; their content is judged
    // apart, by the tables for the argument types.
    case Shape::Anything:
        return true;
    }
    return false;
}

// A missing member gives nullptr, while a member holding null gives a pointer to that null value.
// The pointer refers into the object and is good only as long as the object is unchanged.
const Json* MemberOf(const Json& object, std::string_view name) {
    const auto member = object.find(name);
    return member == object.end() ? nullptr : &*member;
}

// Missing and null both become none, which is how text members are compared. Any other kind but a
// string would make get_ref throw, so the value must have passed its shape check.
std::optional<Text> OracleText(const Json* value) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return Utf16FromUtf8(value->get_ref<const std::string&>());
}

// One JSON object written member by member, in the order given.
class ObjectWriter {
public:
    template <class Value> void Member(std::string_view name, const Value& value) {
        // The text starts as "{", of size 1, so the first member gets no comma and each later one
        // does.
        out_ += out_.size() > 1 ? "," : "";
        AppendName(out_, name);
        Append(out_, value);
    }

    // Adds the closing brace to the stored text, so it is called once, after the last member.
    [[nodiscard]] std::vector<std::uint8_t> Finish() {
        out_ += '}';
        return Bytes(out_);
    }

private:
    std::string out_ = "{";
};

bool MatchesText(const std::optional<Text>& ours, const Json& object, std::string_view name) {
    return ours == OracleText(MemberOf(object, name));
}

// matchElement takes our element first and the oracle's second. An oracle list of [] asks for a
// list that is present and empty, not for none.
template <class Element, class MatchElement>
bool MatchesList(const std::optional<std::vector<Element>>& ours, const Json& object, std::string_view name,
                 MatchElement matchElement) {
    const Json* list = MemberOf(object, name);
    if (list == nullptr || list->is_null()) {
        return !ours.has_value();
    }
    // The presence and size checks must come first: the list is dereferenced after them, and
    // std::equal measures only our side.
    return ours.has_value() && ours->size() == list->size() &&
           std::equal(ours->begin(), ours->end(), list->begin(), matchElement);
}

bool MatchesHash(const std::optional<HashToSign>& ours, const Json& oracle) {
    if (oracle.is_null()) {
        return !ours.has_value();
    }
    return ours.has_value() && MatchesText(ours->Id, oracle, "id") && MatchesText(ours->Hash, oracle, "hash");
}

// Once the presence of both is known to be equal, testing a alone tells whether there is content
// to compare.
bool SameHash(const std::optional<HashToSign>& a, const std::optional<HashToSign>& b) {
    return a.has_value() == b.has_value() && (!a || (a->Id == b->Id && a->Hash == b->Hash));
}

} // namespace

std::vector<std::uint8_t> WriteRequest(const RequestEnvelope& envelope) {
    ObjectWriter object;
    object.Member("command", envelope.Command);
    // Absent arguments are left out, not written as null. Matches expects a null member to be kept
    // as a null element, so writing null would turn none into a value and break the round trip.
    if (envelope.Arguments) {
        object.Member("arguments", *envelope.Arguments);
    }
    return object.Finish();
}

std::vector<std::uint8_t> WriteRequest(const CommonArguments& arguments) {
    ObjectWriter object;
    object.Member("origin", arguments.Origin);
    object.Member("lang", arguments.Lang);
    return object.Finish();
}

std::vector<std::uint8_t> WriteRequest(const SignArguments& arguments) {
    ObjectWriter object;
    object.Member("origin", arguments.Origin);
    object.Member("lang", arguments.Lang);
    object.Member("certificateId", arguments.CertificateId);
    object.Member("hashFunction", arguments.HashFunction);
    object.Member("hashes", arguments.Hashes);
    object.Member("documents", arguments.Documents);
    return object.Finish();
}

bool FitsEnvelope(const Json& value) {
    return FitsObjectOrNull(value, {{"command", Shape::Text}, {"arguments", Shape::Anything}});
}

bool FitsCommonArguments(const Json& value) {
    return FitsObjectOrNull(value, {{"origin", Shape::Text}, {"lang", Shape::Text}});
}

bool FitsSignArguments(const Json& value) {
    return FitsObjectOrNull(value, {{"origin", Shape::Text},
                                    {"lang", Shape::Text},
                                    {"certificateId", Shape::Text},
                                    {"hashFunction", Shape::Text},
                                    {"hashes", Shape::HashList},
                                    {"documents", Shape::TextList}});
}

bool Matches(const std::optional<RequestEnvelope>& ours, const Json& oracle) {
    if (oracle.is_null()) {
        return !ours.has_value();
    }
    if (!ours) {
        return false;
    }
    const Json* arguments = MemberOf(oracle, "arguments");
    // Here missing and null differ, unlike for the texts: {"command":"x"} asks for no arguments,
    // while {"command":"x","arguments":null} asks for a kept element of kind null.
    const bool argumentsMatch = arguments == nullptr ? !ours->Arguments.has_value()
                                                     : ours->Arguments && SameValue(*ours->Arguments, *arguments);
    return MatchesText(ours->Command, oracle, "command") && argumentsMatch;
}

bool Matches(const std::optional<CommonArguments>& ours, const Json& oracle) {
    if (oracle.is_null()) {
        return !ours.has_value();
    }
    return ours.has_value() && MatchesText(ours->Origin, oracle, "origin") && MatchesText(ours->Lang, oracle, "lang");
}

bool Matches(const std::optional<SignArguments>& ours, const Json& oracle) {
    if (oracle.is_null()) {
        return !ours.has_value();
    }
    // The address of an element is never nullptr, so OracleText gives none here only for a JSON
    // null.
    const auto matchDocument = [](const std::optional<Text>& document, const Json& value) {
        return document == OracleText(&value);
    };
    return ours.has_value() && MatchesText(ours->Origin, oracle, "origin") && MatchesText(ours->Lang, oracle, "lang") &&
           MatchesText(ours->CertificateId, oracle, "certificateId") &&
           MatchesText(ours->HashFunction, oracle, "hashFunction") &&
           MatchesList(ours->Hashes, oracle, "hashes", MatchesHash) &&
           MatchesList(ours->Documents, oracle, "documents", matchDocument);
}

bool Same(const std::optional<RequestEnvelope>& a, const std::optional<RequestEnvelope>& b) {
    return a.has_value() == b.has_value() && (!a || (a->Command == b->Command && a->Arguments == b->Arguments));
}

bool Same(const std::optional<CommonArguments>& a, const std::optional<CommonArguments>& b) {
    return a.has_value() == b.has_value() && (!a || (a->Origin == b->Origin && a->Lang == b->Lang));
}

// Presence is settled first, so that both messages can be dereferenced below; two absent ones are
// the same.
bool Same(const std::optional<SignArguments>& a, const std::optional<SignArguments>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a) {
        return true;
    }
    // The hashes go through SameHash, having no equality of their own. std::equal with both ends
    // given also returns false for lists of different length, so no size check is needed.
    const bool sameHashes = a->Hashes.has_value() == b->Hashes.has_value() &&
                            (!a->Hashes || std::equal(a->Hashes->begin(), a->Hashes->end(), b->Hashes->begin(),
                                                      b->Hashes->end(), SameHash));
    return a->Origin == b->Origin && a->Lang == b->Lang && a->CertificateId == b->CertificateId &&
           a->HashFunction == b->HashFunction && sameHashes && a->Documents == b->Documents;
}

} // namespace Korvane::Pallox::Tests::Fuzz
