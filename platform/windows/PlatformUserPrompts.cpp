#include "platform/windows/PlatformUserPrompts.h"

#include "platform/windows/WindowsUserPrompts.h"

namespace Korvane::Pallox::Platform::Windows::PlatformUserPrompts {

std::unique_ptr<Core::Prompts::IUserPrompts> Create(std::uint64_t parentWindow) {
    return std::make_unique<WindowsUserPrompts>(parentWindow);
}

} // namespace Korvane::Pallox::Platform::Windows::PlatformUserPrompts
