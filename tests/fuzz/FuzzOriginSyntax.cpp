// Origins, two ways. Any text: when it is accepted as an https origin, it equals the canonical form a
// general URI reading gives its scheme and authority (the reference: CanonicalOrigin below; scheme and
// host in lower case, the port in plain decimal and left out when 443, IPv4 in dotted decimal). And an origin built
// from host labels and a port, written in that canonical form, is accepted, while each way of writing it otherwise is
// refused.
#include "core/base/Text.h"
#include "core/host/OriginPolicy.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Korvane::Pallox::Core::Base::Text;
using Korvane::Pallox::Core::Base::TextView;
using Korvane::Pallox::Core::Host::OriginPolicy;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;

Text Lower(TextView text) {
    Text lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    return lower;
}

Text Decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// One IPv4 part in decimal, octal (leading 0) or hexadecimal (0x), as URI readers take them.
std::optional<std::uint64_t> Ipv4Part(TextView part) {
    unsigned base = 10;
    if (part.size() > 1 && part[0] == u'0' && (part[1] == u'x' || part[1] == u'X')) {
        base = 16;
        part.remove_prefix(2);
    } else if (part.size() > 1 && part[0] == u'0') {
        base = 8;
        part.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (const char16_t c : part) {
        const unsigned digit = c >= u'0' && c <= u'9'   ? c - u'0'
                               : c >= u'a' && c <= u'f' ? c - u'a' + 10U
                               : c >= u'A' && c <= u'F' ? c - u'A' + 10U
                                                        : 99U;
        if (digit >= base || value > 0xFFFFFFFFU) {
            return std::nullopt;
        }
        value = (value * base) + digit;
    }
    return value;
}

// A host whose last label is a number is an IPv4 address: one to four parts, the last filling the rest.
std::optional<Text> CanonicalIpv4(TextView host) {
    std::vector<std::uint64_t> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find(u'.', start);
        const auto part = Ipv4Part(host.substr(start, dot == TextView::npos ? TextView::npos : dot - start));
        if (!part) {
            return std::nullopt;
        }
        parts.push_back(*part);
        if (dot == TextView::npos) {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::uint64_t address = 0;
    for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
        if (parts[index] > 255) {
            return std::nullopt;
        }
        address |= parts[index] << (8U * (3U - index));
    }
    if (parts.back() >= (std::uint64_t{1} << (8U * (5U - parts.size())))) {
        return std::nullopt;
    }
    address |= parts.back();
    return Decimal(address >> 24U) + u"." + Decimal((address >> 16U) & 0xFFU) + u"." +
           Decimal((address >> 8U) & 0xFFU) + u"." + Decimal(address & 0xFFU);
}

bool IsNumericLabel(TextView label) {
    return !label.empty() && Ipv4Part(label).has_value();
}

// The canonical "https://host[:port]" of the text's scheme and authority; none when the text is no https
// URI with a host at all. A host that is not plain ASCII has a punycode form, which the text cannot equal.
std::optional<Text> CanonicalOrigin(TextView text) {
    const std::size_t colon = text.find(u"://");
    if (colon == TextView::npos || Lower(text.substr(0, colon)) != u"https") {
        return std::nullopt;
    }
    TextView authority = text.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of(u"/?#\\"));
    if (authority.find(u'@') != TextView::npos || authority.starts_with(u'[')) {
        return std::nullopt;
    }
    const std::size_t portColon = authority.rfind(u':');
    TextView host = authority.substr(0, portColon);
    std::optional<std::uint64_t> port;
    if (portColon != TextView::npos) {
        const TextView digits = authority.substr(portColon + 1);
        if (!std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
            return std::nullopt;
        }
        if (!digits.empty()) {
            const std::size_t significant = std::min(digits.find_first_not_of(u'0'), digits.size());
            if (digits.size() - significant > 5) {
                return std::nullopt;
            }
            port = std::stoull(std::string(digits.begin(), digits.end()));
            if (*port > 65535) {
                return std::nullopt;
            }
        }
    }
    // A registered name: letters, digits and the unreserved and sub-delimiter marks.
    constexpr std::u16string_view Marks = u"-._~!$&'()*+,;=";
    const auto isNameChar = [&](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               Marks.find(c) != std::u16string_view::npos;
    };
    if (host.empty() || !std::all_of(host.begin(), host.end(), isNameChar)) {
        return std::nullopt;
    }
    Text canonicalHost = Lower(host);
    const TextView name =
        TextView(canonicalHost)
            .substr(0, canonicalHost.ends_with(u'.') ? canonicalHost.size() - 1 : canonicalHost.size());
    const std::size_t lastDot = name.rfind(u'.');
    if (IsNumericLabel(name.substr(lastDot == TextView::npos ? 0 : lastDot + 1))) {
        const auto address = CanonicalIpv4(name);
        if (!address) {
            return std::nullopt;
        }
        canonicalHost = *address;
    }
    return u"https://" + canonicalHost + (port && *port != 443 ? u":" + Decimal(*port) : u"");
}

