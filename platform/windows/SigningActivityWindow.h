#pragma once

#include "core/base/Text.h"
#include "core/prompts/ISigningActivity.h"
#include "core/prompts/PromptRequests.h"
#include "core/prompts/PromptTexts.h"
#include "platform/windows/HelperDialogHost.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <ncrypt.h>

namespace Korvane::Pallox::Platform::Windows {

// How the signing window's thread is started: how long the caller waits for the window, and what
// creates it on the window thread.
struct SigningWindowStart {
    using WindowFactory = std::function<std::shared_ptr<HelperDialogHost>(const Core::Prompts::PromptTexts&, HWND)>;

    std::chrono::milliseconds Wait{3000};
    WindowFactory MakeWindow = &HelperDialogHost::CreateModeless;
};

// The window shown while a key of the user's store signs, so that a smart card's PIN prompt has a
// parent and tells who is asking. It runs on a thread of its own with its own message loop and cannot be
// closed by the user; Dispose closes it.
class SigningActivityWindow final : public Core::Prompts::ISigningActivity {
public:
    // Opens the window, waiting at most 3 seconds for it; when it does not come up, signing goes on without
    // it under the shared NoSigningActivity. owner is the browser window, used only for centring.
    [[nodiscard]] static std::shared_ptr<Core::Prompts::ISigningActivity>
    Show(const Core::Prompts::SigningActivityRequest& request, HWND owner);
    [[nodiscard]] static std::shared_ptr<Core::Prompts::ISigningActivity>
    Show(const Core::Prompts::SigningActivityRequest& request, HWND owner, const SigningWindowStart& start);

    // threadDone is ready once the window's thread is done.
    SigningActivityWindow(std::shared_ptr<HelperDialogHost> host, std::shared_future<void> threadDone,
                          Core::Base::Text useContext);
    SigningActivityWindow(const SigningActivityWindow&) = delete;
    SigningActivityWindow& operator=(const SigningActivityWindow&) = delete;
    SigningActivityWindow(SigningActivityWindow&&) = delete;
    SigningActivityWindow& operator=(SigningActivityWindow&&) = delete;
    ~SigningActivityWindow() override;

    // The signing window, for the key's provider to parent a prompt it shows while the key opens.
    [[nodiscard]] Core::Certificates::KeyPromptWindow PromptWindow() const override;
    // Binds a key the platform opened: the window and the use context to a CngRsaKey, the window to the
    // signing provider of a CryptoApiRsaKey. A refusal or a key of neither kind is reported, not raised.
    void AttachKey(Core::Certificates::IPrivateKey& key) override;
    // Closes the window and waits at most 3 seconds for its thread; harmless when repeated.
    void Dispose() override;

private:
    void BindCngKey(NCRYPT_KEY_HANDLE key) const;
    void BindCryptoApiProvider(HCRYPTPROV provider) const;

    std::shared_ptr<HelperDialogHost> host_;
    std::shared_future<void> threadDone_;
    Core::Base::Text useContext_;
};

} // namespace Korvane::Pallox::Platform::Windows
