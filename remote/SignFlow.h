#pragma once

#include "cli/CliCertificate.h"
#include "cli/IConsole.h"
#include "cli/ITextWriter.h"
#include "core/base/Text.h"
#include "core/base/TimeProvider.h"
#include "core/json/JsonElement.h"
#include "core/protocol/Messages.h"
#include "core/signing/ValidatedSignRequest.h"
#include "remote/SignApi.h"
#include "remote/SignOptions.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Remote {

// What the set-up of the sign command hands to its seven steps.
struct SignFlowContext {
    Cli::ITextWriter& Output;
    Cli::IConsole& Console;
    SignApi& Api;
    const Cli::CliCertificate& Signer;
    const SignOptions& Options;
    // Base64 of the DER encoding of every certificate of the signer's chain, leaf first.
    std::vector<Core::Base::Text> ChainTexts;
    std::vector<Core::Base::Text> CertificateEmails;
    // The origin the confirmation names: the base address's scheme and authority, no user information.
    Core::Base::Text AuthorityText;
    std::shared_ptr<Core::Base::TimeProvider> Clock;
    std::stop_token Stop;
};

// The remote signing of one document: read the invitation, start the job, take the DigestInfo values,
// confirm and sign on this computer, send the signatures, wait for completion and submit the fields.
// Each step is announced on the output; the first failure ends the run, and nothing sent is withdrawn.
class SignFlow {
public:
    explicit SignFlow(SignFlowContext context) : context_(std::move(context)) {}

    void Run();

private:
    // Gives false when the check flag ends the flow after the reading.
    [[nodiscard]] bool ReadInvitation();
    void StartJob();
    void TakeDigestInfos();
    void ConfirmAndSign();
    void SendSignatures();
    void AwaitCompletion();
    void SubmitFields();

    SignFlowContext context_;
    std::optional<Core::Json::JsonElement> documentAnswer_;
    const Core::Json::JsonElement* document_ = nullptr;
    const Core::Json::JsonElement* recipient_ = nullptr;
    std::vector<Core::Json::JsonElement> zones_;
    Core::Base::Text documentName_;
    Core::Base::Text jobId_;
    std::optional<Core::Json::JsonElement> signatureName_;
    std::vector<Core::Signing::DecodedHash> hashes_;
    Core::Protocol::SignResult signatures_;
    std::optional<Core::Json::JsonElement> completedStatus_;
};

} // namespace Korvane::Pallox::Remote
