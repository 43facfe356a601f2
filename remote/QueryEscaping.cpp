#include "remote/QueryEscaping.h"

#include "remote/PercentEncoding.h"

namespace Korvane::Pallox::Remote {

std::string EscapeDataString(Core::Base::TextView text) {
    return PercentEncode(Core::Base::Utf8FromUtf16(text), IsUnreservedByte);
}

std::string QueryString(const QueryPairs& pairs) {
    std::string query;
    for (const auto& [name, value] : pairs) {
        // An empty string marks the first pair. Even a pair of empty texts adds "?=", so the next
        // one gets "&".
        query += query.empty() ? '?' : '&';
        query += EscapeDataString(name);
        query += '=';
        query += EscapeDataString(value);
    }
    return query;
}

} // namespace Korvane::Pallox::Remote
