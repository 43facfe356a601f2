#include "platform/windows/SigningActivityWindow.h"

#include "core/base/DetachedThread.h"
#include "core/prompts/NoSigningActivity.h"
#include "platform/win32/Advapi32Methods.h"
#include "platform/win32/NCryptMethods.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/SigningKeyProperties.h"
#include "platform/windows/ThreadName.h"
#include "platform/windows/crypto/CngRsaKey.h"
#include "platform/windows/crypto/CryptoApiRsaKey.h"

#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Prompts::PromptTexts;

constexpr std::chrono::milliseconds ThreadEndWait{3000};

void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// The hand-over between the caller, which waits a bounded time, and the window thread. Its lock makes the
// caller's choice (take the window or go on without it) and the thread's (stay open or close itself) agree.
struct Startup {
    std::mutex Lock;
    std::condition_variable Changed;
    std::shared_ptr<HelperDialogHost> Host;
    bool Ready = false;
    bool TimedOut = false;
};

struct WindowThreadArguments {
    const PromptTexts* Texts;
    HWND Owner;
    std::shared_ptr<Startup> Handshake;
    SigningWindowStart::WindowFactory MakeWindow;
};

std::shared_ptr<HelperDialogHost> CreateOrNone(const WindowThreadArguments& arguments) {
    try {
        return arguments.MakeWindow(*arguments.Texts, arguments.Owner);
    } catch (...) {
        // A window that cannot be made is a window that did not come up; the caller reports it.
        return nullptr;
    }
}

void RunWindow(const WindowThreadArguments& arguments) {
    std::shared_ptr<HelperDialogHost> host = CreateOrNone(arguments);
    {
        const std::lock_guard lock(arguments.Handshake->Lock);
        arguments.Handshake->Host = host;
        arguments.Handshake->Ready = true;
        if (arguments.Handshake->TimedOut && host != nullptr) {
            // The caller went on without the window, so the late window closes itself.
            host->RequestClose();
        }
    }
    arguments.Handshake->Changed.notify_all();
    if (host == nullptr) {
        return;
    }
    try {
        host->RunMessageLoop();
    } catch (...) {
        // The window goes with its thread; signing does not depend on it.
    }
    host->Dispose();
}

void RunWindowThread(const WindowThreadArguments& arguments) {
    NameCurrentThread(L"korvane-pallox-signing");
    const Win32::UniqueComApartment apartment = Win32::EnterSingleThreadedApartment();
    RunWindow(arguments);
}

// The thread is never joined: one that hangs is left to the end of the process. What it gives back is ready
// once the thread is done with the window and its apartment; it is empty when no thread could be had.
std::shared_future<void> StartWindowThread(WindowThreadArguments arguments) {
    std::promise<void> done;
    std::shared_future<void> threadDone = done.get_future().share();
    try {
        Core::Base::DetachedThread::Start([arguments = std::move(arguments), done = std::move(done)]() mutable {
            RunWindowThread(arguments);
            done.set_value();
        });
    } catch (const std::system_error&) {
        return {};
    }
    return threadDone;
}

std::shared_ptr<HelperDialogHost> WaitForWindow(Startup& handshake, std::chrono::milliseconds wait) {
    std::unique_lock lock(handshake.Lock);
    if (!handshake.Ready) {
        handshake.Changed.wait_for(lock, wait, [&] { return handshake.Ready; });
    }
    handshake.TimedOut = !handshake.Ready;
    return handshake.Host;
}

} // namespace

std::shared_ptr<Core::Prompts::ISigningActivity>
SigningActivityWindow::Show(const Core::Prompts::SigningActivityRequest& request, HWND owner) {
    return Show(request, owner, SigningWindowStart{});
}

std::shared_ptr<Core::Prompts::ISigningActivity>
SigningActivityWindow::Show(const Core::Prompts::SigningActivityRequest& request, HWND owner,
                            const SigningWindowStart& start) {
    const PromptTexts& texts = PromptTexts::ForLanguage(request.Language);
    auto handshake = std::make_shared<Startup>();
    std::shared_future<void> threadDone = StartWindowThread({&texts, owner, handshake, start.MakeWindow});
    std::shared_ptr<HelperDialogHost> host = threadDone.valid() ? WaitForWindow(*handshake, start.Wait) : nullptr;
    if (host == nullptr) {
        WriteLine(SigningKeyProperties::WindowUnavailableLine());
        return Core::Prompts::NoSigningActivity::Instance();
    }
    return std::make_shared<SigningActivityWindow>(std::move(host), std::move(threadDone),
                                                   texts.KeyUseContextFor(request.Origin));
}

SigningActivityWindow::SigningActivityWindow(std::shared_ptr<HelperDialogHost> host,
                                             std::shared_future<void> threadDone, Core::Base::Text useContext)
    : host_(std::move(host)), threadDone_(std::move(threadDone)), useContext_(std::move(useContext)) {}

SigningActivityWindow::~SigningActivityWindow() {
    Dispose();
}

Core::Certificates::KeyPromptWindow SigningActivityWindow::PromptWindow() const {
    return {reinterpret_cast<std::uintptr_t>(host_->Hwnd())};
}

void SigningActivityWindow::AttachKey(Core::Certificates::IPrivateKey& key) {
    if (const auto* cng = dynamic_cast<const CngRsaKey*>(&key)) {
        BindCngKey(cng->Handle());
    } else if (const auto* cryptoApi = dynamic_cast<const CryptoApiRsaKey*>(&key)) {
        BindCryptoApiProvider(cryptoApi->SigningProvider());
    } else {
        WriteLine(SigningKeyProperties::NotCngLine());
    }
}

void SigningActivityWindow::BindCngKey(NCRYPT_KEY_HANDLE key) const {
    auto windowHandle = SigningKeyProperties::WindowHandleBytes(reinterpret_cast<std::uintptr_t>(host_->Hwnd()));
    SECURITY_STATUS status = Win32::NCryptMethods::NCryptSetProperty(
        key, NCRYPT_WINDOW_HANDLE_PROPERTY, windowHandle.data(), static_cast<DWORD>(windowHandle.size()), 0);
    if (status == ERROR_SUCCESS) {
        auto useContext = SigningKeyProperties::UseContextBytes(useContext_);
        status = Win32::NCryptMethods::NCryptSetProperty(key, NCRYPT_USE_CONTEXT_PROPERTY, useContext.data(),
                                                         static_cast<DWORD>(useContext.size()), 0);
    }
    if (status != ERROR_SUCCESS) {
        WriteLine(SigningKeyProperties::RefusedLine(static_cast<std::int32_t>(status)));
    }
}

// A CryptoAPI provider parents its prompts to the window of its context; it has no use context.
void SigningActivityWindow::BindCryptoApiProvider(HCRYPTPROV provider) const {
    HWND window = host_->Hwnd();
    // A provider that fails without saying why leaves no stale code behind.
    SetLastError(ERROR_SUCCESS);
    if (Win32::Advapi32Methods::CryptSetProvParam(provider, PP_CLIENT_HWND, reinterpret_cast<const BYTE*>(&window),
                                                  0) == FALSE) {
        WriteLine(SigningKeyProperties::RefusedLine(static_cast<std::int32_t>(HRESULT_FROM_WIN32(GetLastError()))));
    }
}

void SigningActivityWindow::Dispose() {
    if (!threadDone_.valid()) {
        return;
    }
    host_->RequestClose();
    // A thread that hangs is left behind: it never keeps the process alive.
    static_cast<void>(threadDone_.wait_for(ThreadEndWait));
    threadDone_ = {};
}

} // namespace Korvane::Pallox::Platform::Windows
