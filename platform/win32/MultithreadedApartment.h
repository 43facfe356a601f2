#pragma once

namespace Korvane::Pallox::Platform::Win32 {

// Keeps the process's multithreaded apartment for the rest of its life, so that every thread that has not
// entered an apartment of its own finds that one for its COM calls; threads that entered their own (the
// dialog threads' single-threaded apartments) keep theirs. Called as the first command that needs COM
// begins, on any thread; later calls do nothing. Throws NativeLoadException when ole32 cannot be loaded
// (the next call tries again) and the project's COM error when the apartment cannot be made.
void JoinMultithreadedApartment();

} // namespace Korvane::Pallox::Platform::Win32
