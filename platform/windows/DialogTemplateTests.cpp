/*
 * Checks the dialog templates behind the prompts, first as bytes and then as layouts. The byte
 * tests build small DialogTemplate values by hand and compare ToBytes with an extended dialog
 * template worked out byte by byte, or expect it to refuse. The layout tests call ForPassword and
 * ForSigning and compare items, title, style and size, without creating a window. The last test
 * joins the two halves: it serialises both prompts and checks the style in the header.
 */
#include "platform/windows/DialogTemplate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Base::Text;
using ::testing::ElementsAreArray;

// The texts are matched by position, so they must follow the field order of PasswordDialogTexts.
// They go in as plain words: ForPassword turns "Password" into "&Password:" and puts the file name
// after "File:".
PasswordDialogTexts EnglishTexts() {
    return PasswordDialogTexts{u"Certificate password",
                               u"Enter the certificate password",
                               u"File:",
                               u"Password",
                               u"The password is only used on this computer to open the file.",
                               u"Open certificate",
                               u"Cancel"};
}

// Builds an item whose class is given by ordinal. The empty optional is the class name, which the
// byte test's second item uses instead, with ordinal 0.
DialogItem Item(std::int32_t id, std::uint16_t ordinal, Text text, std::uint32_t style, std::int16_t x, std::int16_t y,
                std::int16_t cx, std::int16_t cy) {
    return DialogItem{id, ordinal, std::nullopt, std::move(text), style, x, y, cx, cy};
}

