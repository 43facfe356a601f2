/*
 * Gives the fuzz targets a second reading of JSON to hold the product's reader against. The
 * library's SAX parser sends its events to OracleBuilder, which builds an ordered value and stops
 * the parse by returning false. ReadWithOracle first turns away bytes the parser would not judge
 * by the protocol, then maps the outcome to a verdict, and SameValue walks a product value and an
 * oracle value side by side. A builder serves one parse only, since its root, open containers and
 * pending name carry over from event to event.
 */
#include "tests/fuzz/support/JsonOracle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvane::Pallox::Tests::Fuzz {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::size_t MaxDepth = 64;
// The library's error for a number beyond a double.
constexpr int NumberOverflow = 406;

// Builds the value and stops at the first break of the protocol's own rules.
class OracleBuilder {
public:
    bool null() { return Insert(nullptr) != nullptr; }
    bool boolean(bool value) { return Insert(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return Insert(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return Insert(value) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return Insert(value) != nullptr; }
    bool string(Json::string_t& value) { return Insert(std::move(value)) != nullptr; }
    bool binary(Json::binary_t& /*value*/) { return false; }
    bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
    bool key(Json::string_t& name) {
        if (open_.back()->contains(name)) {
            return false;
        }
        // One slot is enough for nested objects: in {"a":{"b":1}} the name "a" is used up when the
        // inner object opens, before "b" arrives.
        pendingName_ = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Json::exception& error) {
        // The parse ends at the oversized number, so [1e999,,] is inconclusive too: what follows
        // the number is not looked at.
        inconclusive_ = error.id == NumberOverflow;
        return false;
    }

    [[nodiscard]] bool Inconclusive() const noexcept { return inconclusive_; }
    [[nodiscard]] Json TakeRoot() { return std::move(root_); }

private:
    Json* Insert(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // An open container never grows while a child is open, so the pointers of open_ stay valid.
        return &parent.emplace(std::move(pendingName_), std::move(value)).first.value();
    }
    bool Open(Json container) {
        // Counts the containers already open, so 64 nested arrays pass and the 65th is refused.
        if (open_.size() == MaxDepth) {
            return false;
        }
        // The container goes into its parent empty and is filled in place through this pointer.
        // Insert must run before the push, as it takes the last open container for the parent.
        open_.push_back(Insert(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Json*> open_;
    std::string pendingName_;
    bool inconclusive_ = false;
};

// Looked for by hand because the library skips a leading mark without reporting it.
bool StartsWithByteOrderMark(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

} // namespace

OracleReading ReadWithOracle(std::span<const std::uint8_t> bytes) {
    if (StartsWithByteOrderMark(bytes) || std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
        return {};
    }
    OracleBuilder builder;
    // Strict makes the parser refuse anything but white space after the value, as in "1 2".
    constexpr bool strict = true;
    constexpr bool ignoreComments = false;
    if (Json::sax_parse(bytes.begin(), bytes.end(), &builder, Json::input_format_t::json, strict, ignoreComments)) {
        return {OracleReading::Verdict::Valid, builder.TakeRoot()};
    }
    return {builder.Inconclusive() ? OracleReading::Verdict::Inconclusive : OracleReading::Verdict::Invalid, {}};
}

bool SameValue(const Core::Json::JsonElement& ours, const Json& oracle) {
    using Kind = Core::Json::JsonElement::Kind;
    switch (ours.GetKind()) {
    case Kind::Null:
        return oracle.is_null();
    case Kind::False:
    case Kind::True:
        return oracle.is_boolean() && oracle.get<bool>() == (ours.GetKind() == Kind::True);
    case Kind::Number: {
        // With exceptions off, a text the library cannot read gives a discarded value, which
        // is_number then refuses. The comparison goes by value, so an integer 1 equals a double
        // 1.0.
        const Json number = Json::parse(ours.Scalar(), nullptr, false);
        return oracle.is_number() && number.is_number() && number == oracle;
    }
    case Kind::String:
        return oracle.is_string() && oracle.get_ref<const std::string&>() == ours.Scalar();
    case Kind::Array:
        // The sizes are compared first because std::equal takes its length from our side alone and
        // would run past a shorter oracle array.
        return oracle.is_array() && oracle.size() == ours.Elements().size() &&
               std::equal(ours.Elements().begin(), ours.Elements().end(), oracle.begin(),
                          [](const auto& element, const Json& other) { return SameValue(element, other); });
    case Kind::Object: {
        if (!oracle.is_object() || oracle.size() != ours.Members().size()) {
            return false;
        }
        // Both sides advance together, so {"a":1,"b":2} differs from {"b":2,"a":1}. The size check
        // above keeps this iterator within the object.
        auto other = oracle.items().begin();
        for (const auto& member : ours.Members()) {
            if (member.Name != other.key() || !SameValue(member.Value, other.value())) {
                return false;
            }
            ++other;
        }
        return true;
    }
    }
    return false;
}

} // namespace Korvane::Pallox::Tests::Fuzz
