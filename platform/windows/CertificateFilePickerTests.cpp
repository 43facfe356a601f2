#include "platform/windows/testing/PromptTestSupport.h"

#include <fstream>

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

// Ids of the Explorer-style open dialog: the file-type combo box and the file-name box.
constexpr int FileTypeCombo = 1136;
constexpr int FileNameBox = 1148;

// Creates the file on disk because the dialog refuses a name that does not exist. The content does
// not matter, since the picker answers with the path alone. The process id keeps the files of
// parallel test runs apart.
std::wstring TemporaryCertificateFile() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    // GetTempPathW returns the length without the terminator, and the path ends in a backslash, so
    // the file name can be appended directly.
    folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
    std::wstring path = folder + L"korvane-picker-" + std::to_wstring(GetCurrentProcessId()) + L".p12";
    std::ofstream(path.c_str(), std::ios::binary) << "not really PKCS#12";
    return path;
}

std::wstring ComboItem(HWND combo, int index) {
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes, so the buffer has one
    // unit more and is trimmed afterwards.
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    return item;
}

TEST(CertificateFilePickerTest, OffersOnlyTheCertificateFilterAndAnswersTheChosenFilesFullPath) {
    const std::wstring path = TemporaryCertificateFile();
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ChooseCertificateFileAsync(std::nullopt, std::stop_token{});
    HWND dialog = WaitForWindow(Wide(PromptTexts::Portuguese().ChooseFileTitle));
    ASSERT_NE(dialog, nullptr);

    HWND filter = GetDlgItem(dialog, FileTypeCombo);
    EXPECT_EQ(SendMessageW(filter, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(ComboItem(filter, 0), Wide(PromptTexts::Portuguese().FileFilterName));
    SetDlgItemTextW(dialog, FileNameBox, path.c_str());
    // Posted, so the test moves on to its timed wait and is not held while the click is handled.
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);

    ASSERT_TRUE(WaitForCompletion(answer));
    const auto chosen = answer.Get();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(Wide(*chosen), path);
    DeleteFileW(path.c_str());
}

TEST(CertificateFilePickerTest, CancelAnswersNone) {
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ChooseCertificateFileAsync(u"EN", std::stop_token{});
    HWND dialog = WaitForWindow(Wide(PromptTexts::English().ChooseFileTitle));
    ASSERT_NE(dialog, nullptr);

    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForCompletion(answer));
    EXPECT_FALSE(answer.Get().has_value());
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows::Testing
