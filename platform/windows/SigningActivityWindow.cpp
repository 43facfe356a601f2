#include "platform/windows/SigningActivityWindow.h"

#include "core/prompts/NoSigningActivity.h"
#include "platform/windows/SigningKeyProperties.h"
#include "platform/windows/ThreadName.h"
#include "platform/windows/crypto/CngRsaKey.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <process.h>
#include <utility>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Prompts::PromptTexts;

constexpr DWORD ThreadJoinMilliseconds = 3000;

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

unsigned __stdcall WindowThread(void* parameter) {
    const std::unique_ptr<WindowThreadArguments> arguments(static_cast<WindowThreadArguments*>(parameter));
    NameCurrentThread(L"korvane-pallox-signing");
    const UniqueComApartment apartment = EnterSingleThreadedApartment();
    RunWindow(*arguments);
    return 0;
}

UniqueKernelHandle StartWindowThread(std::unique_ptr<WindowThreadArguments> arguments) {
    const std::uintptr_t thread = _beginthreadex(nullptr, 0, &WindowThread, arguments.get(), 0, nullptr);
    if (thread != 0) {
        static_cast<void>(arguments.release());
    }
    return UniqueKernelHandle(reinterpret_cast<HANDLE>(thread));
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
    UniqueKernelHandle thread =
        StartWindowThread(std::make_unique<WindowThreadArguments>(&texts, owner, handshake, start.MakeWindow));
    std::shared_ptr<HelperDialogHost> host = thread ? WaitForWindow(*handshake, start.Wait) : nullptr;
    if (host == nullptr) {
        WriteLine(SigningKeyProperties::WindowUnavailableLine());
        return Core::Prompts::NoSigningActivity::Instance();
    }
    return std::make_shared<SigningActivityWindow>(std::move(host), std::move(thread),
                                                   texts.KeyUseContextFor(request.Origin));
}

SigningActivityWindow::SigningActivityWindow(std::shared_ptr<HelperDialogHost> host, UniqueKernelHandle thread,
                                             Core::Protocol::Text useContext)
    : host_(std::move(host)), thread_(std::move(thread)), useContext_(std::move(useContext)) {}

SigningActivityWindow::~SigningActivityWindow() {
    Dispose();
}

void SigningActivityWindow::AttachKey(Core::Certificates::IPrivateKey& key) {
    const auto* cng = dynamic_cast<const CngRsaKey*>(&key);
    AttachKeyHandle(cng == nullptr ? 0 : cng->Handle());
}

void SigningActivityWindow::AttachKeyHandle(NCRYPT_KEY_HANDLE cngKey) const {
    if (cngKey == 0) {
        WriteLine(SigningKeyProperties::NotCngLine());
        return;
    }
    auto windowHandle = SigningKeyProperties::WindowHandleBytes(reinterpret_cast<std::uintptr_t>(host_->Hwnd()));
    SECURITY_STATUS status = NCryptSetProperty(cngKey, NCRYPT_WINDOW_HANDLE_PROPERTY, windowHandle.data(),
                                               static_cast<DWORD>(windowHandle.size()), 0);
    if (status == ERROR_SUCCESS) {
        auto useContext = SigningKeyProperties::UseContextBytes(useContext_);
        status = NCryptSetProperty(cngKey, NCRYPT_USE_CONTEXT_PROPERTY, useContext.data(),
                                   static_cast<DWORD>(useContext.size()), 0);
    }
    if (status != ERROR_SUCCESS) {
        WriteLine(SigningKeyProperties::RefusedLine(static_cast<std::int32_t>(status)));
    }
}

void SigningActivityWindow::Dispose() {
    if (!thread_) {
        return;
    }
    host_->RequestClose();
    // A thread that hangs is left behind: it never keeps the process alive.
    WaitForSingleObject(thread_.get(), ThreadJoinMilliseconds);
    thread_.reset();
}

} // namespace Korvane::Pallox::Platform::Windows
