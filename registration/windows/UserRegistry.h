#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Registration {

// Keys below HKEY_CURRENT_USER. Failures are Core::Base::IOException with the system's reason.
namespace UserRegistry {

// Creates the key (or opens it) and sets its default value to the text, as a string value.
void SetDefaultValue(Core::Base::TextView keyPath, Core::Base::TextView value);

// Deletes this key alone: its parents stay, a key with subkeys of its own is refused, a missing key is
// no error.
void DeleteKey(Core::Base::TextView keyPath);

} // namespace UserRegistry

} // namespace Korvane::Pallox::Registration
