#pragma once

#include "registration/RegistrationRecords.h"

namespace Korvane::Pallox::Registration {

// The JSON of the host manifests: one object, members in declared order, in the indented layout of the
// JSON room's writer (two blanks per level, lines joined by CR LF, no line end after the closing brace).
// Strings are escaped as in the protocol's answers, so the text is printable ASCII whatever the paths hold.
class RegistrationJsonContext {
public:
    [[nodiscard]] static Text Write(const ChromiumHostManifest& manifest);
    [[nodiscard]] static Text Write(const FirefoxHostManifest& manifest);
};

} // namespace Korvane::Pallox::Registration
