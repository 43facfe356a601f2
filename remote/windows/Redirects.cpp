/*
 * Works out the next request from a redirect answer. FollowRedirect filters by status, has Resolve
 * turn the Location into an origin and target, then refuses a step from https to http and adjusts
 * the method. Nothing is sent here and no hop is counted; an empty result means the current answer
 * stands.
 */
#include "remote/windows/Redirects.h"

#include "remote/BaseAddress.h"
#include "remote/HttpUri.h"
#include "remote/PercentEncoding.h"
#include "remote/UriFormatException.h"

#include <algorithm>
#include <string_view>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

bool IsRedirectStatus(int status) noexcept {
    return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsAsciiLetter(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// RFC 3986 3.1: a letter, then letters, digits, "+", "-" and ".", up to the first ":".
bool HasScheme(TextView reference) noexcept {
    const auto colon = reference.find(u':');
    if (colon == TextView::npos || colon == 0 || !IsAsciiLetter(reference.front())) {
        return false;
    }
    return std::all_of(reference.begin() + 1, reference.begin() + static_cast<std::ptrdiff_t>(colon), [](char16_t c) {
        return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    });
}

// The characters of a query that go on the request line as they are: unreserved, sub-delimiters, ":", "@",
// "/", "?" and the "%" of an existing escape.
bool IsQueryByte(unsigned char byte) noexcept {
    constexpr std::string_view Allowed = "!$&'()*+,;=:@/?%";
    return Remote::IsUnreservedByte(byte) || Allowed.find(static_cast<char>(byte)) != std::string_view::npos;
}

// path resolved against basePath (a path that begins with "/" replaces it), and the query, escaped.
std::string Target(TextView basePath, TextView path, const std::optional<Text>& query) {
    // Only the path is resolved against the base; the query is appended afterwards, so a "?" or
    // "/" inside it cannot affect path resolution.
    Remote::BaseAddress base;
    base.Path = Text(basePath);
    std::string target = Remote::ResolveRequestPath(base, path);
    if (query) {
        target += '?' + Remote::PercentEncode(Core::Base::Utf8FromUtf16(*query), IsQueryByte);
    }
    return target;
}

std::optional<Text> QueryOf(TextView reference) {
    const auto question = reference.find(u'?');
    // "/a?" yields an empty query and "/a" yields none; Target writes the "?" for the first only.
    return question == TextView::npos ? std::nullopt : std::optional<Text>(reference.substr(question + 1));
}

// RFC 3986 5.2.2, for the references a Location holds.
std::optional<RequestHop> Resolve(const RequestHop& current, TextView location) {
    // The fragment goes first, so that a "?" or ":" inside it is not taken for a query or a
    // scheme.
    location = location.substr(0, location.find(u'#'));
    const Text scheme = current.Origin.Secure ? u"https" : u"http";
    // Method and WithBody carry over from the current hop, and for a relative reference the origin
    // does too.
    RequestHop next = current;
    if (HasScheme(location) || location.starts_with(u"//")) {
        Remote::HttpUri uri;
        try {
            uri = Remote::HttpUri::Parse(HasScheme(location) ? Text(location) : scheme + u':' + Text(location));
        } catch (const Remote::UriFormatException&) {
            return std::nullopt;
        }
        next.Origin = {uri.Scheme == u"https", uri.Host, uri.Port};
        next.Target = Target(u"/", uri.Path.empty() ? TextView(u"/") : TextView(uri.Path), uri.Query);
        return next;
    }
    const Text currentTarget(current.Target.begin(), current.Target.end());
    const TextView currentPath = TextView(currentTarget).substr(0, currentTarget.find(u'?'));
    const TextView path = location.substr(0, location.find(u'?'));
    // With no path the current one stays. Against "/a?x=1", "?y=2" gives "/a?y=2", while an empty
    // reference or "#top" keeps "/a?x=1".
    if (path.empty()) {
        const std::optional<Text> query = QueryOf(location);
        next.Target = Target(u"/", currentPath, query ? query : QueryOf(currentTarget));
    } else {
        next.Target = Target(currentPath, path, QueryOf(location));
    }
    return next;
}

// HEAD stays HEAD on a 303, and a PUT answered with 301 is repeated as PUT with its content.
bool BecomesGet(int status, const std::string& method) noexcept {
    if (status == 303) {
        return method != "GET" && method != "HEAD";
    }
    return (status == 300 || status == 301 || status == 302) && method == "POST";
}

} // namespace

std::optional<RequestHop> FollowRedirect(const RequestHop& current, int status, const std::optional<Text>& location) {
    if (!IsRedirectStatus(status) || !location) {
        return std::nullopt;
    }
    std::optional<RequestHop> next = Resolve(current, *location);
    // Compared after resolving, so the check covers absolute references; relative ones inherit the
    // current scheme.
    if (!next || (current.Origin.Secure && !next->Origin.Secure)) {
        return std::nullopt;
    }
    if (BecomesGet(status, current.Method)) {
        next->Method = "GET";
        next->WithBody = false;
    }
    return next;
}

} // namespace Korvane::Pallox::Remote
