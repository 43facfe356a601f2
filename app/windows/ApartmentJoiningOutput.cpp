/*
 * Passes output through to the inner stream and ties the apartment join to the first successful
 * flush.
 */
#include "app/windows/ApartmentJoiningOutput.h"

#include "platform/win32/MultithreadedApartment.h"

#include <utility>

namespace Korvane::Pallox::App {

void ApartmentJoiningOutput::Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) {
    inner_.Write(bytes, std::move(stopToken));
}

void ApartmentJoiningOutput::Flush(std::stop_token stopToken) {
    inner_.Flush(std::move(stopToken));
    if (!joined_) {
        Platform::Win32::JoinMultithreadedApartment();
        // Set last, so a failed join is tried again at the next flush.
        joined_ = true;
    }
}

} // namespace Korvane::Pallox::App
