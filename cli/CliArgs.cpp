#include "cli/CliArgs.h"

#include "cli/CliUsageException.h"

namespace Korvane::Pallox::Cli {

namespace {

using Core::Base::Utf8FromUtf16;

[[noreturn]] void Refuse(const CliArgs::Text& message) {
    throw CliUsageException(Utf8FromUtf16(message));
}

} // namespace

CliArgs CliArgs::ParseArgs(const std::vector<Text>& args, const NameSet& flagNames, const NameSet& valuedNames) {
    CliArgs parsed;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const TextView argument = args[index];
        if (argument.size() < 2 || !argument.starts_with(u"--")) {
            Refuse(u"argumento inesperado: " + Text(argument));
        }
        const auto equals = argument.find(u'=');
        const TextView name = argument.substr(2, equals == TextView::npos ? TextView::npos : equals - 2);
        std::optional<Text> inlineValue;
        if (equals != TextView::npos) {
            inlineValue = Text(argument.substr(equals + 1));
        }
        if (flagNames.contains(name)) {
            if (inlineValue) {
                Refuse(u"--" + Text(name) + u" não leva valor");
            }
            parsed.flags_.emplace(name);
            continue;
        }
        if (!valuedNames.contains(name)) {
            Refuse(u"opção desconhecida: --" + Text(name));
        }
        if (!inlineValue) {
            if (index + 1 == args.size()) {
                Refuse(u"--" + Text(name) + u" precisa de um valor");
            }
            inlineValue = args[++index];
        }
        auto entry = parsed.values_.find(name);
        if (entry == parsed.values_.end()) {
            entry = parsed.values_.emplace(Text(name), std::vector<Text>{}).first;
        }
        entry->second.push_back(std::move(*inlineValue));
    }
    return parsed;
}

std::optional<CliArgs::Text> CliArgs::Value(TextView name) const {
    const auto entry = values_.find(name);
    if (entry == values_.end()) {
        return std::nullopt;
    }
    return entry->second.back();
}

std::vector<CliArgs::Text> CliArgs::AllValues(TextView name) const {
    const auto entry = values_.find(name);
    return entry == values_.end() ? std::vector<Text>{} : entry->second;
}

bool CliArgs::HasFlag(TextView name) const {
    return flags_.contains(name);
}

} // namespace Korvane::Pallox::Cli
