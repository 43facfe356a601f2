#pragma once

#include "core/prompts/IUserPrompts.h"

#include <cstdint>
#include <memory>

namespace Korvane::Pallox::Platform::Windows::PlatformUserPrompts {

// The prompts that host mode hands to the command processor: the native Windows dialogs. parentWindow is
// the browser's top-level window (0 when it gave none), used only to centre dialogs.
[[nodiscard]] std::unique_ptr<Core::Prompts::IUserPrompts> Create(std::uint64_t parentWindow);

} // namespace Korvane::Pallox::Platform::Windows::PlatformUserPrompts
