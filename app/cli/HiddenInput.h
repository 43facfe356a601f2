#pragma once

#include "app/cli/IConsole.h"
#include "core/protocol/SecretText.h"

#include <array>
#include <cstddef>

namespace Korvane::Pallox::Cli {

// The characters of a password as they are typed: kept in a fixed buffer (it never reallocates, so no
// stray copy is left behind) and wiped when handed over and when destroyed. Characters beyond the
// capacity are dropped.
class HiddenInput {
public:
    static constexpr std::size_t Capacity = 1024;
    static constexpr std::uint16_t EnterKey = 13;
    static constexpr std::uint16_t BackspaceKey = 8;

    HiddenInput() = default;
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    HiddenInput(HiddenInput&&) = delete;
    HiddenInput& operator=(HiddenInput&&) = delete;
    ~HiddenInput() { Wipe(); }

    // False once the key ended the input (Enter). Backspace removes the last character; a key whose
    // character is a control character, or that has none, is ignored.
    [[nodiscard]] bool Apply(const ConsoleKey& key) noexcept;

    // The collected characters; the buffer is wiped and empty afterwards.
    [[nodiscard]] Core::Protocol::SecretText Take();

    [[nodiscard]] std::size_t Size() const noexcept { return size_; }

private:
    void RemoveLast() noexcept;
    void Wipe() noexcept;

    std::array<char16_t, Capacity> buffer_{};
    std::size_t size_ = 0;
};

} // namespace Korvane::Pallox::Cli
