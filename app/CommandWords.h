#pragma once

#include "core/base/Text.h"

#include <array>
#include <vector>

namespace Korvane::Pallox::App {

// The ten words that start the command-line tool, compared exactly (ordinal, case-sensitive).
class CommandWords {
public:
    static constexpr std::array<Core::Base::TextView, 10> All{
        u"version", u"--version", u"list", u"sign", u"install", u"uninstall", u"manifests", u"help", u"--help", u"-h"};

    [[nodiscard]] static bool Contains(Core::Base::TextView word) noexcept;

    // The mode choice of the process: only the first argument decides. A browser's arguments, no argument
    // at all and any other word start native-messaging mode.
    [[nodiscard]] static bool StartsCommandLine(const std::vector<Core::Base::Text>& args) noexcept;
};

} // namespace Korvane::Pallox::App
