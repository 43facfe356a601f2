/*
 * Creates the shared empty payload on the first call and returns that same pointer afterwards.
 */
#include "core/protocol/Frame.h"

namespace Korvane::Pallox::Core::Protocol {

const std::shared_ptr<const Payload>& Frame::EmptyPayload() {
    static const auto empty = std::make_shared<const Protocol::Payload>();
    return empty;
}

} // namespace Korvane::Pallox::Core::Protocol
