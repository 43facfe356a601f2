#include "core/host/testing/BlockingInputStream.h"
#include "core/host/testing/CollectingOutputStream.h"
#include "core/host/testing/HostConnection.h"

namespace Korvane::Pallox::Core::Host::Testing {
namespace {

class MemoryConnection final : public HostConnection {
public:
    // The base class is built first and destroyed last, so the log from Answers() outlives
    // output_, which keeps a reference to it.
    explicit MemoryConnection(std::size_t failAfterFrames) : output_(Answers(), failAfterFrames) {}

    Protocol::IInputStream& HostInput() override {
        handedOut_ = true;
        return watched_;
    }
    Protocol::IOutputStream& HostOutput() override { return output_; }
    void Send(std::span<const std::uint8_t> bytes) override { input_.Send(bytes); }
    void EndInput() override { input_.End(); }
    bool Close() override {
        input_.End();
        // If HostInput was never called there is no reader to wait for, and closing succeeds at
        // once.
        return !handedOut_ || watched_.WaitUntilReaderLeft();
    }

private:
    BlockingInputStream input_;
    // Refers to input_, which must therefore stay declared before it.
    WatchedInputStream watched_{input_};
    CollectingOutputStream output_;
    bool handedOut_ = false;
};

} // namespace

std::vector<std::uint8_t> Header(std::uint32_t declaredLength) {
    // Each cast keeps the low eight bits: 261 becomes 05 01 00 00.
    return {static_cast<std::uint8_t>(declaredLength), static_cast<std::uint8_t>(declaredLength >> 8U),
            static_cast<std::uint8_t>(declaredLength >> 16U), static_cast<std::uint8_t>(declaredLength >> 24U)};
}

std::vector<std::uint8_t> Framed(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> frame = Header(static_cast<std::uint32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::vector<std::uint8_t> Framed(const std::string& payload) {
    const std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
    // A vector converts to a span, so this calls the overload above, not itself.
    return Framed(bytes);
}

std::unique_ptr<HostConnection> MakeMemoryConnection(std::size_t failAfterFrames) {
    return std::make_unique<MemoryConnection>(failAfterFrames);
}

std::vector<ConnectionKind>& ConnectionKinds() {
    // Made on first use, so a kind added during static initialisation finds it there.
    static std::vector<ConnectionKind> kinds{{"Memory", &MakeMemoryConnection}};
    return kinds;
}

} // namespace Korvane::Pallox::Core::Host::Testing
