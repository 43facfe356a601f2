/*
 * Looks a word up in the fixed list by plain equality; StartsCommandLine tests for an empty
 * argument list first, because front() needs an element.
 */
#include "app/CommandWords.h"

#include <algorithm>

namespace Korvane::Pallox::App {

bool CommandWords::Contains(Core::Base::TextView word) noexcept {
    return std::find(All.begin(), All.end(), word) != All.end();
}

bool CommandWords::StartsCommandLine(const std::vector<Core::Base::Text>& args) noexcept {
    return !args.empty() && Contains(args.front());
}

} // namespace Korvane::Pallox::App
