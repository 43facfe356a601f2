// Any UTF-16 text: Sanitize keeps its length, replaces exactly the unsafe units by U+FFFD and copies the
// others, leaving nothing unsafe; the text holds an unsafe unit exactly when Sanitize changes it. The
// reference for "unsafe" is the fuzz support's own table of ranges (UnitSets.h).
#include "core/base/Text.h"
#include "core/base/TextSafety.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzText.h"
#include "tests/fuzz/support/UnitSets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvane::Pallox::Core::Base::TextSafety;
    namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
    FuzzedDataProvider input(data, size);
    const Korvane::Pallox::Core::Base::Text text = Fuzz::ConsumeText(input, 4096);

    const auto sanitized = TextSafety::Sanitize(text);
    Fuzz::Check(sanitized.size() == text.size(), "Sanitize keeps the length");
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t expected = Fuzz::IsListedUnsafe(text[index]) ? u'\uFFFD' : text[index];
        Fuzz::Check(sanitized[index] == expected, "Sanitize replaces exactly the unsafe units");
    }
    Fuzz::Check(!TextSafety::ContainsUnsafeChar(sanitized), "Sanitize leaves no unsafe unit");
    Fuzz::Check(TextSafety::ContainsUnsafeChar(text) == std::ranges::any_of(text, Fuzz::IsListedUnsafe),
                "a text holds an unsafe unit exactly when the table lists one of its units");
    return 0;
}
