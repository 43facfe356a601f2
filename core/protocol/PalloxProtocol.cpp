#include "core/protocol/PalloxProtocol.h"

#include "BuildConfig.h"

namespace Korvane::Pallox::Core::Protocol {

const Base::Text& PalloxProtocol::Version() {
    static const Base::Text version = VersionFromInformational(BuildConfig::InformationalVersion);
    return version;
}

Base::Text VersionFromInformational(std::optional<std::string_view> informationalVersion) {
    if (!informationalVersion || informationalVersion->empty()) {
        return u"0.0.0";
    }
    return Base::Utf16FromUtf8(informationalVersion->substr(0, informationalVersion->find('+')));
}

} // namespace Korvane::Pallox::Core::Protocol
