// Invitation links and base addresses. Any text: the URI reading refuses it with UriFormatException alone,
// or gives an http or https scheme and a non-empty lower-case ASCII host, and its authority text reads
// back to itself without user information, while the form with user information keeps it. And any text,
// percent-encoded as a query value, decodes back to itself among other pairs of the query. The reference
// of the query's two sides: an escaping written out here (EscapedByRule: UTF-8, every byte but the
// unreserved ones as %XX), which the product's escaping must equal and its query reading must undo.
#include "core/base/LossyUtf8.h"
#include "core/base/Text.h"
#include "remote/HttpUri.h"
#include "remote/LinkQuery.h"
#include "remote/PercentEncoding.h"
#include "remote/QueryEscaping.h"
#include "remote/UriFormatException.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using Korvane::Pallox::Core::Base::Text;
using Korvane::Pallox::Remote::HttpUri;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
namespace Remote = Korvane::Pallox::Remote;

bool IsLowerAsciiHost(const Text& host) {
    return !host.empty() && std::all_of(host.begin(), host.end(),
                                        [](char16_t c) { return c > u' ' && c < 0x7F && !(c >= u'A' && c <= u'Z'); });
}

void CheckUri(const Text& text) {
    HttpUri uri;
    try {
        uri = HttpUri::Parse(text);
    } catch (const Remote::UriFormatException&) {
        return;
    }
    Fuzz::Check(uri.Scheme == u"http" || uri.Scheme == u"https", "the scheme is http or https");
    Fuzz::Check(IsLowerAsciiHost(uri.Host), "the host is lower-case ASCII and not empty");
    const HttpUri again = HttpUri::Parse(uri.AuthorityText());
    Fuzz::Check(again.AuthorityText() == uri.AuthorityText(), "the authority text reads back to itself");
    Fuzz::Check(!again.UserInfo.has_value(), "the authority text holds no user information");
    const HttpUri withUser = HttpUri::Parse(uri.SchemeAndAuthority());
    Fuzz::Check(withUser.UserInfo == uri.UserInfo && withUser.Host == uri.Host && withUser.Port == uri.Port,
                "the form with user information keeps it, the host and the port");
}

// Escaping by the rule itself: the text's UTF-8 bytes, each unreserved one as it is and any other as "%"
// and two hexadecimal digits, upper-case or lower-case as asked.
std::string EscapedByRule(const Text& text, bool lowerCaseDigits) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10U) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6U));
            utf8 += static_cast<char>(0x80 | (code & 0x3FU));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12U));
            utf8 += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
            utf8 += static_cast<char>(0x80 | (code & 0x3FU));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18U));
            utf8 += static_cast<char>(0x80 | ((code >> 12U) & 0x3FU));
            utf8 += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
            utf8 += static_cast<char>(0x80 | (code & 0x3FU));
        }
    }
    const char* digits = lowerCaseDigits ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string escaped;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += digits[byte >> 4U];
            escaped += digits[byte & 0x0FU];
        }
    }
    return escaped;
}

void CheckQuery(const Text& value, const Text& other, bool lowerCaseDigits) {
    Fuzz::Check(Remote::EscapeDataString(value) == EscapedByRule(value, false),
                "the product escapes a value as the rule does");
    const std::string query = "x=" + EscapedByRule(other, lowerCaseDigits) +
                              "&code=" + EscapedByRule(value, lowerCaseDigits) + "&y&" +
                              EscapedByRule(other, lowerCaseDigits) + "2=1";
    const auto found = Remote::LinkQueryValue(Korvane::Pallox::Core::Base::Utf16FromUtf8(query), u"CODE");
    Fuzz::Check(found.has_value() && *found == value, "a value escaped by the rule decodes back to itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Text first = Korvane::Pallox::Core::Base::DecodeUtf8Lossy(input.ConsumeRandomLengthString(512));
    const bool lowerCaseDigits = input.ConsumeBool();
    const Text second = Korvane::Pallox::Core::Base::DecodeUtf8Lossy(input.ConsumeRemainingBytesAsString());
    CheckUri(first);
    CheckUri(second);
    CheckQuery(first, second, lowerCaseDigits);
    return 0;
}
