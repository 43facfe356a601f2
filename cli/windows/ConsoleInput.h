#pragma once

#include "core/base/Text.h"

#include <windows.h>

#include <optional>

namespace Korvane::Pallox::Cli {

// A key event that types, as ReadConsoleInputW reports it: a key going down, or the release of the Alt key
// that carries a character (the code typed with Alt on the numeric keypad, or what some input methods
// deliver that way).
struct KeyPress {
    WORD VirtualKey = 0;
    // U+0000 for keys without a character.
    wchar_t Character = 0;
    WORD RepeatCount = 1;
};

// Switches a console input handle to single keys without echo while it lives, and back to the mode it
// found afterwards.
class UnechoedKeys {
public:
    explicit UnechoedKeys(HANDLE console) noexcept;
    UnechoedKeys(const UnechoedKeys&) = delete;
    UnechoedKeys& operator=(const UnechoedKeys&) = delete;
    UnechoedKeys(UnechoedKeys&&) = delete;
    UnechoedKeys& operator=(UnechoedKeys&&) = delete;
    ~UnechoedKeys();

    // Blocks until a key press; other console events are skipped. None when the input cannot be read.
    [[nodiscard]] std::optional<KeyPress> Next() const noexcept;

private:
    HANDLE console_;
    DWORD previousMode_ = 0;
    bool modeChanged_ = false;
};

// One line typed on a console in its line mode (with echo), without the line end; blocks until Enter.
// None at the end of input (nothing read, or Ctrl+Z at the start of the line) and when reading fails.
[[nodiscard]] std::optional<Core::Base::Text> ReadConsoleLine(HANDLE console);

} // namespace Korvane::Pallox::Cli
