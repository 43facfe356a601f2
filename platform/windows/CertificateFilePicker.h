#pragma once

#include "core/prompts/PromptTexts.h"

#include <optional>

namespace Korvane::Pallox::Platform::Windows::CertificateFilePicker {

// Blocks the calling thread until the user answers: the full path of an existing file, or none when the
// user cancelled. Throws PromptUnavailableException when the dialog fails.
[[nodiscard]] std::optional<Core::Base::Text> PickCertificateFile(const Core::Prompts::PromptTexts& texts);

} // namespace Korvane::Pallox::Platform::Windows::CertificateFilePicker
