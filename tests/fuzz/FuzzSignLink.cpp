// Invitation links and base addresses. Any text: the URI reading refuses it with UriFormatException alone,
// or gives an http or https scheme and a non-empty lower-case ASCII host, and its authority text reads
// back to itself without user information, while the form with user information keeps it. And any text,
// percent-encoded as a query value, decodes back to itself among other pairs of the query.
#include "core/protocol/LossyUtf8.h"
#include "core/protocol/Text.h"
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

using Korvane::Pallox::Core::Protocol::Text;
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

void CheckQuery(const Text& value, const Text& other) {
    const std::string query = "x=" + Remote::EscapeDataString(other) + "&code=" + Remote::EscapeDataString(value) +
                              "&y&" + Remote::EscapeDataString(other) + "2=1";
    const auto found = Remote::LinkQueryValue(Korvane::Pallox::Core::Protocol::Utf16FromUtf8(query), u"CODE");
    Fuzz::Check(found.has_value() && *found == value, "an escaped value decodes back to itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Text first = Korvane::Pallox::Core::Protocol::DecodeUtf8Lossy(input.ConsumeRandomLengthString(512));
    const Text second = Korvane::Pallox::Core::Protocol::DecodeUtf8Lossy(input.ConsumeRemainingBytesAsString());
    CheckUri(first);
    CheckUri(second);
    CheckQuery(first, second);
    return 0;
}
