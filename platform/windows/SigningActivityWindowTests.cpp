/*
 * Runs the signing window against real windows, real key providers and captured standard error.
 * Each test gets an activity from SigningActivityWindow::Show; where a window is expected it is
 * found by its caption, and keys are then attached or the activity is disposed. The window lives
 * on a thread of its own, so a test that judges its state or captures its output first flushes its
 * posted messages. Log lines are compared whole, final line feed included, so an extra line fails
 * a test as surely as a missing one.
 */
#include "core/prompts/NoSigningActivity.h"
#include "platform/windows/SigningActivityWindow.h"
#include "platform/windows/crypto/CngRsaKey.h"
#include "platform/windows/crypto/CryptoApiRsaKey.h"
#include "platform/windows/testing/DialogTestWindows.h"
#include "platform/windows/testing/SigningTestKeys.h"

#include <cstdio>
#include <cstring>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Prompts::NoSigningActivity;
using Core::Prompts::SigningActivityRequest;
using namespace Testing;

// The caption a request in pt gives the window; WaitForDialog finds the window by it, so it must
// match to the character.
constexpr wchar_t PortugueseTitle[] = L"Korvane Varirovarove \u2014 A assinar";
constexpr wchar_t UnavailableLine[] =
    L"korvane-pallox: janela \u00abA assinar\u2026\u00bb indispon\u00edvel \u2014 a assinatura segue sem ela.\n";

// Its address comes back in the use context expected of the CNG key, and its language selects
// PortugueseTitle.
const SigningActivityRequest Request{u"https://sign.korvane.example", 2, u"pt"};

// Converts in two calls, one to measure and one to fill. The length of -1 makes both count the
// closing NUL, which pop_back then removes: a lone U+2014 measures 4 bytes and comes back as 3.
// Without that the result would never equal captured output.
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
    // SYNCHRONIZE is the one right a wait needs. The open handle keeps the thread object alive
    // after the thread has ended, so Ends can be asked late; the thread id alone could by then
    // belong to another thread.
    explicit WindowThread(HWND window)
        : handle_(OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(window, nullptr))) {}
    // The wait is bounded, so a message loop that never quits fails the test after 30 seconds
    // instead of hanging the run.
    [[nodiscard]] bool Ends() const { return WaitForSingleObject(handle_.get(), 30000) == WAIT_OBJECT_0; }

private:
    Win32::UniqueKernelHandle handle_;
};

// A property of a CNG key as the provider keeps it; empty when it has none.
std::vector<std::uint8_t> KeyProperty(NCRYPT_KEY_HANDLE key, const wchar_t* name) {
    // A null buffer asks for the size alone. The second call writes the number of bytes it really
    // delivered back into size, and the vector is cut to that, so a comparison never sees unused
    // tail bytes.
    DWORD size = 0;
    if (NCryptGetProperty(key, name, nullptr, 0, &size, 0) != 0) {
        return {};
    }
    std::vector<std::uint8_t> value(size);
    if (NCryptGetProperty(key, name, value.data(), size, &size, 0) != 0) {
        return {};
    }
    value.resize(size);
    return value;
}

// A key that neither a CNG nor a CryptoAPI provider holds.
class UnknownKindKey final : public Core::Certificates::IPrivateKey {
public:
    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> /*hash*/) const override {
        return {};
    }
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> /*hash*/,
                                  std::span<const std::uint8_t> /*signature*/) const override {
        return false;
    }
};

// Runs once for each language; the upper-case EN shows that the language is matched without regard
// to case. The close command must be greyed, and closing, Escape and Enter must leave the window
// up. The second Dispose at the end checks that repeating it does no harm.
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
        // The messages above are handled on the window's thread, so visibility means something
        // only once that thread has worked through them.
        ASSERT_TRUE(FlushPostedMessages(window));
        EXPECT_TRUE(IsWindowVisible(window));

        activity->Dispose();
        // Waiting for the thread comes first: a thread's windows are gone when it has ended, so
        // the IsWindow check cannot race with the closing.
        EXPECT_TRUE(thread.Ends());
        EXPECT_FALSE(IsWindow(window));
        activity->Dispose();
    }
}

