#pragma once

#include "core/base/Text.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Korvane::Pallox::Cli {

// The options of one command: every argument is "--name", "--name=value" or the value of the valued
// option before it. Names are stored without "--" and compared ordinally.
class CliArgs {
public:
    using Text = Core::Base::Text;
    using TextView = Core::Base::TextView;
    using NameSet = std::set<Text, std::less<>>;

    // Stops at the first argument that breaks the grammar with CliUsageException.
    [[nodiscard]] static CliArgs ParseArgs(const std::vector<Text>& args, const NameSet& flagNames,
                                           const NameSet& valuedNames);

    // Every value given for each valued option, in the order given; an option not given has no entry.
    [[nodiscard]] const std::map<Text, std::vector<Text>, std::less<>>& Values() const noexcept { return values_; }
    [[nodiscard]] const NameSet& Flags() const noexcept { return flags_; }

    // A single-valued option: the last value given, none when it was not given.
    [[nodiscard]] std::optional<Text> Value(TextView name) const;
    // A repeatable option: all its values in order, empty when it was not given.
    [[nodiscard]] std::vector<Text> AllValues(TextView name) const;
    [[nodiscard]] bool HasFlag(TextView name) const;

private:
    std::map<Text, std::vector<Text>, std::less<>> values_;
    NameSet flags_;
};

} // namespace Korvane::Pallox::Cli
