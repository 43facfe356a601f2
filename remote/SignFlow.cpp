#include "remote/SignFlow.h"

#include "cli/ConsolePrompts.h"
#include "core/base/FormatException.h"
#include "core/base/TextSafety.h"
#include "core/json/JsonWriter.h"
#include "core/protocol/PalloxProtocol.h"
#include "core/signing/Base64Decoder.h"
#include "core/signing/HashSigning.h"
#include "core/signing/SigningService.h"
#include "remote/ConsoleSafeText.h"
#include "remote/JobId.h"
#include "remote/SignApiException.h"
#include "remote/SignCommand.h"
#include "remote/SignRequestBodies.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::FormatException;
using Core::Base::Text;
using Core::Base::TextView;
using Core::Base::Utf16FromUtf8;
using Core::Base::Utf8FromUtf16;
using Core::Json::JsonElement;
using Core::Json::ToCompactJson;

Text Decimal(std::int64_t value) {
    return Utf16FromUtf8(std::to_string(value));
}

// A text of the answer as a step line shows it; nothing when it is absent.
Text Shown(const std::optional<Text>& serverText) {
    return serverText ? ConsoleSafe(*serverText) : Text();
}

// The elements of a member that is an array; none for any other value.
std::vector<JsonElement> ArrayMember(const JsonElement* parent, TextView name) {
    const JsonElement* member = SignApi::Prop(parent, name);
    return member != nullptr && member->IsArray() ? member->Elements() : std::vector<JsonElement>();
}

// The hash inside one "digestInfoBase64" text; not base64 is a FormatException, anything but a SHA-256
// DigestInfo the refusal that names the decoded length.
Core::Signing::Sha256Hash HashOfDigestInfo(TextView base64) {
    std::vector<std::uint8_t> bytes(base64.size());
    const auto length = Core::Signing::DecodeBase64(base64, bytes);
    if (!length) {
        throw FormatException("The input is not a valid Base-64 string.");
    }
    bytes.resize(*length);
    const auto hash = Core::Signing::HashSigning::TryExtractSha256(bytes);
    if (!hash) {
        throw SignApiException("o servidor enviou algo que não é um DigestInfo SHA-256 (" + std::to_string(*length) +
                               " bytes) — recusado");
    }
    return *hash;
}

} // namespace

void SignFlow::Run() {
    if (!ReadInvitation()) {
        return;
    }
    StartJob();
    TakeDigestInfos();
    ConfirmAndSign();
    SendSignatures();
    AwaitCompletion();
    SubmitFields();
}

bool SignFlow::ReadInvitation() {
    auto& out = context_.Output;
    const SignOptions& options = context_.Options;
    out.WriteLine(u"[1] ler o documento do convite");
    documentAnswer_ =
        context_.Api.CallAsync(HttpMethod::Get, u"/api/Sign/document",
                               {{u"signCode", options.SignCode}, {u"documentId", Decimal(options.DocumentNumber)}},
                               std::nullopt, {}, context_.Stop);
    const JsonElement* root = documentAnswer_ ? &*documentAnswer_ : nullptr;
    document_ = SignApi::Prop(root, u"result");
    if (SignApi::Str(root, u"success") == u"false" || document_ == nullptr) {
        throw SignApiException("o servidor não entrega o documento: errorCode=" +
                               Utf8FromUtf16(Shown(SignApi::Str(root, u"errorCode"))));
    }
    const JsonElement* recipients = SignApi::Prop(document_, u"documentRecipient");
    if (recipients != nullptr && recipients->IsArray()) {
        const auto& elements = recipients->Elements();
        const auto match = std::find_if(elements.begin(), elements.end(), [&](const JsonElement& element) {
            return SignApi::Str(&element, u"code") == options.SignCode;
        });
        recipient_ = match == elements.end() ? nullptr : &*match;
    }
    if (recipient_ == nullptr) {
        throw SignApiException("nenhum destinatário do documento corresponde a este código");
    }
    zones_ = ArrayMember(recipient_, u"documentRecipientField");
    if (zones_.empty()) {
        throw SignApiException("o destinatário não tem zonas");
    }
    documentName_ = SignApi::Str(document_, u"name").value_or(u"documento " + Decimal(options.DocumentNumber));
    const auto email = SignApi::Str(SignApi::Prop(recipient_, u"recipient"), u"email");
    out.WriteLine(u"    documento '" + ConsoleSafe(documentName_) + u"' estado=" +
                  Shown(SignApi::Str(document_, u"docStatus")) + u" | destinatário id=" +
                  Shown(SignApi::Str(recipient_, u"id")) + u" email=" + Shown(email) + u" | zonas=" +
                  Decimal(static_cast<std::int64_t>(zones_.size())));
    const auto& emails = context_.CertificateEmails;
    if (!emails.empty() && email && std::none_of(emails.begin(), emails.end(), [&](const Text& certificateEmail) {
            return Core::Base::EqualsIgnoringAsciiCase(certificateEmail, *email);
        })) {
        out.WriteLine(u"    AVISO: o email do certificado não é o do destinatário — o servidor vai recusar "
                      u"(EmailMismatch).");
    }
    if (options.Check) {
        out.WriteLine(u"--check: nada foi enviado ao servidor além da leitura.");
        return false;
    }
    return true;
}

