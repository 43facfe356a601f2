#pragma once

namespace Korvane::Pallox::Platform::Windows::Console {

// Flushes the C runtime's streams, then ends the process at once with this exit code: no static
// destructor runs and no other thread (a reader blocked on standard input, an open dialog) is waited for.
[[noreturn]] void EndProcessNow(unsigned exitCode) noexcept;

} // namespace Korvane::Pallox::Platform::Windows::Console
