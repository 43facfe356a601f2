#include "core/host/HttpsOriginSyntax.h"

#include <algorithm>
#include <cstddef>

// Only a text that equals its own canonical form is an origin, so this parser accepts exactly the shapes a
// general URI parser would print back unchanged, and nothing else:
// - Host labels of lower-case letters, digits, '-' and '_' (underscores occur in real host names and URI
//   parsers keep them), 1 to 63 characters, not beginning or ending with '-'; at most 253 characters in all.
//   Upper case, percent escapes, user information and every non-ASCII character would be rewritten.
// - "xn--" labels are ordinary ASCII labels here: their punycode form is already the canonical one.
// - One trailing dot is kept, as URI parsers keep it; it names a distinct origin.
// - A host whose last label is a number (decimal, or "0x" hexadecimal) is read as an IPv4 address, which is
//   canonical only as four decimal octets without leading zeros and without a trailing dot.
// - IPv6 literals never match: their canonical host has no brackets, so the text cannot equal it.
// - The port is 0 to 65535 in decimal without leading zeros, and never 443, the default that is dropped.
namespace Korvane::Pallox::Core::Host {
namespace {

using Base::TextView;

constexpr TextView Scheme = u"https://";
constexpr std::size_t MaxLabelLength = 63;
constexpr std::size_t MaxHostLength = 253;

bool IsDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}
bool IsLowerHexDigit(char16_t c) noexcept {
    return IsDigit(c) || (c >= u'a' && c <= u'f');
}
bool IsLabelChar(char16_t c) noexcept {
    return IsDigit(c) || (c >= u'a' && c <= u'z') || c == u'-' || c == u'_';
}

bool AllOf(TextView text, bool (*predicate)(char16_t) noexcept) noexcept {
    return std::all_of(text.begin(), text.end(), predicate);
}

// True when every dot-separated label of the name passes the check.
template <typename Check> bool AllLabels(TextView name, Check check) noexcept {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find(u'.', start);
        if (!check(name.substr(start, dot == TextView::npos ? TextView::npos : dot - start))) {
            return false;
        }
        if (dot == TextView::npos) {
            return true;
        }
        start = dot + 1;
    }
}

// Decimal digits without leading zeros, at most maxValue.
bool IsPlainDecimal(TextView text, unsigned maxValue) noexcept {
    if (text.empty() || text.size() > 5 || !AllOf(text, IsDigit) || (text.size() > 1 && text.front() == u'0')) {
        return false;
    }
    unsigned value = 0;
    for (const char16_t c : text) {
        value = (value * 10) + static_cast<unsigned>(c - u'0');
    }
    return value <= maxValue;
}

bool IsNumericLabel(TextView label) noexcept {
    if (label.starts_with(u"0x")) {
        return AllOf(label.substr(2), IsLowerHexDigit);
    }
    return !label.empty() && AllOf(label, IsDigit);
}

bool IsDnsLabel(TextView label) noexcept {
    return !label.empty() && label.size() <= MaxLabelLength && AllOf(label, IsLabelChar) && label.front() != u'-' &&
           label.back() != u'-';
}

bool IsCanonicalIpv4(TextView name) noexcept {
    return std::count(name.begin(), name.end(), u'.') == 3 &&
           AllLabels(name, [](TextView octet) noexcept { return IsPlainDecimal(octet, 255); });
}

bool IsCanonicalHost(TextView host) noexcept {
    const bool trailingDot = host.ends_with(u'.');
    const TextView name = trailingDot ? host.substr(0, host.size() - 1) : host;
    if (name.empty() || name.size() > MaxHostLength) {
        return false;
    }
    const std::size_t lastDot = name.rfind(u'.');
    if (IsNumericLabel(name.substr(lastDot == TextView::npos ? 0 : lastDot + 1))) {
        return !trailingDot && IsCanonicalIpv4(name);
    }
    return AllLabels(name, IsDnsLabel);
}

bool IsCanonicalPort(TextView port) noexcept {
    return IsPlainDecimal(port, 65535) && port != u"443";
}

} // namespace

bool IsCanonicalHttpsOrigin(TextView text) noexcept {
    if (!text.starts_with(Scheme)) {
        return false;
    }
    const TextView authority = text.substr(Scheme.size());
    const std::size_t colon = authority.find(u':');
    if (colon != TextView::npos && !IsCanonicalPort(authority.substr(colon + 1))) {
        return false;
    }
    return IsCanonicalHost(authority.substr(0, colon));
}

} // namespace Korvane::Pallox::Core::Host
