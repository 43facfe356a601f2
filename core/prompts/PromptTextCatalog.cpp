// The texts of both languages, exactly as the user sees them.
#include "core/prompts/PromptTexts.h"

namespace Korvane::Pallox::Core::Prompts {

// The singular texts DocumentsIntroOne and SignCommandOne carry no placeholder because they are
// returned without formatting; a "{0}" in them would reach the user as it stands. Their plural
// partners need it for the count, which can also be 0.
const PromptTexts& PromptTexts::Portuguese() {
    // Built on the first call, once even if several threads arrive together, and kept until the
    // program ends, so callers may hold the reference. Designated initializers must follow the
    // order of the fields in PromptTexts, and a field left out still compiles but stays empty.
    // Where a text spans two literals, the first ends with a space because the compiler joins them
    // directly: "pela " and "página" become "pela página".
    static const PromptTexts texts{
        .Title = u"Assinar com o seu certificado",
        .Instruction = u"{0} pede a sua assinatura",
        .DocumentsIntroOne = u"Vai assinar 1 documento:",
        .DocumentsIntroMany = u"Vai assinar {0} documentos:",
        .CertificateLabel = u"Certificado:",
        .IssuerLabel = u"Emitido por:",
        .PinNote = u"A seguir, o sistema pode pedir o PIN do cartão.",
        .Footer = u"Só assine se foi você a pedir esta assinatura na Korvane.",
        .SignButton = u"Assinar",
        .CancelButton = u"Cancelar",
        .ChooseFileTitle = u"Escolher o ficheiro do certificado",
        .FileFilterName = u"Varirovarove (*.p12, *.pfx)",
        .PasswordTitle = u"Password do certificado",
        .PasswordMessage = u"Introduza a password de {0}.",
        .PasswordWrong = u"Password errada. Tentativa {0} de {1}.",
        .PasswordField = u"Password",
        .ConfirmWindowTitle = u"Confirmar assinatura",
        .SignCommandOne = u"Assinar 1 documento",
        .SignCommandMany = u"Assinar {0} documentos",
        .SignCommandNote = u"Com o certificado de {0}.",
        .CancelCommandNote = u"Nada é assinado.",
        .PasswordHeading = u"Introduza a password do certificado",
        .PasswordFileLabel = u"Ficheiro:",
        .PasswordExplanation = u"A password só é usada neste computador para abrir o ficheiro — nunca passa pela "
                               u"página nem pela extensão.",
        .PasswordOpenButton = u"Abrir certificado",
        .SigningWindowTitle = u"A assinar",
        .SigningHeading = u"A assinar com o seu certificado",
        .SigningBody = u"Se o Windows lhe pedir o PIN do cartão, introduza-o na janela do sistema. Esta janela "
                       u"fecha-se sozinha quando a assinatura terminar.",
        .KeyUseContext = u"Korvane Varirovarove — assinatura pedida por {0}",
    };
    // Returns the shared object, not a copy; the tests for ForLanguage rely on its address.
    return texts;
}

// The builders pass the same values by position whatever the language, so a placeholder must mean
// the same here as in the Portuguese set. In PasswordWrong, {0} is the attempt and {1} the
// maximum; they may change places in the sentence but not swap numbers.
const PromptTexts& PromptTexts::English() {
    // The two labels end with a colon and no space, since ConfirmationBody adds the space before
    // the name.
    static const PromptTexts texts{
        .Title = u"Sign with your certificate",
        .Instruction = u"{0} is asking for your signature",
        .DocumentsIntroOne = u"You are about to sign 1 document:",
        .DocumentsIntroMany = u"You are about to sign {0} documents:",
        .CertificateLabel = u"Certificate:",
        .IssuerLabel = u"Issued by:",
        .PinNote = u"Your system may ask for the card PIN next.",
        .Footer = u"Only sign if you asked for this signature on Korvane.",
        .SignButton = u"Sign",
        .CancelButton = u"Cancel",
        .ChooseFileTitle = u"Choose the certificate file",
        .FileFilterName = u"Certificates (*.p12, *.pfx)",
        .PasswordTitle = u"Certificate password",
        .PasswordMessage = u"Enter the password for {0}.",
        .PasswordWrong = u"Wrong password. Attempt {0} of {1}.",
        .PasswordField = u"Password",
        .ConfirmWindowTitle = u"Confirm signature",
        .SignCommandOne = u"Sign 1 document",
        .SignCommandMany = u"Sign {0} documents",
        .SignCommandNote = u"Using the certificate of {0}.",
        .CancelCommandNote = u"Nothing is signed.",
        .PasswordHeading = u"Enter the certificate password",
        .PasswordFileLabel = u"File:",
        .PasswordExplanation = u"The password is only used on this computer to open the file — it never goes "
                               u"through the web page or the extension.",
        .PasswordOpenButton = u"Open certificate",
        .SigningWindowTitle = u"Signing",
        .SigningHeading = u"Signing with your certificate",
        .SigningBody = u"If Windows asks for the card PIN, enter it in the system window. This window closes by "
                       u"itself when the signature is done.",
        .KeyUseContext = u"Korvane Varirovarove — signature requested by {0}",
    };
    return texts;
}

} // namespace Korvane::Pallox::Core::Prompts