// A text from the bytes: UTF-8 when it decodes, else one code unit per byte.
Text TextOf(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        return Korvane::Pallox::Core::Base::Utf16FromUtf8(bytes);
    } catch (const Korvane::Pallox::Core::Base::InvalidUtf8Exception&) {
        return {bytes.begin(), bytes.end()};
    }
}

// A host name of lower-case labels (letters, digits, '-' and '_' inside) whose last label cannot be read
// as a number.
Text MakeHost(FuzzedDataProvider& input) {
    constexpr std::u16string_view Inner = u"abcdefghijklmnopqrstuvwxyz0123456789-_";
    const auto labels = input.ConsumeIntegralInRange<std::size_t>(1, 4);
    Text host;
    for (std::size_t label = 0; label < labels; ++label) {
        const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 12);
        Text text;
        for (std::size_t index = 0; index < length; ++index) {
            const bool edge = index == 0 || index + 1 == length;
            text.push_back(Inner[input.ConsumeIntegralInRange<std::size_t>(0, Inner.size() - (edge ? 3 : 1))]);
        }
        host += (label == 0 ? u"" : u".") + text;
    }
    const TextView last = TextView(host).substr(host.rfind(u'.') == Text::npos ? 0 : host.rfind(u'.') + 1);
    if (last.find_first_not_of(u"0123456789abcdefx") == TextView::npos) {
        host += u"z";
    }
    return host;
}

void CheckBuiltOrigin(FuzzedDataProvider& input) {
    Text host;
    if (input.ConsumeBool()) {
        host = MakeHost(input);
    } else {
        const auto address = input.ConsumeIntegral<std::uint32_t>();
        host = Decimal(address >> 24U) + u"." + Decimal((address >> 16U) & 0xFFU) + u"." +
               Decimal((address >> 8U) & 0xFFU) + u"." + Decimal(address & 0xFFU);
    }
    const std::optional<std::uint16_t> port =
        input.ConsumeBool() ? std::optional<std::uint16_t>(input.ConsumeIntegral<std::uint16_t>()) : std::nullopt;
    const Text base = u"https://" + host;
    const Text origin = base + (port && *port != 443 ? u":" + Decimal(*port) : u"");
    Fuzz::Check(OriginPolicy::IsHttpsOrigin(origin), "an origin in its canonical form is accepted");

    std::vector<Text> otherForms{origin + u"/",
                                 u"HTTPS://" + origin.substr(8),
                                 u"https://user@" + origin.substr(8),
                                 base + u":0" + Decimal(port.value_or(443)),
                                 base + u":443",
                                 origin + u"#"};
    if (const auto letter = std::find_if(host.begin(), host.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
        letter != host.end()) {
        Text upper = host;
        upper[static_cast<std::size_t>(letter - host.begin())] = static_cast<char16_t>(*letter - u'a' + u'A');
        otherForms.push_back(u"https://" + upper + origin.substr(base.size()));
    }
    for (const Text& other : otherForms) {
        Fuzz::Check(!OriginPolicy::IsHttpsOrigin(other), "an origin written in any other form is refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        const Text text = TextOf(data + 1, size - 1);
        if (OriginPolicy::IsHttpsOrigin(text)) {
            Fuzz::Check(CanonicalOrigin(text) == text, "an accepted origin equals its canonical form");
        }
        return 0;
    }
    FuzzedDataProvider input(data + 1, size - 1);
    CheckBuiltOrigin(input);
    return 0;
}
