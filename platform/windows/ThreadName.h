#pragma once

namespace Korvane::Pallox::Platform::Windows {

// Names the calling thread for debuggers. SetThreadDescription is looked up at run time, since older
// systems and the MinGW headers lack it; without it the thread stays unnamed.
void NameCurrentThread(const wchar_t* name) noexcept;

} // namespace Korvane::Pallox::Platform::Windows
