#pragma once

#include <cstdint>

namespace Korvane::Pallox::Core::Certificates {

// The window that a key provider's own prompts (a PIN, "insert your card") are to belong to while the key
// opens and signs: the platform's window handle as a number, 0 for none, so that such a prompt has an
// owner and does not come up behind the browser.
struct KeyPromptWindow {
    std::uintptr_t Handle = 0;

    bool operator==(const KeyPromptWindow&) const = default;
};

inline constexpr KeyPromptWindow NoPromptWindow{};

} // namespace Korvane::Pallox::Core::Certificates
