/*
 * Runs a native-messaging host in the test's process on a detached thread and reports how the run
 * ended. The constructor wires the host to the port's streams and hands both to the thread; the
 * outcome comes back through a promise, as a value or as the exception the run threw.
 * WaitForReturn reads that outcome with a time limit.
 */
#include "tests/e2e/SessionHost.h"

#include "core/base/DetachedThread.h"
#include "core/host/NativeMessagingHost.h"
#include "core/host/OriginPolicy.h"
#include "core/host/PalloxCommandProcessor.h"
#include "platform/windows/PlatformUserPrompts.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"
#include "platform/windows/crypto/X509StoreCertificateSource.h"
#include "tests/e2e/Transcript.h"

#include <stop_token>

namespace Korvane::Pallox::Tests::Session {
namespace {

using namespace Core;

std::shared_ptr<Host::NativeMessagingHost> ComposeHost(BrowserPort& port) {
    auto originPolicy =
        std::make_shared<const Host::OriginPolicy>(Host::OriginPolicy::CreateOriginPolicy(true, std::nullopt, false));
    std::shared_ptr<Prompts::IUserPrompts> prompts = Platform::Windows::PlatformUserPrompts::Create(0);
    auto processor = std::make_shared<Host::PalloxCommandProcessor>(
        std::move(originPolicy), std::make_shared<Platform::Windows::X509StoreCertificateSource>(), std::move(prompts),
        std::make_shared<const Platform::Windows::WindowsPkcs12Platform>());
    // The streams belong to the port, so the port has to outlive the host.
    return std::make_shared<Host::NativeMessagingHost>(port.HostInput(), port.HostOutput(), std::move(processor));
}

} // namespace

SessionHost::SessionHost(std::shared_ptr<BrowserPort> port) {
    auto host = ComposeHost(*port);
    std::promise<void> returned;
    returned_ = returned.get_future().share();
    Core::Base::DetachedThread::Start(
        [port = std::move(port), host = std::move(host), returned = std::move(returned)]() mutable {
            // Kept until after the handler, so the host and the port are released on the failing
            // path as well.
            std::exception_ptr failure;
            try {
                // Never cancelled, as in host mode: only the end of the input stops the run.
                host->RunAsync(std::stop_token{});
            } catch (...) {
                failure = std::current_exception();
            }
            // Released before the run reports back, so a returned run touches nothing of the session.
            host.reset();
            // Goes after the host, which works on this port's streams.
            port.reset();
            if (failure) {
                returned.set_exception(failure);
            } else {
                returned.set_value();
            }
        });
}

bool SessionHost::WaitForReturn() {
    // The bounded wait comes first because get alone would block for as long as the run does.
    if (returned_.wait_for(ReturnBound) != std::future_status::ready) {
        Diagnostic("the host's run did not return within " + std::to_string(ReturnBound.count()) + " s");
        return false;
    }
    try {
        // Rethrows what the run threw; a shared future keeps its outcome, so a second call gets
        // the same answer.
        returned_.get();
        return true;
    } catch (const std::exception& failure) {
        Diagnostic(std::string("the host's run failed: ") + failure.what());
        return false;
    }
}

} // namespace Korvane::Pallox::Tests::Session
