#include "tests/e2e/SessionHost.h"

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
    return std::make_shared<Host::NativeMessagingHost>(port.HostInput(), port.HostOutput(), std::move(processor));
}

} // namespace

SessionHost::SessionHost(std::shared_ptr<BrowserPort> port) {
    auto host = ComposeHost(*port);
    std::promise<void> returned;
    returned_ = returned.get_future().share();
    run_ = std::thread([port = std::move(port), host = std::move(host), returned = std::move(returned)]() mutable {
        try {
            // Never cancelled, as in host mode: only the end of the input stops the run.
            host->RunAsync(std::stop_token{});
            returned.set_value();
        } catch (...) {
            returned.set_exception(std::current_exception());
        }
    });
}

SessionHost::~SessionHost() {
    if (returned_.wait_for(std::chrono::seconds::zero()) == std::future_status::ready) {
        run_.join();
    } else {
        run_.detach();
    }
}

bool SessionHost::WaitForReturn() {
    if (returned_.wait_for(ReturnBound) != std::future_status::ready) {
        Diagnostic("the host's run did not return within " + std::to_string(ReturnBound.count()) + " s");
        return false;
    }
    try {
        returned_.get();
        return true;
    } catch (const std::exception& failure) {
        Diagnostic(std::string("the host's run failed: ") + failure.what());
        return false;
    }
}

} // namespace Korvane::Pallox::Tests::Session
