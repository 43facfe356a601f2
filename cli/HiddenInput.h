#pragma once

#include "cli/IConsole.h"
#include "core/base/SecretText.h"
#include "core/certificates/WipedBuffer.h"

#include <cstddef>
#include <cstdint>

namespace Korvane::Pallox::Cli {

// The characters of a password as they are typed, every one of them: kept in a buffer that is wiped when
// handed over and when destroyed, and that grows by moving into a larger one and wiping what it leaves,
// so no stray copy is left behind.
class HiddenInput {
public:
    static constexpr std::uint16_t EnterKey = 13;
    static constexpr std::uint16_t BackspaceKey = 8;

    HiddenInput() = default;
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    HiddenInput(HiddenInput&&) = delete;
    HiddenInput& operator=(HiddenInput&&) = delete;
    ~HiddenInput() = default;

    // False once the key ended the input (Enter). Backspace removes the last character; a key whose
    // character is a control character, or that has none, is ignored.
    [[nodiscard]] bool Apply(const ConsoleKey& key);

    // The collected characters; the buffer is wiped and empty afterwards.
    [[nodiscard]] Core::Base::SecretText Take();

    [[nodiscard]] std::size_t Size() const noexcept { return size_; }

private:
    static constexpr std::size_t InitialCapacity = 64;

    void Append(char16_t character);
    void RemoveLast() noexcept;

    Core::Certificates::WipedBuffer<char16_t> buffer_{InitialCapacity};
    std::size_t size_ = 0;
};

} // namespace Korvane::Pallox::Cli
