#include "cli/windows/ProcessConsole.h"

#include "cli/ConsolePrompts.h"
#include "cli/windows/ConsoleInput.h"
#include "cli/windows/ConsoleText.h"
#include "cli/windows/StandardHandles.h"

namespace Korvane::Pallox::Cli {

namespace {

class Keys final : public IConsoleKeys {
public:
    explicit Keys(HANDLE input) noexcept : keys_(input) {}

    std::optional<ConsoleKey> ReadKey() override {
        const auto key = keys_.Next();
        if (!key) {
            return std::nullopt;
        }
        return ConsoleKey{key->VirtualKey, static_cast<char16_t>(key->Character), key->RepeatCount};
    }

private:
    UnechoedKeys keys_;
};

class WindowsConsole final : public IConsole {
public:
    bool InputIsRedirected() override { return !IsConsole(Input()); }
    void WriteError(Core::Base::TextView text) override { WriteText(StandardHandle(STD_ERROR_HANDLE), text); }
    std::unique_ptr<IConsoleKeys> BeginHiddenInput() override { return std::make_unique<Keys>(Input()); }
    std::optional<Core::Base::Text> ReadLine() override { return ReadConsoleLine(Input()); }

private:
    static HANDLE Input() noexcept { return StandardHandle(STD_INPUT_HANDLE); }
};

} // namespace

IConsole& ProcessConsole() {
    static WindowsConsole console;
    return console;
}

ConsolePrompts::ConsolePrompts(ITextWriter& output, bool assumeYes)
    : ConsolePrompts(output, assumeYes, ProcessConsole()) {}

std::optional<Core::Base::SecretText> ConsolePrompts::ReadHidden(Core::Base::TextView prompt) {
    return ReadHidden(prompt, ProcessConsole());
}

} // namespace Korvane::Pallox::Cli
