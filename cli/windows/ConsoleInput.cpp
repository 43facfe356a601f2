#include "cli/windows/ConsoleInput.h"

#include <array>

namespace Korvane::Pallox::Cli {

namespace {

// The key press a key event stands for; none for a release that types nothing.
std::optional<KeyPress> KeyPressOf(const KEY_EVENT_RECORD& key) noexcept {
    if (key.bKeyDown != FALSE) {
        return KeyPress{key.wVirtualKeyCode, key.uChar.UnicodeChar, key.wRepeatCount};
    }
    if (key.wVirtualKeyCode == VK_MENU && key.uChar.UnicodeChar != 0) {
        return KeyPress{key.wVirtualKeyCode, key.uChar.UnicodeChar, 1};
    }
    return std::nullopt;
}

} // namespace

UnechoedKeys::UnechoedKeys(HANDLE console) noexcept : console_(console) {
    if (GetConsoleMode(console_, &previousMode_) != FALSE) {
        const DWORD keysOnly = previousMode_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT);
        modeChanged_ = SetConsoleMode(console_, keysOnly) != FALSE;
    }
}

UnechoedKeys::~UnechoedKeys() {
    if (modeChanged_) {
        SetConsoleMode(console_, previousMode_);
    }
}

std::optional<KeyPress> UnechoedKeys::Next() const noexcept {
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (ReadConsoleInputW(console_, &record, 1, &read) == FALSE || read == 0) {
            return std::nullopt;
        }
        if (record.EventType != KEY_EVENT) {
            continue;
        }
        if (const auto press = KeyPressOf(record.Event.KeyEvent)) {
            return press;
        }
    }
}

std::optional<Core::Base::Text> ReadConsoleLine(HANDLE console) {
    Core::Base::Text line;
    std::array<wchar_t, 256> buffer{};
    for (;;) {
        DWORD read = 0;
        if (ReadConsoleW(console, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) == FALSE) {
            return std::nullopt;
        }
        if (read == 0) {
            return line.empty() ? std::nullopt : std::optional(line);
        }
        line.append(buffer.begin(), buffer.begin() + read);
        if (const auto end = line.find(u'\n'); end != Core::Base::Text::npos) {
            line.erase(end > 0 && line[end - 1] == u'\r' ? end - 1 : end);
            break;
        }
    }
    if (!line.empty() && line.front() == u'\x1A') {
        return std::nullopt;
    }
    return line;
}

} // namespace Korvane::Pallox::Cli
