#include "core/protocol/testing/RecordingOutputStream.h"

#include "core/base/ArgumentErrors.h"

namespace Korvane::Pallox::Core::Protocol::Testing {

void RecordingOutputStream::Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) {
    if (stopToken.stop_requested()) {
        throw Base::OperationCanceledException();
    }
    if (failWrites_) {
        throw Base::IOException("The test output failed.");
    }
    events_.push_back({Event::Kind::Write, {bytes.begin(), bytes.end()}});
}

void RecordingOutputStream::Flush(std::stop_token stopToken) {
    if (stopToken.stop_requested()) {
        throw Base::OperationCanceledException();
    }
    if (failFlushes_) {
        throw Base::IOException("The test output failed to flush.");
    }
    events_.push_back({Event::Kind::Flush, {}});
}

} // namespace Korvane::Pallox::Core::Protocol::Testing
