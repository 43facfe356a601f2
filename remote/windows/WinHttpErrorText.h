#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <string>

namespace Korvane::Pallox::Remote {

// The readable text of a WinHTTP or system error code followed by the code in parentheses, for
// instance "The operation timed out (12002)": a WinHTTP code's text comes from WinHTTP's own message table,
// and reads "erro do WinHTTP" where the platform has none.
[[nodiscard]] std::string WinHttpErrorText(DWORD code);

} // namespace Korvane::Pallox::Remote
