#include "core/prompts/NoSigningActivity.h"
#include "core/signing/RsaPrivateKey.h"
#include "platform/windows/DialogTestWindows.h"
#include "platform/windows/SigningActivityWindow.h"

#include <bcrypt.h>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Prompts::NoSigningActivity;
using Core::Prompts::SigningActivityRequest;
using namespace Testing;

constexpr wchar_t PortugueseTitle[] = L"Korvane Varirovarove \u2014 A assinar";
constexpr wchar_t UnavailableLine[] =
    L"korvane-pallox: janela \u00abA assinar\u2026\u00bb indispon\u00edvel \u2014 a assinatura segue sem ela.\n";

const SigningActivityRequest Request{u"https://sign.korvane.example", 2, u"pt"};

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();
    return out;
}

// Waits for the thread that owns window to end; it must be opened while the window still exists.
class WindowThread {
public:
    explicit WindowThread(HWND window)
        : handle_(OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(window, nullptr))) {}
    [[nodiscard]] bool Ends() const { return WaitForSingleObject(handle_.get(), 30000) == WAIT_OBJECT_0; }

private:
    OwnedHandle handle_;
};

// An ephemeral RSA key of the software key storage provider, as a smart card's key would be a CNG key.
class ImportedCngKey {
public:
    ImportedCngKey() {
        BCRYPT_ALG_HANDLE algorithm = nullptr;
        BCRYPT_KEY_HANDLE pair = nullptr;
        EXPECT_EQ(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_RSA_ALGORITHM, nullptr, 0), 0);
        EXPECT_EQ(BCryptGenerateKeyPair(algorithm, &pair, 2048, 0), 0);
        EXPECT_EQ(BCryptFinalizeKeyPair(pair, 0), 0);
        ULONG size = 0;
        EXPECT_EQ(BCryptExportKey(pair, nullptr, BCRYPT_RSAPRIVATE_BLOB, nullptr, 0, &size, 0), 0);
        std::vector<UCHAR> blob(size);
        EXPECT_EQ(BCryptExportKey(pair, nullptr, BCRYPT_RSAPRIVATE_BLOB, blob.data(), size, &size, 0), 0);
        BCryptDestroyKey(pair);
        BCryptCloseAlgorithmProvider(algorithm, 0);
        EXPECT_EQ(NCryptOpenStorageProvider(&provider_, MS_KEY_STORAGE_PROVIDER, 0), 0);
        EXPECT_EQ(NCryptImportKey(provider_, 0, BCRYPT_RSAPRIVATE_BLOB, nullptr, &key_, blob.data(), size, 0), 0);
    }
    ImportedCngKey(const ImportedCngKey&) = delete;
    ImportedCngKey& operator=(const ImportedCngKey&) = delete;
    ~ImportedCngKey() {
        NCryptFreeObject(key_);
        NCryptFreeObject(provider_);
    }

    [[nodiscard]] NCRYPT_KEY_HANDLE Handle() const { return key_; }

    [[nodiscard]] std::vector<std::uint8_t> Property(const wchar_t* name) const {
        DWORD size = 0;
        if (NCryptGetProperty(key_, name, nullptr, 0, &size, 0) != 0) {
            return {};
        }
        std::vector<std::uint8_t> value(size);
        NCryptGetProperty(key_, name, value.data(), size, &size, 0);
        return value;
    }

private:
    NCRYPT_PROV_HANDLE provider_ = 0;
    NCRYPT_KEY_HANDLE key_ = 0;
};

