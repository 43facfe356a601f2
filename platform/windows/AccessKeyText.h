#pragma once

#include "core/base/Text.h"

// The text for a control that reads "&" as an access-key prefix, as buttons and command links do.
namespace Korvane::Pallox::Platform::Windows::AccessKeyText {

// The label's first character becomes its access key; every "&" of the label itself is doubled, so it
// shows as written ("a&b.pdf" stays "a&b.pdf", instead of "ab.pdf" with the b underlined).
[[nodiscard]] Core::Base::Text WithFirstCharacterAsKey(Core::Base::TextView label);

} // namespace Korvane::Pallox::Platform::Windows::AccessKeyText
