/*
 * Looks the first argument up in the fixed word list to choose the mode.
 */
#include "app/CommandWords.h"

#include <algorithm>

namespace Korvane::Pallox::Cli {

bool CommandWords::Contains(Core::Protocol::TextView word) noexcept {
    return std::find(All.begin(), All.end(), word) != All.end();
}

bool CommandWords::StartsCommandLine(const std::vector<Core::Protocol::Text>& args) noexcept {
    // The emptiness check comes first because front() on an empty vector is undefined.
    return !args.empty() && Contains(args.front());
}

} // namespace Korvane::Pallox::Cli