TEST(SigningWindow, FallsBackAtOnceWhenTheWindowCannotBeCreated) {
    testing::internal::CaptureStderr();
    // The limit of ten minutes is what proves "at once": if Show sat out its wait instead of
    // reacting to the null window, the test would stall here.
    const SigningWindowStart start{std::chrono::minutes(10), [](const auto&, HWND) {
                                       return nullptr;
                                   }};
    const auto activity = SigningActivityWindow::Show(Request, nullptr, start);
    EXPECT_EQ(activity, NoSigningActivity::Instance());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Utf8(UnavailableLine));
}

// Forces the order that is otherwise a matter of luck: with a wait of 0 ms Show gives up while the
// factory is still blocked on callerGaveUp, and only then is the window created. The window must
// close and its thread end with nobody holding an activity for it.
TEST(SigningWindow, ALateWindowClosesItselfAndItsThreadEnds) {
    std::promise<void> callerGaveUp;
    std::promise<HANDLE> windowThread;
    std::promise<HWND> lateWindow;
    // The promises are captured by reference and used on the window's thread after Show has
    // returned, so they have to outlive that use; the futures read below wait for it.
    const SigningWindowStart start{std::chrono::milliseconds(0), [&](const auto& texts, HWND owner) {
                                       callerGaveUp.get_future().wait();
                                       HANDLE self = nullptr;
                                       // GetCurrentThread yields a pseudo handle that means
                                       // whichever thread uses it. Duplicating it makes a real
                                       // handle that the test's thread can wait on.
                                       DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                                                       &self, SYNCHRONIZE, FALSE, 0);
                                       windowThread.set_value(self);
                                       auto host = HelperDialogHost::CreateModeless(texts, owner);
                                       lateWindow.set_value(host->Hwnd());
                                       return host;
                                   }};
    testing::internal::CaptureStderr();
    const auto activity = SigningActivityWindow::Show(Request, nullptr, start);
    // Read before the factory is released, so the line can only come from Show giving up, not from
    // the late window.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Utf8(UnavailableLine));
    EXPECT_EQ(activity, NoSigningActivity::Instance());

    callerGaveUp.set_value();
    const Win32::UniqueKernelHandle thread(windowThread.get_future().get());
    const HWND window = lateWindow.get_future().get();
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_FALSE(IsWindow(window));
}

TEST(SigningWindow, AttachKeyGivesACngKeyTheWindowAndTheUseContext) {
    const std::unique_ptr<CngRsaKey> key = ImportEphemeralCngKey();
    const auto activity = SigningActivityWindow::Show(Request, nullptr);
    const HWND window = WaitForDialog(PortugueseTitle);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(activity->PromptWindow().Handle, reinterpret_cast<std::uintptr_t>(window));
    activity->AttachKey(*key);

    // Builds the expected bytes by hand, lowest first, instead of calling the production helper: a
    // handle of 0x00051A2C would give 2C 1A 05 and five zeros.
    const auto handle = reinterpret_cast<std::uint64_t>(window);
    std::vector<std::uint8_t> expectedHandle(8);
    for (std::size_t i = 0; i < 8; ++i) {
        expectedHandle[i] = static_cast<std::uint8_t>(handle >> (8 * i));
    }
    EXPECT_EQ(KeyProperty(key->Handle(), NCRYPT_WINDOW_HANDLE_PROPERTY), expectedHandle);
    const std::u16string context = u"Korvane Varirovarove \u2014 assinatura pedida por https://sign.korvane.example";
    const std::vector<std::uint8_t> useContext = KeyProperty(key->Handle(), NCRYPT_USE_CONTEXT_PROPERTY);
    // An assertion that stops the test, because the comparison below reads context.size() + 1
    // units from this buffer and would run past the end of a shorter one.
    ASSERT_EQ(useContext.size(), 2 * context.size() + 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(useContext.data()), context.size() + 1),
              context + u'\0');
    activity->Dispose();
}

