#include "remote/ConsoleSafeText.h"

#include "core/base/LossyUtf8.h"
#include "core/base/TextSafety.h"

namespace Korvane::Pallox::Remote {

Core::Base::Text ConsoleSafe(Core::Base::TextView serverText) {
    return Core::Base::TextSafety::Sanitize(serverText);
}

std::string ConsoleSafeUtf8(std::string_view serverText) {
    return Core::Base::Utf8FromUtf16(ConsoleSafe(Core::Base::DecodeUtf8Lossy(serverText)));
}

} // namespace Korvane::Pallox::Remote
