#include "core/prompts/TextFormat.h"

#include <string>

namespace Korvane::Pallox::Core::Prompts::TextFormat {

Base::Text Format(Base::TextView pattern, std::initializer_list<Base::TextView> arguments) {
    Base::Text result;
    result.reserve(pattern.size());
    std::size_t index = 0;
    while (index < pattern.size()) {
        const bool placeholder = index + 2 < pattern.size() && pattern[index] == u'{' && pattern[index + 1] >= u'0' &&
                                 pattern[index + 1] <= u'9' && pattern[index + 2] == u'}';
        const auto argument = placeholder ? static_cast<std::size_t>(pattern[index + 1] - u'0') : arguments.size();
        if (argument < arguments.size()) {
            result += *(arguments.begin() + argument);
            index += 3;
        } else {
            result += pattern[index];
            ++index;
        }
    }
    return result;
}

Base::Text Decimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace Korvane::Pallox::Core::Prompts::TextFormat