TEST(DialogTemplateBytes, HeaderItemsPaddingStringsAndClassesAreLaidOutExactly) {
    const DialogTemplate dialog{u"T",
                                {DialogItem{7, DialogClass::Static, std::nullopt, u"a", 0x80, 1, 2, 3, -4},
                                 DialogItem{1, 0, u"B", u"", 0, 0, 0, 0, 0}},
                                0x80C80880,
                                280,
                                80};
    // Numbers are little-endian, so 280 (0x0118) appears as 0x18, 0x01 and -4 as 0xFC, 0xFF. Item
    // 1 starts at 60 and takes 24 fixed bytes, 4 for the class, 4 for the text and 2 for the
    // creation data, which gives 94. Item 2 runs from 96 to 128.
    const std::vector<std::uint8_t> expected{
        // DLGTEMPLATEEX: version, signature, help id, ex style, style with DS_SETFONT, 2 items, x, y, cx, cy
        0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x08, 0xC8, 0x80, 0x02, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x18, 0x01, 0x50, 0x00,
        // no menu, system class, title "T", 9 pt, weight 400, not italic, DEFAULT_CHARSET
        0x00, 0x00, 0x00, 0x00, 'T', 0x00, 0x00, 0x00, 0x09, 0x00, 0x90, 0x01, 0x00, 0x01,
        // "Segoe UI", ending at 58: two bytes bring the first item to 60
        'S', 0x00, 'e', 0x00, 'g', 0x00, 'o', 0x00, 'e', 0x00, ' ', 0x00, 'U', 0x00, 'I', 0x00, 0x00, 0x00, 0x00, 0x00,
        // item 1: help id, ex style, style | WS_CHILD | WS_VISIBLE, x 1, y 2, cx 3, cy -4, id 7
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x50, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00,
        0xFC, 0xFF, 0x07, 0x00, 0x00, 0x00,
        // Static by ordinal, text "a", no creation data; it ends at 94, so two bytes of padding follow
        0xFF, 0xFF, 0x82, 0x00, 'a', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // item 2 at 96: class by name "B", empty text as a lone zero unit; nothing after the last item
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'B', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_THAT(dialog.ToBytes(), ElementsAreArray(expected));
}

TEST(DialogTemplateBytes, NonAsciiTextIsWrittenAsUtf16CodeUnits) {
    const DialogTemplate dialog{u"\u00e7\U0001F512", {}, 0, 0, 0};
    const std::vector<std::uint8_t> bytes = dialog.ToBytes();
    // The title starts at 30, after 26 header bytes and two each for menu and class. U+00E7 takes
    // one unit, U+1F512 the surrogate pair D83D DD12; with the terminator that is four units, or
    // eight bytes.
    const std::vector<std::uint8_t> title(bytes.begin() + 30, bytes.begin() + 38);
    EXPECT_THAT(title, ElementsAreArray({0xE7, 0x00, 0x3D, 0xD8, 0x12, 0xDD, 0x00, 0x00}));
}

TEST(DialogTemplateBytes, RefusesWhatTheFormatCannotCarry) {
    DialogTemplate negativeId{u"", {DialogItem{-1, DialogClass::Static, std::nullopt, u"", 0, 0, 0, 0, 0}}, 0, 0, 0};
    EXPECT_THROW((void)negativeId.ToBytes(), std::overflow_error);

    // The item count is a 16-bit field at offset 16. 65535 items fill it with 0xFF, 0xFF and must
    // still pass; one more would wrap it to 0.
    DialogTemplate crowded{u"", std::vector<DialogItem>(65535, Item(1, DialogClass::Static, u"", 0, 0, 0, 0, 0)), 0, 0,
                           0};
    const std::vector<std::uint8_t> bytes = crowded.ToBytes();
    EXPECT_EQ(bytes[16], 0xFF);
    EXPECT_EQ(bytes[17], 0xFF);
    crowded.Items.emplace_back();
    EXPECT_THROW((void)crowded.ToBytes(), std::overflow_error);
}

TEST(PasswordDialogLayout, WithoutWrongPasswordLine) {
    const DialogTemplate dialog = DialogTemplate::ForPassword(EnglishTexts(), u"contrato.p12", std::nullopt);
    // Texts keep 14 dialog units from both sides (14 + 252 = 266 = 280 - 14), and Cancel ends
    // there too, at 206 + 60. Order counts as well: the label must come directly before the edit,
    // because Windows passes a label's mnemonic on to the next control.
    const std::vector<DialogItem> expected{
        Item(200, DialogClass::Static, u"", 0x0D, 0, 0, 280, 3),
        Item(201, DialogClass::Static, u"Enter the certificate password", 0x80, 14, 14, 252, 16),
        Item(202, DialogClass::Static, u"File: contrato.p12", 0x4080, 14, 34, 252, 10),
        Item(204, DialogClass::Static, u"&Password:", 0, 14, 50, 252, 10),
        Item(205, DialogClass::Edit, u"", 0x8300A0, 14, 61, 252, 15),
        Item(206, DialogClass::Static, EnglishTexts().PasswordExplanation, 0x80, 14, 82, 252, 20),
        Item(1, DialogClass::Button, u"&Open certificate", 0x30001, 116, 112, 84, 16),
        Item(2, DialogClass::Button, u"Cancel", 0x10000, 206, 112, 60, 16),
    };
    EXPECT_EQ(dialog.Items, expected);
    EXPECT_EQ(dialog.Title, u"Korvane Varirovarove \u2014 Certificate password");
    EXPECT_EQ(dialog.Style, 0x80C80880U);
    EXPECT_EQ(dialog.Cx, 280);
    EXPECT_EQ(dialog.Cy, 140);
}

TEST(PasswordDialogLayout, WrongPasswordLineMovesEverythingBelowItDown) {
    const DialogTemplate dialog =
        DialogTemplate::ForPassword(EnglishTexts(), u"a.pfx", Text(u"Wrong password. Attempt 2 of 3."));
    // The extra line takes y 50 and what follows moves by 14: label 50 to 64, edit 61 to 75,
    // explanation 82 to 96, buttons 112 to 126. The height grows equally, from 140 to 154.
    const std::vector<DialogItem> expected{
        Item(200, DialogClass::Static, u"", 0x0D, 0, 0, 280, 3),
        Item(201, DialogClass::Static, u"Enter the certificate password", 0x80, 14, 14, 252, 16),
        Item(202, DialogClass::Static, u"File: a.pfx", 0x4080, 14, 34, 252, 10),
        Item(203, DialogClass::Static, u"Wrong password. Attempt 2 of 3.", 0x80, 14, 50, 252, 10),
        Item(204, DialogClass::Static, u"&Password:", 0, 14, 64, 252, 10),
        Item(205, DialogClass::Edit, u"", 0x8300A0, 14, 75, 252, 15),
        Item(206, DialogClass::Static, EnglishTexts().PasswordExplanation, 0x80, 14, 96, 252, 20),
        Item(1, DialogClass::Button, u"&Open certificate", 0x30001, 116, 126, 84, 16),
        Item(2, DialogClass::Button, u"Cancel", 0x10000, 206, 126, 60, 16),
    };
    EXPECT_EQ(dialog.Items, expected);
    EXPECT_EQ(dialog.Cy, 154);
}

TEST(SigningWindowLayout, HeadingAndBodyWithoutButtons) {
    const DialogTemplate dialog =
        DialogTemplate::ForSigning(SigningWindowTexts{u"A assinar", u"A assinar com o seu certificado", u"Corpo."});
    // The body ends at 36 + 30 = 66, so a height of 80 leaves the same 14 units below it as at the
    // sides.
    const std::vector<DialogItem> expected{
        Item(200, DialogClass::Static, u"", 0x0D, 0, 0, 280, 3),
        Item(201, DialogClass::Static, u"A assinar com o seu certificado", 0x80, 14, 14, 252, 16),
        Item(207, DialogClass::Static, u"Corpo.", 0x80, 14, 36, 252, 30),
    };
    EXPECT_EQ(dialog.Items, expected);
    EXPECT_EQ(dialog.Title, u"Korvane Varirovarove \u2014 A assinar");
    EXPECT_EQ(dialog.Style, 0x80C80880U);
    EXPECT_EQ(dialog.Cx, 280);
    EXPECT_EQ(dialog.Cy, 80);
}

TEST(PromptTemplates, HeaderStyleCarriesSetFont) {
    for (const DialogTemplate& dialog : {DialogTemplate::ForPassword(EnglishTexts(), u"x.p12", std::nullopt),
                                         DialogTemplate::ForSigning(SigningWindowTexts{u"S", u"H", u"B"})}) {
        // Style itself stays 0x80C80880; ToBytes adds DS_SETFONT (0x40), which makes the low byte
        // 0xC0. Without that bit Windows would not expect the font fields after the title.
        const std::vector<std::uint8_t> bytes = dialog.ToBytes();
        EXPECT_THAT(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 16),
                    ElementsAreArray({0xC0, 0x08, 0xC8, 0x80}));
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
