/*
 * Turns key presses into password characters in a fixed buffer. The caller feeds keys to Apply
 * until it returns false and then calls Take, which empties the buffer for further use.
 */
#include "app/cli/HiddenInput.h"

#include <span>

namespace Korvane::Pallox::Cli {

namespace {

// Covers U+0000 as well, which is how arrows and function keys drop out.
bool IsControlCharacter(char16_t character) noexcept {
    return character <= 0x1FU || (character >= 0x7FU && character <= 0x9FU);
}

bool IsLowSurrogate(char16_t unit) noexcept {
    return unit >= 0xDC00U && unit <= 0xDFFFU;
}

bool IsHighSurrogate(char16_t unit) noexcept {
    return unit >= 0xD800U && unit <= 0xDBFFU;
}

} // namespace

bool HiddenInput::Apply(const ConsoleKey& key) noexcept {
    if (key.VirtualKey == EnterKey) {
        return false;
    }
    // A held key counts once per repeat, for Backspace too; a repeat count of 0 changes nothing.
    for (std::uint16_t repeat = 0; repeat < key.RepeatCount; ++repeat) {
        if (key.VirtualKey == BackspaceKey) {
            RemoveLast();
        } else if (!IsControlCharacter(key.Character) && size_ < Capacity) {
            buffer_[size_++] = key.Character;
        }
    }
    return true;
}

// One character, which may be a surrogate pair.
void HiddenInput::RemoveLast() noexcept {
    if (size_ == 0) {
        return;
    }
    // The low half was typed last: after D83D DE00 both units go, while a lone half goes by
    // itself.
    const bool pair = size_ >= 2 && IsLowSurrogate(buffer_[size_ - 1]) && IsHighSurrogate(buffer_[size_ - 2]);
    const std::size_t count = pair ? 2 : 1;
    for (std::size_t removed = 0; removed < count; ++removed) {
        buffer_[--size_] = 0;
    }
}

Core::Protocol::SecretText HiddenInput::Take() {
    Core::Protocol::SecretText secret(std::span<const char16_t>(buffer_.data(), size_));
    Wipe();
    return secret;
}

void HiddenInput::Wipe() noexcept {
    // Volatile keeps the compiler from dropping writes to memory that is not read again.
    volatile char16_t* units = buffer_.data();
    for (std::size_t index = 0; index < Capacity; ++index) {
        units[index] = 0;
    }
    size_ = 0;
}

} // namespace Korvane::Pallox::Cli
