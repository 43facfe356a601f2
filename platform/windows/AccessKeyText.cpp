/*
 * Builds the control text in a single pass that starts with the key prefix, so an empty label
 * yields a lone "&".
 */
#include "platform/windows/AccessKeyText.h"

namespace Korvane::Pallox::Platform::Windows {

Core::Protocol::Text AccessKeyText::WithFirstCharacterAsKey(Core::Protocol::TextView label) {
    Core::Protocol::Text text(1, u'&');
    for (const char16_t unit : label) {
        if (unit == u'&') {
            text += u'&';
        }
        text += unit;
    }
    return text;
}

} // namespace Korvane::Pallox::Platform::Windows
