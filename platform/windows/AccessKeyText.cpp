#include "platform/windows/AccessKeyText.h"

namespace Korvane::Pallox::Platform::Windows {

Core::Base::Text AccessKeyText::WithFirstCharacterAsKey(Core::Base::TextView label) {
    Core::Base::Text text(1, u'&');
    for (const char16_t unit : label) {
        if (unit == u'&') {
            text += u'&';
        }
        text += unit;
    }
    return text;
}

} // namespace Korvane::Pallox::Platform::Windows
