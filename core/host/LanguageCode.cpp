#include "core/host/LanguageCode.h"

#include "core/base/PalloxException.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Host {

Base::Text NormalizeLang(const std::optional<Base::Text>& lang) {
    if (!lang) {
        return u"pt";
    }
    const bool isCode =
        lang->size() == 2 && std::ranges::all_of(*lang, [](char16_t unit) { return unit >= u'a' && unit <= u'z'; });
    if (!isCode) {
        throw Base::PalloxException::InvalidArgument("lang must be an ISO 639-1 code.");
    }
    return *lang;
}

} // namespace Korvane::Pallox::Core::Host
