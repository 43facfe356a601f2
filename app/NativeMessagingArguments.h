#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane::Pallox::App {

// What a browser passes on the command line when it starts the host.
struct NativeMessagingArguments {
    // The browser window's handle from "--parent-window="; 0 when absent. Only centres the dialogs.
    std::int64_t ParentWindow = 0;
    // The values of "--allow-origin", in order. Read, but never admitted by the host's origin policy.
    std::vector<Core::Base::Text> ExtraOrigins;
    // The calling extension ("chrome-extension://…" or "moz-extension://…"); nothing reads it.
    std::optional<Core::Base::Text> CallerOrigin;

    bool operator==(const NativeMessagingArguments&) const = default;

    // Ordinal, case-sensitive; an argument that matches no rule, or a malformed handle, is ignored.
    [[nodiscard]] static NativeMessagingArguments Parse(const std::vector<Core::Base::Text>& args);
};

} // namespace Korvane::Pallox::App
