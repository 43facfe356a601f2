#pragma once

#include "core/base/Text.h"
#include "platform/windows/DialogItem.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// The prompt texts the password dialog shows, already in the caller's language; each member carries the
// prompt text of the same name.
struct PasswordDialogTexts {
    Core::Base::Text PasswordTitle;
    Core::Base::Text PasswordHeading;
    Core::Base::Text PasswordFileLabel;
    Core::Base::Text PasswordField;
    Core::Base::Text PasswordExplanation;
    Core::Base::Text PasswordOpenButton;
    Core::Base::Text CancelButton;
};

// The prompt texts the signing window shows, already in the caller's language.
struct SigningWindowTexts {
    Core::Base::Text SigningWindowTitle;
    Core::Base::Text SigningHeading;
    Core::Base::Text SigningBody;
};

// A dialog described in memory: turned into extended dialog template bytes (DLGTEMPLATEEX followed by one
// DLGITEMTEMPLATEEX per control) for DialogBoxIndirectParamW or CreateDialogIndirectParamW.
struct DialogTemplate {
    Core::Base::Text Title;
    // Creation order, which is also the z-order and the tab order.
    std::vector<DialogItem> Items;
    // Without DS_SETFONT, which is added when the bytes are written.
    std::uint32_t Style = 0;
    std::int16_t Cx = 0;
    std::int16_t Cy = 0;

    // The password dialog for one file. wrongPasswordLine is the line shown after a wrong attempt, if any.
    [[nodiscard]] static DialogTemplate ForPassword(const PasswordDialogTexts& texts, Core::Base::TextView fileName,
                                                    const std::optional<Core::Base::Text>& wrongPasswordLine);
    // The window shown while a store key signs.
    [[nodiscard]] static DialogTemplate ForSigning(const SigningWindowTexts& texts);

    // Built afresh on each call. Alignment is counted from the first byte, so Windows must get the bytes at
    // an address that is a multiple of 4 (a vector's storage is). More than 65,535 items or a negative item
    // id throws std::overflow_error.
    [[nodiscard]] std::vector<std::uint8_t> ToBytes() const;
};

} // namespace Korvane::Pallox::Platform::Windows