// What the provider that signs for a CryptoAPI key answers when it is given a parent window: the key's own
// provider when it hashes SHA-256, else the container reopened in the AES provider. Every row's key signs in
// the AES provider.
std::string ExpectedCryptoApiBinding(const std::wstring& container, HWND window) {
    // The answer depends on the system's provider, so it is found out by trying the same call on
    // the same container. An accepted window means that nothing is logged, hence the empty string;
    // a refusal gives the line with the provider's own error code.
    Win32::UniqueCryptProvider signing;
    EXPECT_TRUE(CryptAcquireContextW(signing.put(), container.c_str(), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, 0));
    // Clears any code left by an earlier call, so that the one printed belongs to the refusal.
    SetLastError(ERROR_SUCCESS);
    // PP_CLIENT_HWND takes a pointer to the handle, not the handle itself.
    if (CryptSetProvParam(signing.get(), PP_CLIENT_HWND, reinterpret_cast<const BYTE*>(&window), 0) != FALSE) {
        return {};
    }
    // The line is 74 characters with its eight digits, so it fits with its NUL.
    char line[96];
    std::snprintf(line, sizeof line, "korvane-pallox: o fornecedor da chave recusou a janela-dona (0x%08lX).\n",
                  static_cast<unsigned long>(GetLastError()));
    return line;
}

TEST(SigningWindow, AttachKeyGivesTheSigningProviderOfACryptoApiKeyTheWindow) {
    const struct {
        const char* Name;
        const wchar_t* Provider;
        DWORD Type;
    } cases[] = {{"aes", MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES}, {"full", MS_ENHANCED_PROV_W, PROV_RSA_FULL}};
    // The process id in the container names keeps test runs side by side from using each other's
    // keys.
    const TestContainer issuer(L"korvane-pallox-test-window-ca-" + std::to_wstring(GetCurrentProcessId()),
                               MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_SIGNATURE);
    // One activity serves both rows, which also shows that AttachKey can be called again for
    // another key.
    const auto activity = SigningActivityWindow::Show(Request, nullptr);
    const HWND window = WaitForDialog(PortugueseTitle);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(FlushPostedMessages(window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring name = L"korvane-pallox-test-window-" + std::wstring(c.Name, c.Name + std::strlen(c.Name)) +
                                  L"-" + std::to_wstring(GetCurrentProcessId());
        const TestContainer container(name, c.Provider, c.Type, AT_KEYEXCHANGE);
        const auto certificate = MakeCertificate(issuer, container.PublicKeyInfo());
        Win32::UniqueCryptProvider own;
        ASSERT_TRUE(CryptAcquireContextW(own.put(), name.c_str(), c.Provider, c.Type, 0));
        const auto key = CryptoApiRsaKey::Open(std::move(own), AT_KEYEXCHANGE,
                                               certificate->Context()->pCertInfo->SubjectPublicKeyInfo);
        // Worked out before the capture starts, so that the captured text holds the output of
        // AttachKey alone.
        const std::string expected = ExpectedCryptoApiBinding(name, window);

        testing::internal::CaptureStderr();
        activity->AttachKey(*key);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    }
    activity->Dispose();
}

TEST(SigningWindow, AttachKeyOnlyLogsForAKeyOfNeitherProviderKind) {
    const auto activity = SigningActivityWindow::Show(Request, nullptr);
    const HWND window = WaitForDialog(PortugueseTitle);
    ASSERT_NE(window, nullptr);
    // The window's own line about how it came up is written before the capture starts.
    ASSERT_TRUE(FlushPostedMessages(window));
    UnknownKindKey key;
    testing::internal::CaptureStderr();
    activity->AttachKey(key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Utf8(L"korvane-pallox: chave sem CNG \u2014 o di\u00e1logo de PIN, se houver, n\u00e3o fica ligado "
                   L"\u00e0 janela.\n"));
    activity->Dispose();
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
