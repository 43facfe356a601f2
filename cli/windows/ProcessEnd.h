#pragma once

namespace Korvane::Pallox::Cli {

// Flushes the C runtime's output streams, then ends the process at once with this exit code: no static
// destructor and no DLL's detach code runs, and no other thread (a reader blocked on standard input, an
// open dialog, a signing thread) is waited for.
[[noreturn]] void EndProcessNow(unsigned exitCode) noexcept;

} // namespace Korvane::Pallox::Cli
