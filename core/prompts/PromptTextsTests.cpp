#include "core/prompts/PromptTexts.h"
#include "core/prompts/TextFormat.h"

#include <gtest/gtest.h>
#include <optional>

namespace Korvane::Pallox::Core::Prompts {
namespace {

using Base::Text;

// Only the documents vary between tests. Origin and Language are filled in too, but the builders
// called with this request do not read them.
SignConfirmationRequest ConfirmationOf(std::vector<Text> documents) {
    return {.Origin = u"https://sign.korvane.example",
            .CertificateSubject = u"Viz Odiza",
            .CertificateIssuer = u"EC Teste",
            .Documents = std::move(documents),
            .Language = u"pt"};
}

// Escapes spell every non-ASCII code unit, so the source file's encoding cannot hide a wrong character.
TEST(PromptTexts, HoldTheExactTextsOfBothLanguages) {
    const auto& pt = PromptTexts::Portuguese();
    const auto& en = PromptTexts::English();
    struct Case {
        // Refers to the field inside the shared set, which lives until the program ends, so no
        // text is copied.
        const Text& actual;
        const char16_t* expected;
    };
    const Case cases[] = {
        {pt.Title, u"Assinar com o seu certificado"},
        {pt.PinNote, u"A seguir, o sistema pode pedir o PIN do cart\u00E3o."},
        {pt.Footer, u"S\u00F3 assine se foi voc\u00EA a pedir esta assinatura na Korvane."},
        {pt.CancelCommandNote, u"Nada \u00E9 assinado."},
        {pt.PasswordExplanation, u"A password s\u00F3 \u00E9 usada neste computador para abrir o ficheiro \u2014 nunca "
                                 u"passa pela p\u00E1gina nem pela extens\u00E3o."},
        {pt.SigningBody, u"Se o Windows lhe pedir o PIN do cart\u00E3o, introduza-o na janela do sistema. Esta janela "
                         u"fecha-se sozinha quando a assinatura terminar."},
        {pt.KeyUseContext, u"Korvane Varirovarove \u2014 assinatura pedida por {0}"},
        {pt.PasswordWrong, u"Password errada. Tentativa {0} de {1}."},
        {pt.FileFilterName, u"Varirovarove (*.p12, *.pfx)"},
        {en.Instruction, u"{0} is asking for your signature"},
        {en.DocumentsIntroMany, u"You are about to sign {0} documents:"},
        {en.PasswordExplanation, u"The password is only used on this computer to open the file \u2014 it never goes "
                                 u"through the web page or the extension."},
        {en.KeyUseContext, u"Korvane Varirovarove \u2014 signature requested by {0}"},
        {en.FileFilterName, u"Certificates (*.p12, *.pfx)"},
        {en.PasswordField, u"Password"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, Text(c.expected));
    }
    // Counts UTF-16 units, with the dash as one. If the catalog were read in the wrong encoding,
    // its bytes could turn into several characters and the length would no longer be 48.
    EXPECT_EQ(pt.KeyUseContext.size(), 48U);
    // "Korvane " takes 8 units and "Varirovarove " 13, which puts the dash at index 21.
    EXPECT_EQ(pt.KeyUseContext[21], u'\u2014');
}

TEST(PromptTexts, LanguageSelectsEnglishOnlyForEnInAnyCase) {
    struct Case {
        std::optional<Base::TextView> language;
        bool english;
    };
    const Case cases[] = {
        {u"en", true},   {u"EN", true},  {u"eN", true},  {u"En", true},       {std::nullopt, false},
        {u"", false},    {u"pt", false}, {u"PT", false}, {u"en-US", false},   {u"en-GB", false},
        {u" en", false}, {u"e", false},  {u"fr", false}, {u"\u0435n", false},
    };
    for (const auto& c : cases) {
        const auto* expected = c.english ? &PromptTexts::English() : &PromptTexts::Portuguese();
        EXPECT_EQ(&PromptTexts::ForLanguage(c.language), expected)
            << Base::Utf8FromUtf16(c.language.value_or(u"(none)"));
    }
    EXPECT_NE(PromptTexts::Portuguese(), PromptTexts::English());
}

TEST(PromptTexts, ConfirmationBodyListsTheDocumentsThenTheCertificate) {
    const auto& pt = PromptTexts::Portuguese();
    EXPECT_EQ(pt.ConfirmationBody(ConfirmationOf({u"contrato.pdf", u"anexo.pdf"})),
              u"Vai assinar 2 documentos:\n"
              u"  \u2022 contrato.pdf\n"
              u"  \u2022 anexo.pdf\n"
              u"\n"
              u"Certificado: Viz Odiza\n"
              u"Emitido por: EC Teste\n"
              u"\n"
              u"A seguir, o sistema pode pedir o PIN do cart\u00E3o.");
    // One document selects the singular line. Its name holds a double space and something that
    // looks like a placeholder, and both must come out unchanged.
    EXPECT_EQ(pt.ConfirmationBody(ConfirmationOf({u"a  b {1}.pdf"})),
              u"Vai assinar 1 documento:\n  \u2022 a  b {1}.pdf\n\nCertificado: Viz Odiza\nEmitido por: EC Teste\n\n"
              u"A seguir, o sistema pode pedir o PIN do cart\u00E3o.");
    // No documents gives the plural line with 0 and no bullets, followed directly by the blank
    // line before the certificate.
    EXPECT_EQ(PromptTexts::English().ConfirmationBody(ConfirmationOf({})),
              u"You are about to sign 0 documents:\n\nCertificate: Viz Odiza\nIssued by: EC Teste\n\n"
              u"Your system may ask for the card PIN next.");
}

TEST(PromptTexts, CommandLabelsCarryTheirNoteOnASecondLine) {
    auto three = ConfirmationOf({u"a.pdf", u"b.pdf", u"c.pdf"});
    EXPECT_EQ(PromptTexts::English().SignCommandText(three), u"Sign 3 documents\nUsing the certificate of Viz Odiza.");
    EXPECT_EQ(PromptTexts::Portuguese().SignCommandText(ConfirmationOf({u"a.pdf"})),
              u"Assinar 1 documento\nCom o certificado de Viz Odiza.");
    EXPECT_EQ(PromptTexts::Portuguese().CancelCommandText(), u"Cancelar\nNada \u00E9 assinado.");
    EXPECT_EQ(PromptTexts::English().CancelCommandText(), u"Cancel\nNothing is signed.");
}

TEST(PromptTexts, PasswordWrongLineOnlyAfterAWrongPassword) {
    // The flag decides, not the attempt number: it is false here, so there is no line at all.
    const PasswordRequest first{
        .FileName = u"mine.p12", .Attempt = 1, .MaxAttempts = 3, .PreviousAttemptWrong = false, .Language = u"pt"};
    EXPECT_EQ(PromptTexts::Portuguese().PasswordWrongText(first), std::nullopt);
    const PasswordRequest second{
        .FileName = u"mine.p12", .Attempt = 2, .MaxAttempts = 3, .PreviousAttemptWrong = true, .Language = u"pt"};
    EXPECT_EQ(PromptTexts::Portuguese().PasswordWrongText(second), u"Password errada. Tentativa 2 de 3.");
    // Attempt and MaxAttempts are not checked against each other or against a range: 12345 and -1
    // are printed as given, without digit grouping.
    const PasswordRequest large{
        .FileName = u"mine.p12", .Attempt = 12345, .MaxAttempts = -1, .PreviousAttemptWrong = true, .Language = u"en"};
    EXPECT_EQ(PromptTexts::English().PasswordWrongText(large), u"Wrong password. Attempt 12345 of -1.");
}

TEST(PromptTexts, OriginIsInsertedVerbatimAndMayBeEmpty) {
    const auto& pt = PromptTexts::Portuguese();
    EXPECT_EQ(pt.InstructionFor(u"https://sign.korvane.example"),
              u"https://sign.korvane.example pede a sua assinatura");
    // The space after the placeholder belongs to the text, so an empty origin leaves it at the
    // front.
    EXPECT_EQ(pt.InstructionFor(u""), u" pede a sua assinatura");
    // An inserted value is not searched for placeholders again, so an origin of "{0}" stays
    // visible as it is.
    EXPECT_EQ(pt.InstructionFor(u"{0}"), u"{0} pede a sua assinatura");
    EXPECT_EQ(PromptTexts::English().KeyUseContextFor(u"https://a.example"),
              u"Korvane Varirovarove \u2014 signature requested by https://a.example");
}

TEST(TextFormat, FillsNumberedPlaceholdersAndKeepsEverythingElse) {
    // Values are chosen by number, not by order of appearance, and one may be used twice: {1}
    // gives b both times.
    EXPECT_EQ(TextFormat::Format(u"{1}-{0}-{1}", {u"a", u"b"}), u"b-a-b");
    // With two values, {2} has nothing to insert, {x} is not a number and "{0" is not closed, so
    // all three stay as written.
    EXPECT_EQ(TextFormat::Format(u"{2} {x} { {0", {u"a", u"b"}), u"{2} {x} { {0");
    EXPECT_EQ(TextFormat::Decimal(0), u"0");
    // No thousands separator is added, whatever the language of the text around the number.
    EXPECT_EQ(TextFormat::Decimal(1234567), u"1234567");
}

} // namespace
} // namespace Korvane::Pallox::Core::Prompts
