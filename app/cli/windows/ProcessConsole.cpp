/*
 * Connects the prompts to the real console of the process: keys and lines come from the standard
 * input handle and prompts go to standard error, which keeps them out of a redirected standard
 * output. The handles are looked up again for each call. ConsolePrompts that are given no console
 * use the single instance kept here.
 */
#include "app/cli/windows/ProcessConsole.h"

#include "app/cli/ConsolePrompts.h"
#include "platform/windows/console/ConsoleInput.h"
#include "platform/windows/console/ConsoleText.h"
#include "platform/windows/console/StandardHandles.h"

namespace Korvane::Pallox::Cli {

namespace {

namespace Console = Platform::Windows::Console;

class Keys final : public IConsoleKeys {
public:
    explicit Keys(HANDLE input) noexcept : keys_(input) {}

    std::optional<ConsoleKey> ReadKey() override {
        const auto key = keys_.Next();
        if (!key) {
            return std::nullopt;
        }
        // The repeat count is passed on, not unrolled, so one result can stand for several
        // presses.
        return ConsoleKey{key->VirtualKey, static_cast<char16_t>(key->Character), key->RepeatCount};
    }

private:
    Console::UnechoedKeys keys_;
};

class WindowsConsole final : public IConsole {
public:
    bool InputIsRedirected() override { return !Console::IsConsole(Input()); }
    void WriteError(Core::Protocol::TextView text) override {
        Console::WriteText(Console::StandardHandle(STD_ERROR_HANDLE), text);
    }
    std::unique_ptr<IConsoleKeys> BeginHiddenInput() override { return std::make_unique<Keys>(Input()); }
    std::optional<Core::Protocol::Text> ReadLine() override { return Console::ReadConsoleLine(Input()); }

private:
    static HANDLE Input() noexcept { return Console::StandardHandle(STD_INPUT_HANDLE); }
};

} // namespace

IConsole& ProcessConsole() {
    // Built at the first call and kept until the process ends, so callers may hold on to the
    // reference.
    static WindowsConsole console;
    return console;
}

ConsolePrompts::ConsolePrompts(ITextWriter& output, bool assumeYes)
    : ConsolePrompts(output, assumeYes, ProcessConsole()) {}

std::optional<Core::Protocol::SecretText> ConsolePrompts::ReadHidden(Core::Protocol::TextView prompt) {
    return ReadHidden(prompt, ProcessConsole());
}

} // namespace Korvane::Pallox::Cli
