#include "remote/HttpUri.h"

#include "remote/Punycode.h"
#include "remote/UriFormatException.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

bool IsBlankOrControl(char16_t c) noexcept {
    return c <= u' ' || c == 0x7F;
}

TextView Trimmed(TextView text) noexcept {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Changes A to Z only, whatever the locale; characters beyond ASCII pass through as they are.
Text LowerAscii(TextView text) {
    Text lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; });
    return lower;
}

[[noreturn]] void Refuse(const char* why) {
    throw UriFormatException(std::string("Invalid URI: ") + why);
}

// The characters a host may hold besides those beyond ASCII: unreserved, sub-delimiters and escapes.
bool IsHostChar(char16_t c) noexcept {
    constexpr TextView Allowed = u"-._~!$&'()*+,;=%";
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c > 0x7F ||
           Allowed.find(c) != TextView::npos;
}

bool IsIpLiteralChar(char16_t c) noexcept {
    return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || (c >= u'0' && c <= u'9') || c == u':' || c == u'.';
}

// No digits, as in "host:", means the default port. The range is tested after each digit, so the
// value never exceeds 65535 * 10 + 9 and cannot overflow, however long the text. "65536" is
// refused at its last digit, and 0 is accepted.
std::uint16_t ParsePort(TextView digits, std::uint16_t defaultPort) {
    if (digits.empty()) {
        return defaultPort;
    }
    std::uint32_t port = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') {
            Refuse("the port is not a number.");
        }
        port = port * 10 + static_cast<std::uint32_t>(c - u'0');
        if (port > 65535) {
            Refuse("the port is out of range.");
        }
    }
    return static_cast<std::uint16_t>(port);
}

// Host and port of an authority without its user information.
void ParseHostAndPort(TextView hostPort, HttpUri& uri) {
    const std::uint16_t defaultPort = uri.Scheme == u"https" ? 443 : 80;
    TextView host;
    TextView port;
    if (hostPort.starts_with(u'[')) {
        const auto close = hostPort.find(u']');
        if (close == TextView::npos) {
            Refuse("the IP literal is not closed.");
        }
        host = hostPort.substr(0, close + 1);
        const TextView after = hostPort.substr(close + 1);
        if (!after.empty() && !after.starts_with(u':')) {
            Refuse("the host is followed by something other than a port.");
        }
        port = after.empty() ? TextView() : after.substr(1);
        if (host.size() == 2 || !std::all_of(host.begin() + 1, host.end() - 1, IsIpLiteralChar)) {
            Refuse("the IP literal is malformed.");
        }
        uri.Host = LowerAscii(host);
    } else {
        const auto colon = hostPort.rfind(u':');
        host = colon == TextView::npos ? hostPort : hostPort.substr(0, colon);
        port = colon == TextView::npos ? TextView() : hostPort.substr(colon + 1);
        if (!std::all_of(host.begin(), host.end(), IsHostChar)) {
            Refuse("the host holds a character a host cannot have.");
        }
        uri.Host = Core::Base::Utf16FromUtf8(AsciiHostName(host));
    }
    if (uri.Host.empty()) {
        Refuse("the host is empty.");
    }
    uri.Port = ParsePort(port, defaultPort);
}

} // namespace

HttpUri HttpUri::Parse(TextView text) {
    text = Trimmed(text);
    const auto colon = text.find(u':');
    if (colon == TextView::npos || colon == 0) {
        Refuse("there is no scheme.");
    }
    HttpUri uri;
    uri.Scheme = LowerAscii(text.substr(0, colon));
    if (uri.Scheme != u"http" && uri.Scheme != u"https") {
        Refuse("the scheme is neither http nor https.");
    }
    TextView rest = text.substr(colon + 1);
    if (!rest.starts_with(u"//")) {
        Refuse("there is no authority.");
    }
    rest.remove_prefix(2);
    const auto authorityEnd = rest.find_first_of(u"/?#\\");
    const TextView authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == TextView::npos ? TextView() : rest.substr(authorityEnd);
    // The last "@" counts, so "u@v@h" gives the user information "u@v" and the host "h".
    const auto at = authority.rfind(u'@');
    if (at != TextView::npos) {
        uri.UserInfo = Text(authority.substr(0, at));
    }
    ParseHostAndPort(at == TextView::npos ? authority : authority.substr(at + 1), uri);

    // The fragment goes first, so that a "?" inside it starts no query: "/a#b?c" has the path "/a"
    // and no query. When a mark is not found, npos as the length takes all the rest. "/a?" has a
    // query that is present but empty.
    const TextView beforeFragment = rest.substr(0, rest.find(u'#'));
    const auto question = beforeFragment.find(u'?');
    uri.Path = Text(beforeFragment.substr(0, question));
    if (question != TextView::npos) {
        uri.Query = Text(beforeFragment.substr(question + 1));
    }
    return uri;
}

Text HttpUri::AuthorityText() const {
    Text text = Scheme + u"://" + Host;
    if (!HasDefaultPort()) {
        text += u':' + Core::Base::Utf16FromUtf8(std::to_string(Port));
    }
    return text;
}

Text HttpUri::SchemeAndAuthority() const {
    if (!UserInfo) {
        return AuthorityText();
    }
    // AuthorityText starts with the scheme and "://", so skipping Scheme.size() + 3 characters, 8
    // for https, leaves the host and any port.
    return Scheme + u"://" + *UserInfo + u'@' + AuthorityText().substr(Scheme.size() + 3);
}

// User information and query are not carried over, and an empty path becomes "/".
BaseAddress HttpUri::ToBaseAddress() const {
    return BaseAddress{Scheme == u"https", Host, Port, Path.empty() ? Text(u"/") : Path};
}

} // namespace Korvane::Pallox::Remote
