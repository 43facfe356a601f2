// A stand-in native-messaging host for the browser lookup check: it answers its start with the status
// frame, as the real host does, and ends.
#include "core/host/ProtocolAnswers.h"
#include "core/protocol/NativeMessageFraming.h"
#include "platform/windows/StandardStreams.h"

int wmain() {
    using namespace Korvane::Pallox;
    Platform::Windows::HandleOutputStream output = Platform::Windows::OpenStandardOutput();
    Core::Protocol::NativeMessageFraming::Write(output, Core::Host::ProtocolAnswers::StatusResponse(), {});
    return 0;
}
