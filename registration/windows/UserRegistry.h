#pragma once

#include "core/base/Text.h"

// Keys below HKEY_CURRENT_USER. Failures are Core::Base::IOException with the system's reason.
namespace Korvane::Pallox::Registration::UserRegistry {

// Creates the key (or opens it) and sets its default value to the text, as a string value.
void SetDefaultValue(Core::Base::TextView keyPath, Core::Base::TextView value);

// Deletes this key alone: its parents stay, a key with subkeys of its own is refused, a missing key is
// no error.
void DeleteKey(Core::Base::TextView keyPath);

} // namespace Korvane::Pallox::Registration::UserRegistry
