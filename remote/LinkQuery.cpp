#include "remote/LinkQuery.h"

#include "remote/PercentEncoding.h"

#include <algorithm>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Protocol::Text;
using Core::Protocol::TextView;

char16_t FoldAscii(char16_t c) noexcept {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool EqualsIgnoringCase(TextView left, TextView right) noexcept {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char16_t a, char16_t b) { return FoldAscii(a) == FoldAscii(b); });
}

} // namespace

std::optional<Text> LinkQueryValue(TextView query, TextView name) {
    std::optional<Text> value;
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto amp = query.find(u'&', start);
        const TextView pair = query.substr(start, amp == TextView::npos ? TextView::npos : amp - start);
        if (!pair.empty()) {
            const auto equals = pair.find(u'=');
            const Text pairName = PercentDecodeUtf8(pair.substr(0, equals), true);
            if (EqualsIgnoringCase(pairName, name)) {
                const Text pairValue =
                    equals == TextView::npos ? Text() : PercentDecodeUtf8(pair.substr(equals + 1), true);
                value = value ? *value + u',' + pairValue : pairValue;
            }
        }
        if (amp == TextView::npos) {
            break;
        }
        start = amp + 1;
    }
    return value;
}

} // namespace Korvane::Pallox::Remote
