/*
 * Turns the host's command line into a parsed record in one pass, testing each argument against
 * the rules in order. Values are kept as text except the window handle, which must pass the
 * decimal check. Nothing here throws on bad input: what fits no rule leaves the record as it was.
 */
#include "app/NativeMessagingArguments.h"

#include <limits>

namespace Korvane::Pallox::App {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

constexpr TextView ParentWindowPrefix = u"--parent-window=";
constexpr TextView AllowOriginOption = u"--allow-origin";
constexpr TextView AllowOriginPrefix = u"--allow-origin=";

// Digits only (no sign, blank or hexadecimal) that fit a signed 64-bit integer.
std::optional<std::int64_t> DecimalHandle(TextView digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char16_t digit : digits) {
        if (digit < u'0' || digit > u'9') {
            return std::nullopt;
        }
        const std::int64_t next = digit - u'0';
        // Tests before multiplying, since signed overflow is undefined. With value
        // 922337203685477580, a next digit of 7 passes and gives the maximum, while 8 lowers the
        // limit to 922337203685477579 and is refused.
        if (value > (max - next) / 10) {
            return std::nullopt;
        }
        value = value * 10 + next;
    }
    return value;
}

} // namespace

NativeMessagingArguments NativeMessagingArguments::Parse(const std::vector<Text>& args) {
    NativeMessagingArguments parsed;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const TextView argument = args[index];
        if (argument.starts_with(ParentWindowPrefix)) {
            // A malformed handle leaves an earlier valid one in place.
            if (const auto handle = DecimalHandle(argument.substr(ParentWindowPrefix.size()))) {
                parsed.ParentWindow = *handle;
            }
        } else if (argument.starts_with(AllowOriginPrefix)) {
            parsed.ExtraOrigins.emplace_back(argument.substr(AllowOriginPrefix.size()));
        } else if (argument == AllowOriginOption && index + 1 < args.size()) {
            // The increment consumes the value, so the loop never examines it as an option itself.
            parsed.ExtraOrigins.push_back(args[++index]);
        } else if (argument.starts_with(u"chrome-extension://") || argument.starts_with(u"moz-extension://")) {
            parsed.CallerOrigin = argument;
        }
    }
    return parsed;
}

} // namespace Korvane::Pallox::App