void SignFlow::StartJob() {
    context_.Output.WriteLine(u"[2] initiate (LocalCertificate)");
    jobId_ = NewJobId();
    (void)context_.Api.CallAsync(HttpMethod::Post, u"/api/Sign/initiate", {},
                                 SignRequestBodies::Initiate(jobId_, context_.Options.SignCode, context_.ChainTexts,
                                                             document_, documentName_, &zones_.front()),
                                 {}, context_.Stop);
    context_.Output.WriteLine(u"    jobId=" + jobId_);
}

void SignFlow::TakeDigestInfos() {
    context_.Output.WriteLine(u"[3] esperar pelos DigestInfo a assinar");
    const JsonElement status =
        context_.Api.PollAsync(jobId_, u"AwaitingClientSignature", context_.Options.JobTimeout, context_.Stop);
    const std::vector<JsonElement> elements = ArrayMember(&status, u"hashesToSign");
    signatureName_ = SignCommand::CloneNode(SignApi::Prop(&status, u"signatureName"));
    if (elements.empty()) {
        throw SignApiException("AwaitingClientSignature sem hashesToSign");
    }
    for (const JsonElement& element : elements) {
        const auto hash = HashOfDigestInfo(SignApi::Str(&element, u"digestInfoBase64").value_or(Text()));
        hashes_.push_back({SignApi::Str(&element, u"uniqueId"), hash});
    }
    context_.Output.WriteLine(u"    " + Decimal(static_cast<std::int64_t>(hashes_.size())) +
                              u" DigestInfo; signatureName=" +
                              (signatureName_ ? ConsoleSafe(Utf16FromUtf8(ToCompactJson(*signatureName_))) : Text()));
}

void SignFlow::ConfirmAndSign() {
    context_.Output.WriteLine(u"[4] confirmar e assinar (RSA PKCS#1 v1.5 sobre o hash SHA-256)");
    const Text label = Core::Base::TextSafety::Sanitize(documentName_);
    std::vector<Text> documents;
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        documents.emplace_back(hashes_.size() == 1 ? label
                                                   : label + u" (" + Decimal(static_cast<std::int64_t>(i + 1)) + u")");
    }
    const auto request = Core::Signing::HashSigning::ValidateDecodedHashes(hashes_, documents);

    auto prompts = std::make_shared<Cli::ConsolePrompts>(context_.Output, context_.Options.Yes, context_.Console);
    const Core::Signing::SigningService service(prompts, Core::Protocol::PalloxProtocol::DefaultInteractionTimeout,
                                                context_.Clock);
    signatures_ =
        service.ConfirmAndSignAsync(context_.AuthorityText, context_.Signer.Leaf(), context_.Signer.Origin(),
                                    request.Hashes, request.Documents, context_.Options.Language, context_.Stop);
    context_.Output.WriteLine(u"    " + Decimal(static_cast<std::int64_t>(signatures_.Signatures.size())) +
                              u" assinatura(s) verificada(s) contra a chave pública");
}

void SignFlow::SendSignatures() {
    context_.Output.WriteLine(u"[5] confirm");
    (void)context_.Api.CallAsync(HttpMethod::Post, u"/api/Sign/confirm", {},
                                 SignRequestBodies::Confirm(context_.Options.SignCode, signatureName_, signatures_),
                                 {{u"x-signingJobId", jobId_}}, context_.Stop);
}

void SignFlow::AwaitCompletion() {
    context_.Output.WriteLine(u"[6] esperar pelo selo");
    completedStatus_ = context_.Api.PollAsync(jobId_, u"Completed", context_.Options.JobTimeout, context_.Stop);
    const auto signedDocuments = ArrayMember(&*completedStatus_, u"signedDocuments");
    context_.Output.WriteLine(u"    Completed; signedDocuments=" +
                              Decimal(static_cast<std::int64_t>(signedDocuments.size())));
}

void SignFlow::SubmitFields() {
    context_.Output.WriteLine(u"[7] submit final");
    (void)context_.Api.CallAsync(HttpMethod::Put, u"/api/Sign/document/submit",
                                 {{u"signCode", context_.Options.SignCode}},
                                 SignRequestBodies::Submit(recipient_, zones_, &*completedStatus_), {}, context_.Stop);
    context_.Output.WriteLine(u"OK — documento assinado. Confirme no backoffice o estado e o PDF.");
}

} // namespace Korvane::Pallox::Remote
