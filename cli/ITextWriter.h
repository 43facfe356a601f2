#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Cli {

// Where a command writes its text: standard output or standard error. A console shows the text as
// written; a redirected stream receives it as UTF-8. Lines end with CR LF either way.
class ITextWriter {
public:
    static constexpr Core::Base::TextView LineEnd = u"\r\n";

    ITextWriter() = default;
    ITextWriter(const ITextWriter&) = delete;
    ITextWriter& operator=(const ITextWriter&) = delete;
    ITextWriter(ITextWriter&&) = delete;
    ITextWriter& operator=(ITextWriter&&) = delete;
    virtual ~ITextWriter() = default;

    // Written before it returns; a failure is an IOException.
    virtual void Write(Core::Base::TextView text) = 0;

    void WriteLine(Core::Base::TextView text) {
        Write(text);
        Write(LineEnd);
    }
};

} // namespace Korvane::Pallox::Cli
