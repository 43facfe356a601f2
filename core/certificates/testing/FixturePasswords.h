#pragma once

#include "core/base/SecretText.h"
#include "tests/support/FixtureFiles.h"

#include <string_view>

namespace Korvane::Pallox::Core::Certificates::Testing {

// The passwords a PKCS#12 test hands the loader: the fixtures' own, another one, the empty one and none.
enum class Password { Right, Wrong, Empty, Absent };

inline const Base::SecretText* PasswordFor(Password kind) {
    static const Base::SecretText right{std::u16string_view(Tests::FixturePassword)};
    static const Base::SecretText wrong{std::u16string_view(u"Korvane-Test-2")};
    static const Base::SecretText empty;
    switch (kind) {
    case Password::Right:
        return &right;
    case Password::Wrong:
        return &wrong;
    case Password::Empty:
        return &empty;
    case Password::Absent:
        break;
    }
    return nullptr;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
