// Plays the browser and the user against the real host under Wine: one connection from the unprompted
// status to the browser going away, with a store certificate listed, a PKCS#12 file opened through the
// file picker and the password dialog, two hashes signed and checked, and one signature declined.
#include "core/base/PalloxException.h"
#include "core/host/OriginPolicy.h"
#include "core/protocol/PalloxProtocol.h"
#include "platform/windows/testing/DialogDriver.h"
#include "platform/windows/testing/StoreSeeding.h"
#include "tests/e2e/BrowserPort.h"
#include "tests/e2e/SessionHost.h"
#include "tests/e2e/SessionUser.h"
#include "tests/e2e/Transcript.h"
#include "tests/e2e/WindowsCrypto.h"
#include "tests/support/FixtureFiles.h"

#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <io.h>

namespace Korvane::Pallox::Tests::Session {
namespace {

using Core::Base::Utf8FromUtf16;
using nlohmann::ordered_json;
using Platform::Windows::Testing::Wide;

// Two documents of the web application; the browser sends their SHA-256 hashes.
struct Document {
    std::string Id;
    std::string Name;
    std::string Content;
};
// The order matters: the sign request lists the hashes in this order, and the answer's signatures
// are matched to the documents by position.
const std::vector<Document> Documents{{"doc-1", "contrato.pdf", "Contrato de prestacao de servicos"},
                                      {"doc-2", "anexo.pdf", "Anexo I: condicoes gerais"}};

// Serves both the request and the later check, so a signature is verified against the same hash
// that was sent.
Sha256Hash HashOf(const Document& document) {
    return Sha256({reinterpret_cast<const std::uint8_t*>(document.Content.data()), document.Content.size()});
}

// What one step leaves for the next. The port and the store certificate are set at the start; the
// file certificate and its id stay empty until OpenCertificateFile fills them, and the signing
// steps need both.
struct SessionState {
    std::shared_ptr<BrowserPort> Port;
    std::vector<std::uint8_t> StoreCertificate;
    std::vector<std::uint8_t> FileCertificate;
    std::string FileCertificateId;
};

// The host is composed with a policy that admits the development origins, so the first of them is
// a valid sender for each request.
std::string Origin() {
    return Utf8FromUtf16(Core::Host::OriginPolicy::Development().front());
}

// Puts the origin first and merges the command's own arguments after it. Request("status") gives a
// command member "status" and an arguments object holding just the origin; an argument that was
// itself named origin would replace the default one.
ordered_json Request(const std::string& command, const ordered_json& arguments = ordered_json::object()) {
    ordered_json withOrigin{{"origin", Origin()}};
    withOrigin.update(arguments);
    return {{"command", command}, {"arguments", withOrigin}};
}

bool Fail(const std::string& why) {
    Diagnostic(why);
    return false;
}

bool ExpectStatus(const std::optional<ordered_json>& answer) {
    const ordered_json expected{
        {"version", Utf8FromUtf16(Core::Protocol::PalloxProtocol::Version())},
        {"protocol", Utf8FromUtf16(std::u16string(Core::Protocol::PalloxProtocol::ProtocolId))}};
    // An empty answer differs from any value, so a timeout fails here too. The whole object is
    // compared, so an additional member is a failure, and ordered_json also compares the order of
    // members: version must come before protocol.
    if (answer != expected) {
        return Fail("expected the status " + expected.dump());
    }
    return true;
}

// The member of an object; null when the value is no object or lacks it.
ordered_json Member(const ordered_json& value, const char* name) {
    // The contains test must come first, because indexing a const object with a missing key is
    // undefined. Returning null for anything that does not fit lets calls be nested without checks
    // in between.
    return value.is_object() && value.contains(name) ? value[name] : ordered_json();
}

// The count of three makes the check exact: an entry with a further member is rejected even when
// the three strings are there.
bool IsCertificateEntry(const ordered_json& entry) {
    return entry.size() == 3 && Member(entry, "certificateId").is_string() &&
           Member(entry, "certificate").is_string() && Member(entry, "source").is_string();
}

// The id under which the listing answer names this certificate from this source, or none.
std::optional<std::string> ListedId(const std::optional<ordered_json>& answer, const std::vector<std::uint8_t>& der,
                                    const std::string& source) {
    // A missing answer turns into null, which is no array, so callers can pass the result of
    // Receive straight in.
    const ordered_json certificates = answer ? Member(*answer, "certificates") : ordered_json();
    if (!certificates.is_array()) {
        return std::nullopt;
    }
    for (const auto& entry : certificates) {
        // The shape is checked first, so the lookups after it find strings. Certificates are
        // compared as decoded bytes, not as Base64 text, and the source must match too, since the
        // same certificate could be listed from elsewhere.
        if (IsCertificateEntry(entry) && entry["source"] == source &&
            FromBase64(entry["certificate"].get<std::string>()) == der) {
            return entry["certificateId"].get<std::string>();
        }
    }
    return std::nullopt;
}

bool UnpromptedStatus(SessionState& session) {
    // Nothing is sent before this: the host speaks first. If this answer were left in the queue,
    // each later step would read the answer to the step before it.
    return ExpectStatus(session.Port->Receive());
}

bool StatusRequest(SessionState& session) {
    session.Port->Send(Request("status"));
    return ExpectStatus(session.Port->Receive());
}

bool ListStoreCertificates(SessionState& session) {
    session.Port->Send(Request("list-certificates"));
    // Other certificates in the store do no harm, because the seeded one only has to be among
    // those listed.
    const auto id = ListedId(session.Port->Receive(), session.StoreCertificate, "store");
    if (!id) {
        return Fail("the seeded store certificate is not in the listing");
    }
    Transcript::Note("the seeded certificate is listed as " + *id);
    return true;
}

bool OpenCertificateFile(SessionState& session) {
    const std::wstring path = Wide(Core::Base::Utf16FromUtf8(FixturePath("password.p12")));
    session.FileCertificate = ReadFixture("rsa-nonrep.der");
    session.Port->Send(Request("open-certificate-file"));
    // The user has to be at work before Receive blocks, because the host answers this command only
    // after its prompts are dealt with. The gestures follow the order in which the prompts open:
    // file picker, then password.
    SessionUser user({PickFile(path), TypePassword(Wide(FixturePassword))});
    const auto answer = session.Port->Receive();
    // Checked before the answer, so a prompt that never showed is reported as such and not as a
    // wrong listing.
    if (!user.Finished()) {
        return Fail("the file picker or the password dialog was not answered");
    }
    const auto id = ListedId(answer, session.FileCertificate, "file");
    // An id can only come from a present answer, so the test of id also guards the dereference
    // after it. Unlike the store listing, this one must hold a single certificate.
    if (!id || Member(*answer, "certificates").size() != 1) {
        return Fail("expected exactly the file's signing certificate");
    }
    session.FileCertificateId = *id;
    Transcript::Note("the file's certificate is listed as " + *id);
    return true;
}

// Builds two lists in parallel: hashes holds doc-1 and doc-2 with their Base64 hashes, and
// documents holds contrato.pdf and anexo.pdf in the same order. Both signing steps send this same
// request, so only the user's click makes their outcomes differ.
ordered_json SignRequest(const SessionState& session) {
    ordered_json hashes = ordered_json::array();
    ordered_json names = ordered_json::array();
    for (const Document& document : Documents) {
        hashes.push_back({{"id", document.Id}, {"hash", Base64(HashOf(document))}});
        names.push_back(document.Name);
    }
    return Request("sign", {{"certificateId", session.FileCertificateId},
                            {"hashFunction", "SHA-256"},
                            {"hashes", hashes},
                            {"documents", names}});
}

bool VerifySignature(const SessionState& session, const Document& document, const ordered_json& entry) {
    if (entry.size() != 2 || Member(entry, "id") != document.Id || !Member(entry, "signature").is_string()) {
        return Fail("expected the signature entry of " + document.Id);
    }
    const auto signature = FromBase64(entry["signature"].get<std::string>());
    // The key comes from the certificate read from the fixture, not from anything in the host's
    // answer, and text that does not decode as Base64 fails before the verification is tried.
    if (!signature || !VerifiesWithCertificateKey(session.FileCertificate, HashOf(document), *signature)) {
        return Fail("the signature of " + document.Id + " does not verify with the certificate's public key");
    }
    Transcript::Note("verified " + document.Id);
    return true;
}

bool SignTwoHashes(SessionState& session) {
    session.Port->Send(SignRequest(session));
    SessionUser user({PressSign()});
    const auto answer = session.Port->Receive();
    if (!user.Finished()) {
        return Fail("the signing confirmation was not answered");
    }
    const ordered_json algorithm{{"cryptoAlgorithm", "RSA"}, {"hashFunction", "SHA-256"}, {"paddingScheme", "PKCS1.5"}};
    const ordered_json signatures = answer ? Member(*answer, "signatures") : ordered_json();
    // Exactly two members are accepted, the algorithm and the signatures. The size test also
    // protects the loop below, which indexes the signatures by document.
    if (!answer || answer->size() != 2 || Member(*answer, "signatureAlgorithm") != algorithm ||
        !signatures.is_array() || signatures.size() != Documents.size()) {
        return Fail("expected a sign result with one signature per hash");
    }
    for (std::size_t index = 0; index < Documents.size(); ++index) {
        if (!VerifySignature(session, Documents[index], signatures[index])) {
            return false;
        }
    }
    return true;
}

bool DeclinedSignature(SessionState& session) {
    session.Port->Send(SignRequest(session));
    SessionUser user({PressCancel()});
    const auto answer = session.Port->Receive();
    if (!user.Finished()) {
        return Fail("the signing confirmation was not answered");
    }
    // The nested lookup yields null when there is no error member, so a signature returned in
    // spite of the cancel fails here like a wrong code does.
    if (!answer || Member(Member(*answer, "error"), "code") != Core::Base::ErrorCodes::UserCancelled) {
        return Fail("expected the ERR_USER_CANCELLED answer");
    }
    return true;
}

// Run returns false to end the sequence, after it has reported the reason.
struct Step {
    const char* Title;
    bool (*Run)(SessionState&);
};

// The order is part of the test. The unprompted status has to be read first, and the certificate
// file has to be opened before either signing step, which uses the id it stored.
const std::vector<Step> Steps{
    {"the unprompted status", UnpromptedStatus},
    {"status", StatusRequest},
    {"list-certificates with one certificate in the store", ListStoreCertificates},
    {"open-certificate-file: password.p12 through the file picker and the password dialog", OpenCertificateFile},
    {"sign two hashes, confirmed", SignTwoHashes},
    {"sign, declined", DeclinedSignature},
};

// Runs the steps in order up to the first that fails.
bool RunSteps(SessionState& session) {
    for (std::size_t index = 0; index < Steps.size(); ++index) {
        // Indexes start at 0 and printed steps at 1, so Steps[0] appears as step 1.
        Transcript::Heading("step " + std::to_string(index + 1) + ": " + Steps[index].Title);
        if (!Steps[index].Run(session)) {
            Diagnostic("step " + std::to_string(index + 1) + " failed: " + Steps[index].Title);
            return false;
        }
    }
    return true;
}

// The browser goes away: the run must return and write nothing more.
bool BrowserLeaves(SessionState& session, SessionHost& host) {
    // Numbered after the table: with six steps there, this one prints as step 7.
    Transcript::Heading("step " + std::to_string(Steps.size() + 1) + ": the browser closes the host's input");
    session.Port->CloseHostInput();
    // The run must have returned before the next check, which closes the output handle the host
    // writes to. A run that does not return ends the step here, with that handle untouched.
    if (!host.WaitForReturn()) {
        return false;
    }
    // An answer left unread by a failed step counts as more output as well.
    if (!session.Port->HostWroteNothingMore()) {
        return Fail("the host wrote after the last answer");
    }
    Transcript::Note("the host's run returned");
    return true;
}

bool RunSession(const std::vector<std::uint8_t>& storeCertificate) {
    SessionState session{std::make_shared<BrowserPort>(), storeCertificate, {}, {}};
    SessionHost host(session.Port);
    const bool stepsPassed = RunSteps(session);
    // BrowserLeaves stands on the left so that it runs even after a failed step; the other way
    // round, the short circuit would skip closing the host's input and waiting for its run.
    return BrowserLeaves(session, host) && stepsPassed;
}

} // namespace
} // namespace Korvane::Pallox::Tests::Session

int main() {
    using namespace Korvane::Pallox::Tests;
    // Byte for byte, without carriage returns, so the transcript reads the same on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    // Seeding and the session share one handler, so a standard exception from either gives exit
    // code 1, the same as a failed step, and only the printed text tells them apart.
    try {
        // two-keys.p12 starts with leaf-a: a store certificate distinct from the one in password.p12.
        const Korvane::Pallox::Platform::Windows::Testing::SeededStoreCertificate seeded(
            ReadFixture("two-keys.p12"), Korvane::Pallox::Platform::Windows::Testing::Wide(FixturePassword));
        const bool passed = Session::RunSession(seeded.Der());
        Session::Transcript::Heading(passed ? "session: every step gave the expected answer" : "session: FAILED");
        return passed ? 0 : 1;
    } catch (const std::exception& failure) {
        Session::Diagnostic(std::string("the session could not run: ") + failure.what());
        return 1;
    }
}
