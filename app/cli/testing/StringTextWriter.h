#pragma once

#include "app/cli/ITextWriter.h"

namespace Korvane::Pallox::Cli::Testing {

// Keeps everything written, for comparison byte for byte.
class StringTextWriter final : public ITextWriter {
public:
    void Write(Core::Protocol::TextView text) override { written_ += text; }
    [[nodiscard]] const Core::Protocol::Text& Written() const noexcept { return written_; }

private:
    Core::Protocol::Text written_;
};

} // namespace Korvane::Pallox::Cli::Testing
