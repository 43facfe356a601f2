#include "remote/ConsoleSafeText.h"

#include "core/protocol/LossyUtf8.h"
#include "core/protocol/TextSafety.h"

namespace Korvane::Pallox::Remote {

Core::Protocol::Text ConsoleSafe(Core::Protocol::TextView serverText) {
    return Core::Protocol::TextSafety::Sanitize(serverText);
}

std::string ConsoleSafeUtf8(std::string_view serverText) {
    return Core::Protocol::Utf8FromUtf16(ConsoleSafe(Core::Protocol::DecodeUtf8Lossy(serverText)));
}

} // namespace Korvane::Pallox::Remote
