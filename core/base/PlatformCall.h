#pragma once

#include <cstdint>
#include <string>

namespace Korvane::Pallox::Core::Base {

// The platform call behind a failure, kept for diagnosis: the call's name, the code it reported (an
// HRESULT, an NTSTATUS or a Win32 error, as the call gives it) and the place in the source that made it
// (taken from a std::source_location, whose strings live as long as the program).
struct PlatformCall {
    std::string Name;
    std::uint32_t Code = 0;
    const char* File = "";
    std::uint32_t Line = 0;
    const char* Function = "";
};

} // namespace Korvane::Pallox::Core::Base
