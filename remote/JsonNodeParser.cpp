#include "remote/JsonNodeParser.h"

#include "core/base/ArgumentErrors.h"

#include <string>
#include <vector>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

// Raised inside the parser only; ParseJsonNode turns it into none.
struct NotJson {};

class Parser {
public:
    explicit Parser(TextView text) noexcept : text_(text) {}

    JsonNode ParseDocument() {
        // Counting starts at 1 and CheckDepth refuses only what is greater than the limit, so 64
        // nested containers pass and the 65th fails.
        JsonNode value = ParseValue(1);
        SkipWhiteSpace();
        // A value followed by anything but white space refuses the whole text: in "1 2" the cursor
        // stops at the 2.
        if (at_ != text_.size()) {
            throw NotJson{};
        }
        return value;
    }

private:
    [[nodiscard]] bool AtEnd() const noexcept { return at_ >= text_.size(); }
    // Throwing at the end keeps every read inside the view. A text cut short, such as "[1", fails
    // here when ParseArray asks for the separator.
    [[nodiscard]] char16_t Peek() const {
        if (AtEnd()) {
            throw NotJson{};
        }
        return text_[at_];
    }
    char16_t Next() {
        const char16_t unit = Peek();
        ++at_;
        return unit;
    }
    void Expect(char16_t unit) {
        if (Next() != unit) {
            throw NotJson{};
        }
    }

    void SkipWhiteSpace() noexcept {
        while (!AtEnd() && (text_[at_] == u' ' || text_[at_] == u'\t' || text_[at_] == u'\n' || text_[at_] == u'\r')) {
            ++at_;
        }
    }

    JsonNode ParseValue(std::size_t depth) {
        CountValue();
        SkipWhiteSpace();
        switch (Peek()) {
        case u'{':
            return ParseObject(depth);
        case u'[':
            return ParseArray(depth);
        case u'"':
            return JsonNode::String(ParseString());
        case u't':
            ExpectWord(u"true");
            return JsonNode::Boolean(true);
        case u'f':
            ExpectWord(u"false");
            return JsonNode::Boolean(false);
        case u'n':
            ExpectWord(u"null");
            return JsonNode::Null();
        default:
            return ParseNumber();
        }
    }

    void ExpectWord(TextView word) {
        // substr stops at the end of the text, so "tru" compares unequal instead of reading too
        // far. A longer word such as "nullx" passes here, and the x then fails the caller's next
        // check.
        if (text_.substr(at_, word.size()) != word) {
            throw NotJson{};
        }
        at_ += word.size();
    }

    // Before the value is built, so that the tree never holds more than the limit.
    void CountValue() {
        if (++values_ > MaxJsonValues) {
            throw JsonTooLargeException("o JSON tem mais de " + std::to_string(MaxJsonValues) + " valores");
        }
    }

    // Called before a container reads its contents, which bounds the recursion and so the stack,
    // however many brackets the text holds.
    static void CheckDepth(std::size_t depth) {
        if (depth > MaxJsonDepth) {
            throw NotJson{};
        }
    }

    JsonNode ParseObject(std::size_t depth) {
        CheckDepth(depth);
        Expect(u'{');
        std::vector<JsonNode::Member> members;
        SkipWhiteSpace();
        if (Peek() == u'}') {
            ++at_;
            return JsonNode::Object();
        }
        while (true) {
            SkipWhiteSpace();
            if (Peek() != u'"') {
                throw NotJson{};
            }
            Text name = ParseString();
            SkipWhiteSpace();
            Expect(u':');
            JsonNode value = ParseValue(depth + 1);
            members.emplace_back(std::move(name), std::move(value));
            SkipWhiteSpace();
            const char16_t separator = Next();
            if (separator == u'}') {
                break;
            }
            if (separator != u',') {
                throw NotJson{};
            }
        }
        try {
            return JsonNode::Object(std::move(members));
        } catch (const Core::Base::ArgumentException&) {
            throw NotJson{};
        }
    }

    JsonNode ParseArray(std::size_t depth) {
        CheckDepth(depth);
        Expect(u'[');
        JsonNode array = JsonNode::Array();
        SkipWhiteSpace();
        // As with objects, only an empty array may close here; after a comma ParseValue must find
        // a value, so "[1,]" fails.
        if (Peek() == u']') {
            ++at_;
            return array;
        }
        while (true) {
            array.Append(ParseValue(depth + 1));
            SkipWhiteSpace();
            const char16_t separator = Next();
            if (separator == u']') {
                return array;
            }
            if (separator != u',') {
                throw NotJson{};
            }
        }
    }

    static int HexValue(char16_t unit) {
        if (unit >= u'0' && unit <= u'9') {
            return unit - u'0';
        }
        if (unit >= u'a' && unit <= u'f') {
            return unit - u'a' + 10;
        }
        if (unit >= u'A' && unit <= u'F') {
            return unit - u'A' + 10;
        }
        throw NotJson{};
    }

    char16_t ParseUnicodeEscape() {
        unsigned value = 0;
        // Exactly four digits are taken, so the value cannot exceed 0xFFFF and the cast loses
        // nothing. "00E9" builds up as 0, 0, 14, 233.
        for (int digit = 0; digit < 4; ++digit) {
            value = value * 16U + static_cast<unsigned>(HexValue(Next()));
        }
        return static_cast<char16_t>(value);
    }

    char16_t ParseEscape() {
        switch (Next()) {
        case u'"':
            return u'"';
        case u'\\':
            return u'\\';
        case u'/':
            return u'/';
        case u'b':
            return u'\b';
        case u'f':
            return u'\f';
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'u':
            return ParseUnicodeEscape();
        default:
            throw NotJson{};
        }
    }

    Text ParseString() {
        Expect(u'"');
        Text value;
        while (true) {
            const char16_t unit = Next();
            if (unit == u'"') {
                return value;
            }
            // Control characters must be escaped: a raw tab between quotes refuses the text.
            if (unit < 0x20) {
                throw NotJson{};
            }
            // An escaped quote is consumed by ParseEscape and so never reaches the closing test
            // above. Escapes append one code unit each: two of them can form a surrogate pair, and
            // a lone surrogate is kept.
            value += unit == u'\\' ? ParseEscape() : unit;
        }
    }

    JsonNode ParseNumber() {
        const std::size_t start = at_;
        // Takes the longest run of number characters without checking their order; the grammar is
        // judged afterwards on the whole token, so "--1" is read in full and then refused.
        while (!AtEnd() && IsNumberUnit(text_[at_])) {
            ++at_;
        }
        std::string token;
        token.reserve(at_ - start);
        for (std::size_t i = start; i < at_; ++i) {
            // Narrowing loses nothing, because IsNumberUnit lets only ASCII through.
            token += static_cast<char>(text_[i]);
        }
        if (!IsJsonNumberToken(token)) {
            throw NotJson{};
        }
        return JsonNode::Number(token);
    }

    static bool IsNumberUnit(char16_t unit) noexcept {
        return (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'+' || unit == u'.' || unit == u'e' ||
               unit == u'E';
    }

    TextView text_;
    std::size_t at_ = 0;
    std::size_t values_ = 0;
};

} // namespace

std::optional<JsonNode> ParseJsonNode(TextView text) {
    try {
        return Parser(text).ParseDocument();
    } catch (const NotJson&) {
        return std::nullopt;
    }
}

} // namespace Korvane::Pallox::Remote
