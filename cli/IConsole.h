#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Korvane::Pallox::Cli {

// One key press as the console reports it; keys without a character (arrows, function keys) carry U+0000.
struct ConsoleKey {
    std::uint16_t VirtualKey = 0;
    char16_t Character = 0;
    // A held key arrives once with the number of its repeats.
    std::uint16_t RepeatCount = 1;
};

// Keys read one at a time, neither echoed nor collected into lines while this object lives.
class IConsoleKeys {
public:
    IConsoleKeys() = default;
    IConsoleKeys(const IConsoleKeys&) = delete;
    IConsoleKeys& operator=(const IConsoleKeys&) = delete;
    IConsoleKeys(IConsoleKeys&&) = delete;
    IConsoleKeys& operator=(IConsoleKeys&&) = delete;
    // Gives the console its previous mode back.
    virtual ~IConsoleKeys() = default;

    // The next key press; none when the console input can no longer be read.
    [[nodiscard]] virtual std::optional<ConsoleKey> ReadKey() = 0;
};

// The process's console, as the command line's prompts use it.
class IConsole {
public:
    IConsole() = default;
    IConsole(const IConsole&) = delete;
    IConsole& operator=(const IConsole&) = delete;
    IConsole(IConsole&&) = delete;
    IConsole& operator=(IConsole&&) = delete;
    virtual ~IConsole() = default;

    // True when standard input is a file or a pipe rather than a console.
    [[nodiscard]] virtual bool InputIsRedirected() = 0;
    // Text on standard error, as written.
    virtual void WriteError(Core::Base::TextView text) = 0;
    [[nodiscard]] virtual std::unique_ptr<IConsoleKeys> BeginHiddenInput() = 0;
    // One line typed on the console, without its line end; none at the end of input. Blocks until then.
    [[nodiscard]] virtual std::optional<Core::Base::Text> ReadLine() = 0;
};

} // namespace Korvane::Pallox::Cli
