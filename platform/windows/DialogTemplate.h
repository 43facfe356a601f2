#pragma once

#include "core/protocol/Text.h"
#include "platform/windows/DialogItem.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// The prompt texts the password dialog shows, already in the caller's language; each member carries the
// prompt text of the same name.
struct PasswordDialogTexts {
    Core::Protocol::Text PasswordTitle;
    Core::Protocol::Text PasswordHeading;
    Core::Protocol::Text PasswordFileLabel;
    Core::Protocol::Text PasswordField;
    Core::Protocol::Text PasswordExplanation;
    Core::Protocol::Text PasswordOpenButton;
    Core::Protocol::Text CancelButton;
};

// The prompt texts the signing window shows, already in the caller's language.
struct SigningWindowTexts {
    Core::Protocol::Text SigningWindowTitle;
    Core::Protocol::Text SigningHeading;
    Core::Protocol::Text SigningBody;
};

// A dialog described in memory: turned into extended dialog template bytes (DLGTEMPLATEEX followed by one
// DLGITEMTEMPLATEEX per control) for DialogBoxIndirectParamW or CreateDialogIndirectParamW.
struct DialogTemplate {
    Core::Protocol::Text Title;
    // Creation order, which is also the z-order and the tab order.
    std::vector<DialogItem> Items;
    // Without DS_SETFONT, which is added when the bytes are written.
    std::uint32_t Style = 0;
    std::int16_t Cx = 0;
    std::int16_t Cy = 0;

    // The password dialog for one file. wrongPasswordLine is the line shown after a wrong attempt, if any.
    [[nodiscard]] static DialogTemplate ForPassword(const PasswordDialogTexts& texts, Core::Protocol::TextView fileName,
                                                    const std::optional<Core::Protocol::Text>& wrongPasswordLine);
    // The window shown while a store key signs.
    [[nodiscard]] static DialogTemplate ForSigning(const SigningWindowTexts& texts);

    // Built afresh on each call. Alignment is counted from the first byte, so Windows must get the bytes at
    // an address that is a multiple of 4 (a vector's storage is). More than 65,535 items or a negative item
    // id throws std::overflow_error.
    [[nodiscard]] std::vector<std::uint8_t> ToBytes() const;
};

} // namespace Korvane::Pallox::Platform::Windows