TEST(SigningWindow, StaysUpUntilDisposedThenItsThreadEnds) {
    const struct {
        const char16_t* Language;
        const wchar_t* Title;
    } cases[] = {{u"pt", PortugueseTitle}, {u"EN", L"Korvane Varirovarove \u2014 Signing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.Language)));
        const auto activity = SigningActivityWindow::Show({u"https://sign.korvane.example", 1, c.Language}, nullptr);
        ASSERT_NE(activity, NoSigningActivity::Instance());
        const HWND window = WaitForDialog(c.Title);
        ASSERT_NE(window, nullptr);
        const WindowThread thread(window);
        EXPECT_TRUE(GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

        PostMessageW(window, WM_CLOSE, 0, 0);
        PressKey(window, VK_ESCAPE);
        PressKey(window, VK_RETURN);
        ASSERT_TRUE(FlushPostedMessages(window));
        EXPECT_TRUE(IsWindowVisible(window));

        activity->Dispose();
        EXPECT_TRUE(thread.Ends());
        EXPECT_FALSE(IsWindow(window));
        activity->Dispose();
    }
}

TEST(SigningWindow, FallsBackAtOnceWhenTheWindowCannotBeCreated) {
    testing::internal::CaptureStderr();
    const SigningWindowStart start{std::chrono::minutes(10), [](const auto&, HWND) {
                                       return nullptr;
                                   }};
    const auto activity = SigningActivityWindow::Show(Request, nullptr, start);
    EXPECT_EQ(activity, NoSigningActivity::Instance());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Utf8(UnavailableLine));
}

TEST(SigningWindow, ALateWindowClosesItselfAndItsThreadEnds) {
    std::promise<void> callerGaveUp;
    std::promise<HANDLE> windowThread;
    std::promise<HWND> lateWindow;
    const SigningWindowStart start{std::chrono::milliseconds(0), [&](const auto& texts, HWND owner) {
                                       callerGaveUp.get_future().wait();
                                       HANDLE self = nullptr;
                                       DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                                                       &self, SYNCHRONIZE, FALSE, 0);
                                       windowThread.set_value(self);
                                       auto host = HelperDialogHost::CreateModeless(texts, owner);
                                       lateWindow.set_value(host->Hwnd());
                                       return host;
                                   }};
    testing::internal::CaptureStderr();
    const auto activity = SigningActivityWindow::Show(Request, nullptr, start);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Utf8(UnavailableLine));
    EXPECT_EQ(activity, NoSigningActivity::Instance());

    callerGaveUp.set_value();
    const OwnedHandle thread(windowThread.get_future().get());
    const HWND window = lateWindow.get_future().get();
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_FALSE(IsWindow(window));
}

TEST(SigningWindow, AttachKeyGivesACngKeyTheWindowAndTheUseContext) {
    const ImportedCngKey key;
    const auto activity = SigningActivityWindow::Show(Request, nullptr);
    const HWND window = WaitForDialog(PortugueseTitle);
    ASSERT_NE(window, nullptr);

    Core::Signing::RsaPrivateKey signingKey(Core::Signing::CngRsaKey(key.Handle(), false));
    activity->AttachKey(signingKey);

    const auto handle = reinterpret_cast<std::uint64_t>(window);
    std::vector<std::uint8_t> expectedHandle(8);
    for (std::size_t i = 0; i < 8; ++i) {
        expectedHandle[i] = static_cast<std::uint8_t>(handle >> (8 * i));
    }
    EXPECT_EQ(key.Property(NCRYPT_WINDOW_HANDLE_PROPERTY), expectedHandle);
    const std::u16string context = u"Korvane Varirovarove \u2014 assinatura pedida por https://sign.korvane.example";
    const std::vector<std::uint8_t> useContext = key.Property(NCRYPT_USE_CONTEXT_PROPERTY);
    ASSERT_EQ(useContext.size(), 2 * context.size() + 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(useContext.data()), context.size() + 1),
              context + u'\0');
    activity->Dispose();
}

TEST(SigningWindow, AttachKeyOnlyLogsForAKeyThatCngDoesNotHold) {
    const auto activity = SigningActivityWindow::Show(Request, nullptr);
    const HWND window = WaitForDialog(PortugueseTitle);
    ASSERT_NE(window, nullptr);
    // The window's own line about how it came up is written before the capture starts.
    ASSERT_TRUE(FlushPostedMessages(window));
    testing::internal::CaptureStderr();
    std::dynamic_pointer_cast<SigningActivityWindow>(activity)->AttachKeyHandle(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Utf8(L"korvane-pallox: chave sem CNG \u2014 o di\u00e1logo de PIN, se houver, n\u00e3o fica ligado "
                   L"\u00e0 janela.\n"));
    activity->Dispose();
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
