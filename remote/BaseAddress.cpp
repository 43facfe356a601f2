#include "remote/BaseAddress.h"

#include "remote/PercentEncoding.h"

#include <string_view>

namespace Korvane::Pallox::Remote {

namespace {

// RFC 3986 5.2.4: removes "." and ".." segments from a path that begins with "/".
std::string RemoveDotSegments(std::string_view input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const auto last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else {
            const auto next = input.find('/', 1);
            output += input.substr(0, next);
            input = next == std::string_view::npos ? std::string_view() : input.substr(next);
        }
    }
    return output;
}

// The characters of a path that go on the request line as they are: unreserved, sub-delimiters, ":",
// "@", "/" and the "%" of an existing escape.
bool IsPathByte(unsigned char byte) noexcept {
    constexpr std::string_view Allowed = "!$&'()*+,;=:@/%";
    return IsUnreservedByte(byte) || Allowed.find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::string ResolveRequestPath(const BaseAddress& base, Core::Base::TextView path) {
    std::string merged;
    if (path.starts_with(u'/')) {
        merged = Core::Base::Utf8FromUtf16(path);
    } else {
        const std::string basePath = Core::Base::Utf8FromUtf16(base.Path.empty() ? u"/" : base.Path);
        merged = basePath.substr(0, basePath.rfind('/') + 1) + Core::Base::Utf8FromUtf16(path);
    }
    return PercentEncode(RemoveDotSegments(merged), IsPathByte);
}

} // namespace Korvane::Pallox::Remote
