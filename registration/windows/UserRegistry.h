#pragma once

#include "core/protocol/Text.h"

namespace Korvane::Pallox::Registration::Windows {

// Keys below HKEY_CURRENT_USER. Failures are Core::Protocol::IOException with the system's reason.
class UserRegistry {
public:
    // Creates the key (or opens it) and sets its default value to the text, as a string value.
    static void SetDefaultValue(Core::Protocol::TextView keyPath, Core::Protocol::TextView value);

    // Deletes this key alone: its parents stay, a key with subkeys of its own is refused, a missing key is
    // no error.
    static void DeleteKey(Core::Protocol::TextView keyPath);
};

} // namespace Korvane::Pallox::Registration::Windows
