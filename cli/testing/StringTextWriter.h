#pragma once

#include "cli/ITextWriter.h"

namespace Korvane::Pallox::Cli::Testing {

// Keeps everything written, for comparison byte for byte.
class StringTextWriter final : public ITextWriter {
public:
    void Write(Core::Base::TextView text) override { written_ += text; }
    [[nodiscard]] const Core::Base::Text& Written() const noexcept { return written_; }

private:
    Core::Base::Text written_;
};

} // namespace Korvane::Pallox::Cli::Testing
