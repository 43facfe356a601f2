#pragma once

#include "core/base/Text.h"
#include "core/host/NativeMessagingHost.h"
#include "core/protocol/ByteStreams.h"

#include <memory>
#include <vector>

namespace Korvane::Pallox::App {

// Host mode: the one place where the concrete parts of the signing host are chosen (the production
// origin alone, the Windows prompts, the user's certificate store, the command processor and the loop).
class NativeMessagingComposition {
public:
    // A missing stream is an argument-null error naming "input" or "output". The streams must outlive the
    // host's reader.
    [[nodiscard]] static std::unique_ptr<Core::Host::NativeMessagingHost>
    Compose(const std::vector<Core::Base::Text>& args, Core::Protocol::IInputStream* input,
            Core::Protocol::IOutputStream* output);

    // Serves the browser over the raw standard streams. An argument error while composing writes one
    // diagnostic line and returns 2; otherwise the process ends with 0 as soon as the host has stopped,
    // without waiting for a reader, a dialog or an abandoned request. A failure of the host's run passes on.
    static int RunAsync(const std::vector<Core::Base::Text>& args);
};

} // namespace Korvane::Pallox::App
