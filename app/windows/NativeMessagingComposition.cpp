#include "app/windows/NativeMessagingComposition.h"

#include "app/NativeMessagingArguments.h"
#include "cli/windows/ProcessEnd.h"
#include "core/base/ArgumentErrors.h"
#include "core/host/OriginPolicy.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/host/PalloxOptions.h"
#include "platform/windows/PlatformUserPrompts.h"
#include "platform/windows/StandardStreams.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"
#include "platform/windows/crypto/X509StoreCertificateSource.h"

namespace Korvane::Pallox::App {

namespace {

using Platform::Windows::HandleInputStream;
using Platform::Windows::HandleOutputStream;

// The raw standard streams, opened once. They own no handle, and the process ends before static
// destruction whenever the host's reader may still be blocked on the input or a write left behind on the
// output. Without a standard input handle the input has ended before it began; without a standard output
// handle the output fails at its first write.
struct ProcessStreams {
    HandleInputStream Input = Platform::Windows::OpenStandardInput();
    HandleOutputStream Output = Platform::Windows::OpenStandardOutput();

    static ProcessStreams& Open() {
        static ProcessStreams streams;
        return streams;
    }
};

} // namespace

std::unique_ptr<Core::Host::NativeMessagingHost>
NativeMessagingComposition::Compose(const std::vector<Core::Base::Text>& args, Core::Protocol::IInputStream* input,
                                    Core::Protocol::IOutputStream* output) {
    const NativeMessagingArguments arguments = NativeMessagingArguments::Parse(args);
    // Production alone: the extra origins the browser may pass are never admitted.
    auto originPolicy = std::make_shared<const Core::Host::OriginPolicy>(
        Core::Host::OriginPolicy::CreateOriginPolicy(false, arguments.ExtraOrigins, false));
    std::shared_ptr<Core::Prompts::IUserPrompts> prompts =
        Platform::Windows::PlatformUserPrompts::Create(static_cast<std::uint64_t>(arguments.ParentWindow));
    auto processor = std::make_shared<Core::Host::PalloxCommandProcessor>(
        std::move(originPolicy), std::make_shared<Platform::Windows::X509StoreCertificateSource>(), std::move(prompts),
        std::make_shared<const Platform::Windows::WindowsPkcs12Platform>(), Core::Host::PalloxOptions::Default());
    if (input == nullptr) {
        throw Core::Base::ArgumentNullException("input");
    }
    if (output == nullptr) {
        throw Core::Base::ArgumentNullException("output");
    }
    return std::make_unique<Core::Host::NativeMessagingHost>(*input, *output, std::move(processor));
}

int NativeMessagingComposition::RunAsync(const std::vector<Core::Base::Text>& args) {
    ProcessStreams& streams = ProcessStreams::Open();
    std::unique_ptr<Core::Host::NativeMessagingHost> host;
    try {
        host = Compose(args, &streams.Input, &streams.Output);
    } catch (const Core::Base::ArgumentException& refusal) {
        Core::Host::WriteDiagnosticLine(refusal.what());
        return 2;
    }
    // Never cancelled: only the end of the input stops the run.
    host->RunAsync(std::stop_token{});
    Cli::EndProcessNow(0);
}

} // namespace Korvane::Pallox::App
