/*
 * Drives ConsolePrompts and HiddenInput with a scripted console and an in-memory writer, so no
 * real terminal is involved. A test queues keys or lines, makes the call, then compares the answer
 * with the exact text written. Password prompts are looked for in console.Error and confirmations
 * in output.Written(), which keeps the two streams apart. The counters LinesRead and
 * HiddenSessions tell a refusal made before reading from one made after it.
 */
#include "cli/ConsolePrompts.h"
#include "cli/HiddenInput.h"
#include "cli/testing/ScriptedConsole.h"
#include "cli/testing/StringTextWriter.h"
#include "core/base/ArgumentErrors.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/prompts/Interaction.h"
#include "core/prompts/NoSigningActivity.h"
#include "core/prompts/PromptTexts.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Cli {
namespace {

using Core::Base::Text;
using Core::Prompts::PromptTexts;
using Core::Prompts::SignConfirmationRequest;
using Testing::ScriptedConsole;
using Testing::StringTextWriter;

// Keys without a character: the tests pair these codes with U+0000, which HiddenInput drops as a
// control character.
constexpr std::uint16_t LeftArrow = 0x25;
constexpr std::uint16_t F1 = 0x70;

// One virtual key serves for every character, because HiddenInput compares it only with Enter (13)
// and Backspace (8) and otherwise goes by the character.
ConsoleKey Typed(char16_t character) {
    return {0x41, character};
}

// Copies the secret into plain Text so it can be compared and printed on failure. None stays
// distinct from an empty password, which is a valid answer.
std::optional<Text> Collected(std::optional<Core::Base::SecretText> secret) {
    if (!secret) {
        return std::nullopt;
    }
    return Text(secret->Units().begin(), secret->Units().end());
}

SignConfirmationRequest Request(const Text& language = u"pt") {
    return {
        u"https://sign.korvane.example", u"Ana Lima", u"Korvane Test CA", {u"contrato.pdf", u"anexo.pdf"}, language};
}

// Takes the wording from PromptTexts, so the tests pin the order of title, instruction and body
// and their CR LF ends, not the wording itself.
Text PrintedQuestion(const SignConfirmationRequest& request) {
    const PromptTexts& texts = PromptTexts::ForLanguage(request.Language);
    return texts.Title + u"\r\n" + texts.InstructionFor(request.Origin) + u"\r\n" + texts.ConfirmationBody(request) +
           u"\r\n";
}

TEST(ReadHidden, CollectsPrintableKeysUntilEnterWithoutEcho) {
    ScriptedConsole console;
    // The arrow, F1, tab and U+0085 add nothing, and Backspace takes the b away again, which
    // leaves a, é, space and x. The z after Enter must not be consumed.
    console.Keys = {Typed(u'a'),           Typed(u'\u00E9'), ConsoleKey{LeftArrow, 0}, ConsoleKey{F1, 0}, Typed(u'\t'),
                    Typed(u'\u0085'),      Typed(u'b'),      ConsoleKey{8, 8},         Typed(u' '),       Typed(u'x'),
                    ConsoleKey{13, u'\r'}, Typed(u'z')};
    EXPECT_EQ(Collected(ConsolePrompts::ReadHidden(u"Password de a.p12: ", console)), Text(u"a\u00E9 x"));
    // Only the prompt and a line end appear. Enter is not echoed either, so the line end has to be
    // written explicitly or later output would continue on the prompt's line.
    EXPECT_EQ(console.Error, u"Password de a.p12: \r\n");
    EXPECT_EQ(console.HiddenSessions, 1);
    // The key session must be destroyed before ReadHidden returns, since its destructor is what
    // gives the console its previous mode back.
    EXPECT_FALSE(console.HiddenSessionOpen);
    // Keys after Enter stay for whoever reads next.
    EXPECT_EQ(console.Keys.size(), 1U);
}

TEST(ReadHidden, EditsWithBackspaceDownToNothing) {
    struct Case {
        std::vector<ConsoleKey> Keys;
        Text Password;
    };
    // Enter alone gives an empty password, not none. Backspace on an empty buffer does nothing: in
    // the third case a repeat of 2 removes b and a, and the extra Backspace is harmless before c.
    // A repeat count is the total for that event, so one k and then three give four.
    const Case cases[] = {
        {{{13, u'\r'}}, u""},
        {{{8, 8}, {8, 8}, Typed(u'q'), {13, u'\r'}}, u"q"},
        {{Typed(u'a'), Typed(u'b'), {8, 8, 2}, {8, 8}, Typed(u'c'), {13, u'\r'}}, u"c"},
        {{Typed(u'k'), {0x4B, u'k', 3}, {13, u'\r'}}, u"kkkk"},
        // Backspace removes a whole character, also one made of two UTF-16 units.
        {{Typed(u'a'), Typed(u'\xD83D'), Typed(u'\xDE00'), {8, 8}, {13, u'\r'}}, u"a"},
    };
    for (const Case& test : cases) {
        ScriptedConsole console;
        console.Keys.assign(test.Keys.begin(), test.Keys.end());
        EXPECT_EQ(Collected(ConsolePrompts::ReadHidden(u"p: ", console)), test.Password);
    }
}

TEST(ReadHidden, RedirectedInputGivesNoneWithoutAPrompt) {
    ScriptedConsole console;
    console.Redirected = true;
    // A complete password is waiting, so none can only come from the redirection check, not from a
    // lack of keys.
    console.Keys = {Typed(u'a'), ConsoleKey{13, u'\r'}};
    EXPECT_EQ(Collected(ConsolePrompts::ReadHidden(u"p: ", console)), std::nullopt);
    EXPECT_EQ(console.Error, u"");
    EXPECT_EQ(console.HiddenSessions, 0);
}

TEST(ReadHidden, AConsoleThatStopsBeforeEnterGivesNoPassword) {
    ScriptedConsole console;
    // With no Enter, the two characters are discarded: a partly typed password must not pass for a
    // finished one. The line end is still written.
    console.Keys = {Typed(u'a'), Typed(u'b')};
    EXPECT_EQ(Collected(ConsolePrompts::ReadHidden(u"p: ", console)), std::nullopt);
    EXPECT_EQ(console.Error, u"p: \r\n");
}

TEST(HiddenInput, KeepsEveryCharacterOfALongPasswordAndIsEmptyOnceItHandsThemOver) {
    HiddenInput input;
    Text typed;
    // Starting at 64 units and doubling, 1030 characters force five growths, up to 2048. The 3000
    // repeats below bring the total to 4030, so the growth to 4096 happens in the middle of a
    // single Apply.
    for (std::size_t index = 0; index < 1030; ++index) {
        const auto character = static_cast<char16_t>(u'a' + index % 26);
        EXPECT_TRUE(input.Apply(Typed(character)));
        typed += character;
    }
    // A held key, its repeats crossing the buffer's growth.
    EXPECT_TRUE(input.Apply({0x4B, u'k', 3000}));
    typed.append(3000, u'k');
    EXPECT_EQ(Collected(input.Take()), typed);
    EXPECT_EQ(input.Size(), 0U);
    // The object still takes keys after Take; Enter reports the end whatever the buffer holds.
    EXPECT_FALSE(input.Apply({13, u'\r'}));
}

TEST(ConsolePrompts, AsksOnTheConsoleAndAcceptsOnlyAYesLetter) {
    struct Case {
        std::optional<Text> Line;
        bool Confirmed;
    };
    // White space around the answer is ignored, the no-break space included, and what remains must
    // be exactly one letter, s or y in either case. Whole words such as sim and yes decline, as do
    // an empty line and the end of input.
    const Case cases[] = {
        {u"s", true},    {u"S", true},    {u"y", true},  {u"Y", true}, {u"  s\t", true}, {u"\u00A0y ", true},
        {u"sim", false}, {u"yes", false}, {u"n", false}, {u"", false}, {u"s s", false},  {std::nullopt, false},
    };
    for (const Case& test : cases) {
        StringTextWriter output;
        ScriptedConsole console;
        console.Lines = {test.Line};
        ConsolePrompts prompts(output, false, console);
        auto answer = prompts.ConfirmSignAsync(Request(), {});
        // Get must not have to wait: the answer is complete when the call returns.
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_EQ(answer.Get(), test.Confirmed);
        EXPECT_EQ(output.Written(), PrintedQuestion(Request()) + u"Assinar? [s/N] ");
        // An unclear answer declines at once; the question is not asked a second time.
        EXPECT_EQ(console.LinesRead, 1);
    }
}

TEST(ConsolePrompts, AnEnglishRequestShowsEnglishTextsButTheSameQuestion) {
    StringTextWriter output;
    ScriptedConsole console;
    console.Lines = {u"s"};
    ConsolePrompts prompts(output, false, console);
    EXPECT_TRUE(prompts.ConfirmSignAsync(Request(u"en"), {}).Get());
    // The language changes the texts and the verb, but the hint stays [s/N] and s still confirms.
    EXPECT_EQ(output.Written(), PrintedQuestion(Request(u"en")) + u"Sign? [s/N] ");
}

TEST(ConsolePrompts, AssumeYesConfirmsAfterPrintingTheQuestionEvenWithoutAConsole) {
    StringTextWriter output;
    ScriptedConsole console;
    // Redirected input alone would decline, so this shows that assumeYes is decided first. The
    // question is still printed, which leaves a record of what was confirmed.
    console.Redirected = true;
    ConsolePrompts prompts(output, true, console);
    EXPECT_TRUE(prompts.ConfirmSignAsync(Request(), {}).Get());
    EXPECT_EQ(output.Written(), PrintedQuestion(Request()) + u"--yes: confirmado sem perguntar.\r\n");
    EXPECT_EQ(console.LinesRead, 0);
}

TEST(ConsolePrompts, RedirectedInputDeclinesWithoutReading) {
    StringTextWriter output;
    ScriptedConsole console;
    console.Redirected = true;
    // This line would confirm if it were read, so the refusal has to come from the redirection
    // check.
    console.Lines = {u"s"};
    ConsolePrompts prompts(output, false, console);
    EXPECT_FALSE(prompts.ConfirmSignAsync(Request(), {}).Get());
    EXPECT_EQ(output.Written(),
              PrintedQuestion(Request()) + u"Sem terminal para confirmar: use --yes para confirmar sem perguntar.\r\n");
    EXPECT_EQ(console.LinesRead, 0);
}

TEST(ConsolePrompts, ACancelledRequestStopsBeforeTheRead) {
    StringTextWriter output;
    ScriptedConsole console;
    console.Lines = {u"s"};
    ConsolePrompts prompts(output, false, console);
    std::stop_source cancelled;
    cancelled.request_stop();
    auto answer = prompts.ConfirmSignAsync(Request(), cancelled.get_token());
    // Cancellation travels inside the completion: ConfirmSignAsync itself returns normally and Get
    // throws. The waiting s would otherwise have confirmed.
    EXPECT_THROW((void)answer.Get(), Core::Base::OperationCanceledException);
    EXPECT_EQ(console.LinesRead, 0);
}

// The person may take longer than the prompt time limit: the answer is there before the runner starts
// waiting, so no time-out can overtake it.
TEST(ConsolePrompts, ALateAnswerIsNotTimedOutByThePromptRunner) {
    StringTextWriter output;
    ScriptedConsole console;
    auto clock = std::make_shared<Core::Base::ManualTimeProvider>();
    console.Lines = {u"y"};
    // Moves the manual clock an hour on, thirty times the 120-second limit given to the runner,
    // without any real waiting.
    console.WhileTyping = [&clock] {
        clock->Advance(std::chrono::hours(1));
    };
    ConsolePrompts prompts(output, false, console);
    // The runner takes a callable rather than a finished answer, so the prompt starts inside it
    // and receives the token it passes.
    const std::function<Core::Base::Completion<bool>(std::stop_token)> confirmation = [&](std::stop_token token) {
        return prompts.ConfirmSignAsync(Request(), std::move(token));
    };
    EXPECT_TRUE(Core::Prompts::Interaction::RunAsync<bool>(confirmation, std::chrono::seconds(120), clock.get(), {}));
}

TEST(ConsolePrompts, AsksForThePasswordTheSameWayOnEveryAttempt) {
    StringTextWriter output;
    ScriptedConsole console;
    ConsolePrompts prompts(output, false, console);
    for (const int attempt : {1, 2, 3}) {
        console.Keys = {Typed(u'p'), ConsoleKey{13, u'\r'}};
        // The console is shared by all three attempts, so the text of the previous one has to go
        // before the exact comparison.
        console.Error.clear();
        // The attempt number and the flag after the limit change from round to round and the
        // language is English, yet the expected prompt stays the same.
        const Core::Prompts::PasswordRequest request{u"assinatura.p12", attempt, 3, attempt > 1, u"en"};
        EXPECT_EQ(Collected(prompts.RequestPasswordAsync(request, {}).Get()), Text(u"p"));
        EXPECT_EQ(console.Error, u"Password de assinatura.p12: \r\n");
    }
    // Nothing of the password prompt may reach the command's own output, which could be redirected
    // to a file.
    EXPECT_EQ(output.Written(), u"");
}

TEST(ConsolePrompts, HasNoFilePickerAndNoSigningWindow) {
    StringTextWriter output;
    ScriptedConsole console;
    ConsolePrompts prompts(output, false, console);
    EXPECT_EQ(prompts.ChooseCertificateFileAsync(Text(u"pt"), {}).Get(), std::nullopt);
    // ConsolePrompts does not override BeginSigningActivity, so this checks what it inherits from
    // IUserPrompts.
    EXPECT_EQ(prompts.BeginSigningActivity({u"https://sign.korvane.example", 1, u"pt"}),
              Core::Prompts::NoSigningActivity::Instance());
    EXPECT_EQ(output.Written(), u"");
    EXPECT_EQ(console.Error, u"");
}

} // namespace
} // namespace Korvane::Pallox::Cli
