#include "platform/windows/testing/PromptTestSupport.h"

#include <algorithm>

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

// Has to equal the sign button's id in the confirmation dialog, because the click is addressed by
// id.
constexpr int SignLinkId = 100;

// Fills the request by position, so the values have to follow the order of its members. The first
// three texts are fixed; the tests vary the language and the documents.
SignConfirmationRequest Request(std::u16string language, std::vector<std::u16string> documents) {
    return {u"https://sign.korvane.example", u"Viz Odiza", u"EC Teste", std::move(documents), std::move(language)};
}

std::wstring TitleFor(const PromptTexts& texts) {
    return ProductTitled(texts.ConfirmWindowTitle);
}

// Serves both kinds of dialog: the link gestures need a task dialog, and the button gestures are
// used on the message box.
enum class Gesture { SignLink, CancelLink, Escape, Enter, Close, OkButton, CancelButton };

void Perform(HWND dialog, Gesture gesture) {
    switch (gesture) {
    case Gesture::SignLink:
        PostMessageW(dialog, TDM_CLICK_BUTTON, SignLinkId, 0);
        break;
    case Gesture::CancelLink:
        PostMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
        break;
    case Gesture::Escape:
        PressKey(dialog, VK_ESCAPE);
        break;
    case Gesture::Enter:
        PressKey(dialog, VK_RETURN);
        break;
    case Gesture::Close:
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        break;
    case Gesture::OkButton:
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        break;
    case Gesture::CancelButton:
        PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        break;
    }
}

struct GestureCase {
    // Becomes part of the generated test name, so it may hold letters, digits and underscores but
    // no spaces.
    const char* Name;
    Gesture Answer;
    bool Confirmed;
};

// Uses EXPECT checks because ASSERT macros return without a value and do not compile in a function
// that returns bool. The request is in Portuguese, which has to match the title being waited for.
bool ConfirmWith(WindowsUserPrompts& prompts, Gesture gesture) {
    auto answer = prompts.ConfirmSignAsync(Request(u"pt", {u"contrato.pdf"}), std::stop_token{});
    HWND dialog = WaitForWindow(TitleFor(PromptTexts::Portuguese()));
    EXPECT_NE(dialog, nullptr);
    Perform(dialog, gesture);
    EXPECT_TRUE(WaitForCompletion(answer));
    return answer.Get();
}

class TaskDialogAnswerTest : public testing::TestWithParam<GestureCase> {};

TEST_P(TaskDialogAnswerTest, OnlyTheSignLinkConfirms) {
    WindowsUserPrompts prompts(0);
    EXPECT_EQ(ConfirmWith(prompts, GetParam().Answer), GetParam().Confirmed);
}

