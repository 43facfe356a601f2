#include "remote/LinkQuery.h"

#include "remote/PercentEncoding.h"

namespace Korvane::Pallox::Remote {

using Core::Base::Text;
using Core::Base::TextView;

std::optional<Text> LinkQueryValue(TextView query, TextView name) {
    std::optional<Text> value;
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto amp = query.find(u'&', start);
        const TextView pair = query.substr(start, amp == TextView::npos ? TextView::npos : amp - start);
        if (!pair.empty()) {
            const auto equals = pair.find(u'=');
            const Text pairName = PercentDecodeUtf8(pair.substr(0, equals), true);
            if (Core::Base::EqualsIgnoringAsciiCase(pairName, name)) {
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
