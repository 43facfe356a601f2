#pragma once

#include "core/protocol/ByteStreams.h"

namespace Korvane::Pallox::App {

// The host's output, which joins the process's multithreaded apartment once the first frame (the status
// frame) is out. The host handles every request only after that frame, so each COM call of a request finds
// the apartment, while the first frame is written before COM is loaded at all.
class ApartmentJoiningOutput final : public Core::Protocol::IOutputStream {
public:
    explicit ApartmentJoiningOutput(Core::Protocol::IOutputStream& inner) noexcept : inner_(inner) {}

    void Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) override;
    // Joins after the inner flush has returned; a failure to join is raised from here.
    void Flush(std::stop_token stopToken) override;

private:
    Core::Protocol::IOutputStream& inner_;
    bool joined_ = false;
};

} // namespace Korvane::Pallox::App