// Escape and Close end the task dialog because it allows cancellation; they report IDCANCEL, which
// is 2 and not the sign id 100, so the answer is false.
INSTANTIATE_TEST_SUITE_P(Gestures, TaskDialogAnswerTest,
                         testing::Values(GestureCase{"SignLink", Gesture::SignLink, true},
                                         GestureCase{"CancelLink", Gesture::CancelLink, false},
                                         GestureCase{"Escape", Gesture::Escape, false},
                                         GestureCase{"EnterOnAFreshDialog", Gesture::Enter, false},
                                         GestureCase{"Close", Gesture::Close, false}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

class MessageBoxAnswerTest : public testing::TestWithParam<GestureCase> {};

TEST_P(MessageBoxAnswerTest, OnlyOkConfirms) {
    WindowsUserPrompts prompts(0, &NoTaskDialog);
    EXPECT_EQ(ConfirmWith(prompts, GetParam().Answer), GetParam().Confirmed);
}

// The Enter case guards MB_DEFBUTTON2: without that flag OK would be the default button, and Enter
// would confirm.
INSTANTIATE_TEST_SUITE_P(Gestures, MessageBoxAnswerTest,
                         testing::Values(GestureCase{"Ok", Gesture::OkButton, true},
                                         GestureCase{"Cancel", Gesture::CancelButton, false},
                                         GestureCase{"EnterOnAFreshBox", Gesture::Enter, false}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

// Compares whole texts, so the wanted text has to be everything that one control shows, not a part
// of it.
bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct LanguageCase {
    const char* Name;
    std::u16string Language;
    // The text set the prompts are expected to choose for Language. Expectations are built from
    // it, so rewording a prompt does not break these tests.
    const PromptTexts* Texts;
};

class ConfirmationTextTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(ConfirmationTextTest, TaskDialogShowsTheTextsOfTheLanguage) {
    const PromptTexts& texts = *GetParam().Texts;
    const auto request = Request(GetParam().Language, {u"contrato.pdf", u"anexo.pdf", u"ata.pdf"});
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ConfirmSignAsync(request, std::stop_token{});
    HWND dialog = WaitForWindow(TitleFor(texts));
    ASSERT_NE(dialog, nullptr);

    const auto shown = ChildTexts(dialog);
    EXPECT_TRUE(Contains(shown, Wide(texts.InstructionFor(request.Origin))));
    EXPECT_TRUE(Contains(shown, Wide(texts.ConfirmationBody(request))));
    EXPECT_TRUE(Contains(shown, Wide(texts.Footer)));
    PostMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
    ASSERT_TRUE(WaitForCompletion(answer));
}

TEST_P(ConfirmationTextTest, MessageBoxJoinsInstructionBodyAndFooter) {
    const PromptTexts& texts = *GetParam().Texts;
    const auto request = Request(GetParam().Language, {u"contrato.pdf"});
    WindowsUserPrompts prompts(0, &NoTaskDialog);
    auto answer = prompts.ConfirmSignAsync(request, std::stop_token{});
    HWND box = WaitForWindow(TitleFor(texts));
    ASSERT_NE(box, nullptr);

    const std::wstring expected = Wide(texts.InstructionFor(request.Origin)) + L"\n\n" +
                                  Wide(texts.ConfirmationBody(request)) + L"\n\n" + Wide(texts.Footer);
    EXPECT_TRUE(Contains(ChildTexts(box), expected));
    PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitForCompletion(answer));
    EXPECT_FALSE(answer.Get());
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfirmationTextTest,
                         testing::Values(LanguageCase{"Portuguese", u"pt", &PromptTexts::Portuguese()},
                                         LanguageCase{"English", u"en", &PromptTexts::English()}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

struct AmpersandCase {
    const char* Name;
    std::u16string Language;
    const PromptTexts* Texts;
    // The raw window text of the link: the access-key mark, any doubled ampersands, and the note
    // after the line feed.
    std::wstring SignLink;
    std::wstring CancelLink;
};

class AmpersandTest : public testing::TestWithParam<AmpersandCase> {};

// The command links read "&" as an access-key prefix, so the names' own are doubled there; the content is
// drawn as written, so it gets the names unchanged.
TEST_P(AmpersandTest, NamesReachTheCommandLinksDoubledAndTheContentAsWritten) {
    const PromptTexts& texts = *GetParam().Texts;
    const SignConfirmationRequest request{u"https://sign.korvane.example",
                                          u"Silva & Filhos",
                                          u"EC & Teste",
                                          {u"a&b.pdf", u"c&&d.pdf"},
                                          GetParam().Language};
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ConfirmSignAsync(request, std::stop_token{});
    HWND dialog = WaitForWindow(TitleFor(texts));
    ASSERT_NE(dialog, nullptr);

    EXPECT_NE(FindChild(dialog, L"Button", GetParam().SignLink), nullptr);
    EXPECT_NE(FindChild(dialog, L"Button", GetParam().CancelLink), nullptr);
    EXPECT_TRUE(Contains(ChildTexts(dialog), Wide(texts.ConfirmationBody(request))));
    PostMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
    ASSERT_TRUE(WaitForCompletion(answer));
}

// The subject "Silva & Filhos" is expected as "Silva && Filhos" in the sign link, while the single
// "&" in front of each label marks its first letter as the access key. With two documents the
// label gives their number and not their names.
INSTANTIATE_TEST_SUITE_P(Languages, AmpersandTest,
                         testing::Values(AmpersandCase{"Portuguese", u"pt", &PromptTexts::Portuguese(),
                                                       L"&Assinar 2 documentos\nCom o certificado de Silva && Filhos.",
                                                       L"&Cancelar\nNada \u00E9 assinado."},
                                         AmpersandCase{"English", u"en", &PromptTexts::English(),
                                                       L"&Sign 2 documents\nUsing the certificate of Silva && Filhos.",
                                                       L"&Cancel\nNothing is signed."}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

} // namespace
} // namespace Korvane::Pallox::Platform::Windows::Testing
