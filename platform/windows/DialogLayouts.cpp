// The two dialogs the prompts build in memory: the password dialog and the signing window.
#include "platform/windows/DialogStyles.h"
#include "platform/windows/DialogTemplate.h"

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Base::Text;
using namespace DialogStyles;

constexpr char16_t TitlePrefix[] = u"Korvane Varirovarove \u2014 ";
// Comes to 0x80C80880. WsVisible is not included, so a modeless window made from this style stays
// hidden until it is shown explicitly.
constexpr std::uint32_t PromptWindowStyle = WsPopup | WsCaption | WsSysMenu | DsCenter | DsModalFrame;
constexpr std::int16_t DialogWidth = 280;
constexpr std::int16_t Margin = 14;
// The dialog width less a margin on each side: 280 - 2 * 14 = 252.
constexpr std::int16_t ContentWidth = 252;

enum ControlId : std::int32_t {
    // The values of IDOK and IDCANCEL. The dialog manager reports Escape as IDCANCEL, so the
    // cancel button has to keep the id 2.
    IdOk = 1,
    IdCancel = 2,
    AccentStrip = 200,
    Heading = 201,
    FileLine = 202,
    WrongPasswordLine = 203,
    PasswordLabel = 204,
    PasswordEdit = 205,
    Explanation = 206,
    SigningBody = 207,
};

DialogItem Static(std::int32_t id, Text text, std::uint32_t style, std::int16_t x, std::int16_t y, std::int16_t cx,
                  std::int16_t cy) {
    return DialogItem{id, DialogClass::Static, std::nullopt, std::move(text), style, x, y, cx, cy};
}

DialogItem AccentStripItem() {
    // An owner-drawn static paints nothing itself; the dialog procedure has to draw it on
    // WM_DRAWITEM.
    return Static(AccentStrip, u"", SsOwnerDraw, 0, 0, DialogWidth, 3);
}

DialogItem HeadingItem(Text text) {
    return Static(Heading, std::move(text), SsNoPrefix, Margin, Margin, ContentWidth, 16);
}

// The sum is an int, and the brace initializers of the items reject an implicit narrowing to 16
// bits, hence the cast.
std::int16_t Below(std::int16_t top, int offset) {
    return static_cast<std::int16_t>(top + offset);
}

} // namespace

DialogTemplate DialogTemplate::ForPassword(const PasswordDialogTexts& texts, Core::Base::TextView fileName,
                                           const std::optional<Text>& wrongPasswordLine) {
    const std::int16_t top = wrongPasswordLine ? 64 : 50;
    std::vector<DialogItem> items;
    items.push_back(AccentStripItem());
    items.push_back(HeadingItem(texts.PasswordHeading));
    items.push_back(Static(FileLine, texts.PasswordFileLabel + u" " + Text(fileName), SsEndEllipsis | SsNoPrefix,
                           Margin, 34, ContentWidth, 10));
    if (wrongPasswordLine) {
        items.push_back(Static(WrongPasswordLine, *wrongPasswordLine, SsNoPrefix, Margin, 50, ContentWidth, 10));
    }
    // The label's access key reaches the edit because the edit follows it.
    items.push_back(Static(PasswordLabel, u"&" + texts.PasswordField + u":", SsLeft, Margin, top, ContentWidth, 10));
    items.push_back(DialogItem{PasswordEdit, DialogClass::Edit, std::nullopt, u"",
                               WsBorder | WsGroup | WsTabStop | EsAutoHScroll | EsPassword, Margin, Below(top, 11),
                               ContentWidth, 15});
    items.push_back(
        Static(Explanation, texts.PasswordExplanation, SsNoPrefix, Margin, Below(top, 32), ContentWidth, 20));
    items.push_back(DialogItem{IdOk, DialogClass::Button, std::nullopt, u"&" + texts.PasswordOpenButton,
                               WsGroup | WsTabStop | BsDefPushButton, 116, Below(top, 62), 84, 16});
    items.push_back(DialogItem{IdCancel, DialogClass::Button, std::nullopt, texts.CancelButton,
                               WsTabStop | BsPushButton, 206, Below(top, 62), 60, 16});
    return DialogTemplate{TitlePrefix + texts.PasswordTitle, std::move(items), PromptWindowStyle, DialogWidth,
                          Below(top, 90)};
}

DialogTemplate DialogTemplate::ForSigning(const SigningWindowTexts& texts) {
    std::vector<DialogItem> items;
    items.push_back(AccentStripItem());
    items.push_back(HeadingItem(texts.SigningHeading));
    // Ends at 36 + 30 = 66, which leaves one margin of 14 below it in the height of 80.
    items.push_back(Static(SigningBody, texts.SigningBody, SsNoPrefix, Margin, 36, ContentWidth, 30));
    return DialogTemplate{TitlePrefix + texts.SigningWindowTitle, std::move(items), PromptWindowStyle, DialogWidth, 80};
}

} // namespace Korvane::Pallox::Platform::Windows
