#pragma once

// What the prompt tests share: the prompts under test, the dialog driver that answers them, and the ways
// they are told apart on screen.
#include "core/prompts/PromptTexts.h"
#include "platform/windows/WindowsUserPrompts.h"
#include "platform/windows/testing/DialogDriver.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows::Testing {

using Core::Prompts::PromptTexts;
using Core::Prompts::SignConfirmationRequest;

// The prompts' windows carry the product name before their own title.
[[nodiscard]] inline std::wstring ProductTitled(const std::u16string& title) {
    return L"Korvane Varirovarove \u2014 " + Wide(title);
}

// A comctl32 without the task dialog: the confirmation falls back to the message box.
[[nodiscard]] inline bool NoTaskDialog() {
    return false;
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
