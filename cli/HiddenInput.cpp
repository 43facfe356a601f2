/*
 * Turns key presses into the UTF-16 units of a password. Apply is called key by key until it
 * returns false, then Take hands over the first size_ units and empties the buffer.
 */
#include "cli/HiddenInput.h"

#include <algorithm>
#include <span>
#include <utility>

namespace Korvane::Pallox::Cli {

namespace {

// U+0000 falls in the first range, which is how arrows and function keys are ignored.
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

bool HiddenInput::Apply(const ConsoleKey& key) {
    // Tested before the repeats, so Enter ends the input whatever its RepeatCount.
    if (key.VirtualKey == EnterKey) {
        return false;
    }
    for (std::uint16_t repeat = 0; repeat < key.RepeatCount; ++repeat) {
        if (key.VirtualKey == BackspaceKey) {
            RemoveLast();
        } else if (!IsControlCharacter(key.Character)) {
            Append(key.Character);
        }
    }
    return true;
}

void HiddenInput::Append(char16_t character) {
    if (size_ == buffer_.Size()) {
        Core::Certificates::WipedBuffer<char16_t> larger(buffer_.Size() * 2);
        std::ranges::copy(buffer_.Span().first(size_), larger.Span().begin());
        // The assignment wipes the smaller buffer before it lets it go.
        buffer_ = std::move(larger);
    }
    buffer_.Span()[size_++] = character;
}

// One character, which may be a surrogate pair.
void HiddenInput::RemoveLast() noexcept {
    if (size_ == 0) {
        return;
    }
    const std::span<char16_t> units = buffer_.Span();
    // Both halves must be there in order; an unpaired surrogate is removed as one unit.
    const bool pair = size_ >= 2 && IsLowSurrogate(units[size_ - 1]) && IsHighSurrogate(units[size_ - 2]);
    const std::size_t count = pair ? 2 : 1;
    for (std::size_t removed = 0; removed < count; ++removed) {
        // Zeroed at once, so a deleted character does not linger in the buffer.
        units[--size_] = 0;
    }
}

Core::Base::SecretText HiddenInput::Take() {
    // The secret must be built before the wipe, which clears the units it reads.
    Core::Base::SecretText secret(buffer_.Span().first(size_));
    buffer_.Wipe();
    size_ = 0;
    return secret;
}

} // namespace Korvane::Pallox::Cli
