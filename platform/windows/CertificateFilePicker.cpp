#include "platform/windows/CertificateFilePicker.h"

#include "core/prompts/PromptUnavailableException.h"
#include "platform/win32/NativeMethods.h"
#include "platform/win32/WideText.h"

#include <array>
#include <cstdio>
#include <source_location>
#include <vector>

namespace Korvane::Pallox::Platform::Windows::CertificateFilePicker {
namespace {

using Core::Base::Text;

// Counted in UTF-16 units with the terminator included, as nMaxFile expects.
constexpr DWORD PathCapacity = 32768;

static_assert(sizeof(OPENFILENAMEW) == 152, "GetOpenFileNameW expects the 64-bit layout");

// One pair of NUL-terminated strings (display name, patterns) and the empty string that ends the list.
Text FilterFor(const Core::Prompts::PromptTexts& texts) {
    Text filter = texts.FileFilterName;
    // Pushed as a single character, since a NUL inside an appended literal would end that literal
    // early.
    filter.push_back(u'\0');
    filter += u"*.p12;*.pfx";
    filter.push_back(u'\0');
    filter.push_back(u'\0');
    return filter;
}

std::string FileDialogFailure(DWORD code) {
    std::array<char, 64> message{};
    // With eight hex digits the text is 37 characters long, so it fits the buffer with its
    // terminator.
    std::snprintf(message.data(), message.size(), "GetOpenFileNameW failed (0x%lX).", static_cast<unsigned long>(code));
    return message.data();
}

} // namespace

std::optional<Text> PickCertificateFile(const Core::Prompts::PromptTexts& texts) {
    const Text filter = FilterFor(texts);
    // Zero-filled, so the dialog starts without a file name.
    std::vector<wchar_t> path(PathCapacity, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.lpstrFilter = Win32::AsWide(filter);
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = PathCapacity;
    dialog.lpstrTitle = Win32::AsWide(texts.ChooseFileTitle);
    dialog.Flags =
        OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_DONTADDTORECENT;

    if (Win32::NativeMethods::GetOpenFileNameW(&dialog) != 0) {
        return Text(reinterpret_cast<const char16_t*>(path.data()));
    }
    // No extended error means the user cancelled or closed the dialog.
    const DWORD code = Win32::NativeMethods::CommDlgExtendedError();
    if (code == 0) {
        return std::nullopt;
    }
    const auto where = std::source_location::current();
    throw Core::Prompts::PromptUnavailableException(
        FileDialogFailure(code), {"GetOpenFileNameW", code, where.file_name(), where.line(), where.function_name()});
}

} // namespace Korvane::Pallox::Platform::Windows::CertificateFilePicker
