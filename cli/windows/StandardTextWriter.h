#pragma once

#include "cli/ITextWriter.h"

#include <windows.h>

namespace Korvane::Pallox::Cli {

// Standard output or standard error of the process as the command line writes to it: a console gets the
// text as shown, a redirected stream UTF-8 bytes.
class StandardTextWriter final : public ITextWriter {
public:
    // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE, as the process has it now.
    explicit StandardTextWriter(DWORD which) noexcept;

    void Write(Core::Base::TextView text) override;

private:
    HANDLE handle_;
};

} // namespace Korvane::Pallox::Cli
