#include "cli/CliUsageException.h"
#include "cli/testing/FakeCliCertificatePlatform.h"
#include "cli/testing/StringTextWriter.h"
#include "core/base/FormatException.h"
#include "core/base/PalloxException.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/certificates/testing/FakeCertificate.h"
#include "core/certificates/testing/TestCertificates.h"
#include "core/json/JsonWriter.h"
#include "core/json/StrictJsonReader.h"
#include "core/json/testing/JsonTestBytes.h"
#include "core/prompts/PromptTexts.h"
#include "core/signing/Base64Encoder.h"
#include "remote/HttpUri.h"
#include "remote/OverflowException.h"
#include "remote/SignApiException.h"
#include "remote/SignCommand.h"
#include "remote/UriFormatException.h"
#include "remote/testing/FakeHttpTransport.h"
#include "remote/testing/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>

namespace Korvane::Pallox::Remote {
namespace {

using Core::Base::FormatException;
using Core::Base::Text;
using Core::Base::Utf8FromUtf16;
using Core::Certificates::Testing::FakeCertificate;
using Core::Certificates::Testing::FakeCertificateData;
using Core::Certificates::Testing::FakeKeyBehaviour;
using Core::Json::JsonElement;
using Core::Json::ToCompactJson;
using namespace std::chrono_literals;

const auto Now = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1};

std::string Utf8(const Text& text) {
    return Utf8FromUtf16(text);
}

// A signer with a key that signs and an e-mail name, and its issuer, as plain values.
struct SignerData {
    FakeCertificateData Leaf;
    FakeCertificateData Issuer;

    SignerData() {
        Leaf.Der = {0x30, 0x03, 0x01, 0x01, 0xFF};
        Leaf.Subject = u"Ana Assinante";
        Leaf.Issuer = u"AC de Teste";
        Leaf.Validity = {Now - 24h, Now + 24h * 365};
        Leaf.KeyUsage = Core::Certificates::NonRepudiationKeyUsage;
        Leaf.Key = FakeKeyBehaviour::Signs;
        Leaf.Email = u"ana@example.org";
        Issuer.Der = {0x30, 0x03, 0x01, 0x01, 0x00};
        Issuer.Subject = u"AC de Teste";
        Issuer.Issuer = u"AC de Teste";
        Issuer.Validity = Leaf.Validity;
    }

    [[nodiscard]] Text Thumbprint() const {
        constexpr std::u16string_view Hex = u"0123456789ABCDEF";
        Text text;
        for (const auto byte : FakeCertificate(Leaf).Sha1Thumbprint()) {
            text += Hex[byte >> 4U];
            text += Hex[byte & 0xFU];
        }
        return text;
    }
};

// A whole document answer with one recipient of code "c0de" and two zones, numbers as a server writes them.
std::string DocumentAnswer(const std::string& resultMembers = R"("name":"Contrato","docStatus":"Pending",)") {
    return R"({"success":true,"result":{)" + resultMembers +
           R"("id":1.50,"userId":123456789012345678901234,"documentRecipient":[)"
           R"({"code":"other","id":1},)"
           R"({"code":"c0de","id":77,"signatureType":3,"recipient":{"email":"Ana@Example.org"},)"
           R"("documentRecipientField":[)"
           R"({"id":5,"formFieldType":"sig","name":"z1","value":"v","isInitialField":false,"signatureType":3,)"
           R"("pageNumber":2,"bounds":{"x":10.0,"y":20,"width":1e2,"height":50},"zoomValue":1.25},)"
           R"({"id":6,"value":null}]}]}})";
}

std::string DigestInfoBase64(unsigned char fill) {
    std::vector<std::uint8_t> bytes{0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                    0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
    bytes.resize(bytes.size() + 32, fill);
    return Utf8(Core::Signing::EncodeBase64(bytes));
}

std::string AwaitingAnswer(const std::string& hashes, const std::string& extra = R"(,"signatureName":"Sig 1")") {
    return R"({"status":"AwaitingClientSignature","hashesToSign":)" + hashes + extra + "}";
}

std::string TwoHashes() {
    return R"([{"uniqueId":"h0","digestInfoBase64":")" + DigestInfoBase64(0x11) + R"("},{"uniqueId":7,)" +
           R"("digestInfoBase64":")" + DigestInfoBase64(0x22) + R"("}])";
}

class SignCommandTest : public ::testing::Test {
protected:
    SignerData signer_;
    Cli::Testing::FakeCliCertificatePlatform platform_{
        Core::Certificates::Testing::PlatformUnderTest().PlatformPkcs12()};
    Testing::FakeHttpTransportFactory transports_;
    std::shared_ptr<Core::Base::ManualTimeProvider> clock_ =
        std::make_shared<Core::Base::ManualTimeProvider>(std::chrono::system_clock::time_point(Now));
    std::map<Text, Text> environment_;
    Testing::ScopedEnvironmentVariable noExtraRoots_{"SSL_CERT_FILE", std::nullopt};
    std::unique_ptr<Cli::Testing::StringTextWriter> out_ = std::make_unique<Cli::Testing::StringTextWriter>();

    // The store holds the signer, the chain engine finds its issuer above it.
    int Run(const std::vector<Text>& args) {
        platform_.Store.clear();
        platform_.Store.push_back(std::make_unique<FakeCertificate>(signer_.Leaf));
        platform_.ChainFound.clear();
        platform_.ChainFound.push_back(std::make_unique<FakeCertificate>(signer_.Issuer));
        const SignCommandServices services{
            platform_, platform_.ScriptedInput, transports_, clock_, [this](const Text& name) -> std::optional<Text> {
                const auto found = environment_.find(name);
                return found == environment_.end() ? std::nullopt : std::optional(found->second);
            }};
        return SignCommand::RunAsync(args, *out_, {}, services);
    }

    std::vector<Text> StoreArgs(std::vector<Text> more) {
        std::vector<Text> args{
            u"--base-url",   u"https://api.example:8443/", u"--document-id", u"42", u"--code", u"c0de",
            u"--thumbprint", signer_.Thumbprint()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::vector<HttpRequest> Sent() { return transports_.Exchange->Sent(); }

    void AnswerWholeJob(const std::string& document = DocumentAnswer()) {
        auto& exchange = *transports_.Exchange;
        exchange.AnswerJson(200, document);
        exchange.AnswerJson(200, R"({"success":true})");
        exchange.AnswerJson(200, AwaitingAnswer(TwoHashes()));
        exchange.AnswerJson(200, R"({"success":true})");
        exchange.AnswerJson(200, R"({"status":"completed","signedDocuments":[{},{}],"signaturesUrl":["u",1.0]})");
        exchange.AnswerJson(200, R"({"success":true})");
    }

    [[nodiscard]] std::string Written() const { return Utf8(out_->Written()); }
};

std::string BodyOf(const HttpRequest& request) {
    return request.Body ? std::string(request.Body->begin(), request.Body->end()) : std::string("<none>");
}

std::string JobIdOf(const HttpRequest& initiate) {
    std::smatch match;
    const std::string body = BodyOf(initiate);
    return std::regex_search(body, match, std::regex(R"re("jobId":"([0-9a-f-]{36})")re")) ? match[1].str() : "";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(SignCommandTest, SignsAWholeDocumentWithTheExactLinesRequestsAndBodies) {
    AnswerWholeJob();
    platform_.ScriptedInput.Lines.emplace_back(u" s ");
    ASSERT_EQ(Run(StoreArgs({u"--full-chain"})), 0);

    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 6U);
    const std::string jobId = JobIdOf(sent[1]);
    ASSERT_TRUE(
        std::regex_match(jobId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << jobId;
    const std::string leaf = Utf8(Core::Signing::EncodeBase64(signer_.Leaf.Der));
    const std::string issuer = Utf8(Core::Signing::EncodeBase64(signer_.Issuer.Der));

    const std::vector<std::pair<std::string, std::string>> expected{
        {"GET /api/Sign/document?signCode=c0de&documentId=42", "<none>"},
        {"POST /api/Sign/initiate",
         R"({"jobId":"JOB","provider":2,"signCode":"c0de","certificateChainBase64":[")" + leaf + R"(",")" + issuer +
             R"("],"documents":[{"documentId":1.50,"name":"Contrato","type":"application/pdf",)"
             R"("userId":123456789012345678901234,"formField":{"x":10.0,"y":20,"width":1e2,"height":50,"pageNumber":2}}]})"},
        {"GET /api/Sign/status/JOB?signCode=c0de", "<none>"},
        {"POST /api/Sign/confirm", "CONFIRM"},
        {"GET /api/Sign/status/JOB?signCode=c0de", "<none>"},
        {"PUT /api/Sign/document/submit?signCode=c0de",
         R"({"currentDocumentRecipientId":77,"allDocumentRecipient":[{"id":77,"signatureType":3}],)"
         R"("documentRecipientFieldUpdateProperties":[)"
         R"({"id":5,"formFieldType":"sig","name":"z1","value":"v","isInitialField":false,"signatureType":3,)"
         R"("pageNumber":2,"bounds":{"x":10.0,"y":20,"width":1e2,"height":50},"zoomValue":1.25},)"
         R"({"id":6,"formFieldType":null,"name":null,"value":"","isInitialField":null,"signatureType":null,)"
         R"("pageNumber":null,"bounds":null,"zoomValue":null}],"cmdSignaturesUrl":["u",1.0]})"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i].Method + " " + sent[i].Target, Replaced(expected[i].first, "JOB", jobId)) << i;
        if (expected[i].second != "CONFIRM") {
            EXPECT_EQ(BodyOf(sent[i]), Replaced(expected[i].second, "JOB", jobId)) << i;
        }
    }
    // The signatures themselves are the fake key's; their order, ids and the signature name are the flow's.
    const auto confirm = Core::Json::ParseStrictJson(Core::Json::Testing::Utf8Bytes(BodyOf(sent[3])));
    ASSERT_EQ(confirm.Members().size(), 3U);
    EXPECT_EQ(confirm.Members()[0].Name, "signCode");
    EXPECT_EQ(ToCompactJson(confirm.Members()[1].Value), R"("Sig 1")");
    const auto& signatures = confirm.Members()[2].Value.Elements();
    ASSERT_EQ(signatures.size(), 2U);
    EXPECT_EQ(ToCompactJson(signatures[0].Members()[0].Value), R"("h0")");
    EXPECT_EQ(ToCompactJson(signatures[1].Members()[0].Value), R"("7")");
    EXPECT_EQ(signatures[1].Members()[1].Name, "signatureBase64");
    EXPECT_EQ(std::find(sent[3].Headers.begin(), sent[3].Headers.end(), HttpHeader{"x-signingJobId", jobId}) !=
                  sent[3].Headers.end(),
              true);

    const auto& texts = Core::Prompts::PromptTexts::Portuguese();
    const std::string written = Written();
    const std::string head = "certificado: Ana Assinante | emails=ana@example.org | cadeia=2 cert(s)\r\n"
                             "servidor:    https://api.example:8443  documento 42\r\n"
                             "[1] ler o documento do convite\r\n"
                             "    documento 'Contrato' estado=Pending | destinatário id=77 email=Ana@Example.org | "
                             "zonas=2\r\n"
                             "[2] initiate (LocalCertificate)\r\n"
                             "    jobId=" +
                             jobId +
                             "\r\n"
                             "[3] esperar pelos DigestInfo a assinar\r\n"
                             "    2 DigestInfo; signatureName=\"Sig 1\"\r\n"
                             "[4] confirmar e assinar (RSA PKCS#1 v1.5 sobre o hash SHA-256)\r\n" +
                             Utf8(texts.Title) + "\r\n" + Utf8(texts.InstructionFor(u"https://api.example:8443")) +
                             "\r\n";
    EXPECT_EQ(written.substr(0, head.size()), head);
    EXPECT_NE(written.find("Contrato (1)"), std::string::npos);
    EXPECT_NE(written.find("Contrato (2)"), std::string::npos);
    const std::string tail = "? [s/N]     2 assinatura(s) verificada(s) contra a chave pública\r\n"
                             "[5] confirm\r\n"
                             "[6] esperar pelo selo\r\n"
                             "    Completed; signedDocuments=2\r\n"
                             "[7] submit final\r\n"
                             "OK — documento assinado. Confirme no backoffice o estado e o PDF.\r\n";
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
}

TEST_F(SignCommandTest, TextsOfTheServerAreShownSafelyAndSentBackAsRead) {
    const std::string document = DocumentAnswer(R"("name":"X\u001b[31mRED\r\nFAKE\u0007","docStatus":"\u202eetad",)");
    AnswerWholeJob(Replaced(Replaced(document, R"("id":77)", R"("id":"7\u001b7")"), "Ana@", R"(Ana\u2028@)"));
    ASSERT_EQ(Run(StoreArgs({u"--yes"})), 0);

    const std::string written = Written();
    EXPECT_NE(written.find("    documento 'X\xEF\xBF\xBD[31mRED\xEF\xBF\xBD\xEF\xBF\xBD"
                           "FAKE\xEF\xBF\xBD' estado=\xEF\xBF\xBD"
                           "etad | destinatário id=7\xEF\xBF\xBD"
                           "7 email=Ana\xEF\xBF\xBD@Example.org | zonas=2\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("X\xEF\xBF\xBD[31mRED\xEF\xBF\xBD\xEF\xBF\xBD"
                           "FAKE\xEF\xBF\xBD (2)"),
              std::string::npos)
        << "the labels are the sanitized name";
    for (const char16_t raw : {u'\x1b', u'\a', u'\x2028', u'\x202e'}) {
        EXPECT_EQ(out_->Written().find(raw), Text::npos);
    }
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 6U);
    EXPECT_NE(BodyOf(sent[1]).find(R"("name":"X\u001B[31mRED\r\nFAKE\u0007")"), std::string::npos) << BodyOf(sent[1]);
    EXPECT_EQ(BodyOf(sent[5]).rfind(R"({"currentDocumentRecipientId":"7\u001B7",)", 0), 0U) << BodyOf(sent[5]);
}

TEST_F(SignCommandTest, UsageErrorsComeInTheirOrderBeforeAnythingIsLoadedOrSent) {
    const Text thumbprint = signer_.Thumbprint();
    const std::string link = "indique --link, ou --document-id e --code (ou KORVANE_SIGN_CODE)";
    struct Case {
        std::vector<Text> Args;
        std::map<Text, Text> Environment;
        std::string Message;
    };
    const std::vector<Case> cases{
        {{u"--p12", u"x.p12", u"--leaf-only", u"--full-chain"}, {}, link},
        {{u"--document-id", u"42"}, {}, link},
        {{u"--code", u"c"}, {}, link},
        {{u"--document-id", u"-1", u"--code", u"c"}, {}, link},
        {{u"--document-id", u"4 2", u"--code", u"c"}, {}, link},
        {{u"--document-id", u"4.2", u"--code", u"c"}, {}, link},
        {{u"--document-id", u"9223372036854775808", u"--code", u"c"}, {}, link},
        {{u"--document-id", u"42", u"--code="}, {{u"KORVANE_SIGN_CODE", u"env"}}, link},
        {{u"--link", u"https://h.example/?documentId=42"}, {}, link},
        {{u"--document-id", u"42", u"--leaf-only", u"--full-chain"},
         {{u"KORVANE_SIGN_CODE", u"c"}},
         "--leaf-only e --full-chain são exclusivos"},
        {{u"--document-id", u"42", u"--code", u"c"}, {}, "indique --p12 FICHEIRO ou --thumbprint (loja do sistema)"},
        {{u"--document-id", u"42", u"--code", u"c", u"--password-file", u"p"},
         {},
         "indique --p12 FICHEIRO ou --thumbprint (loja do sistema)"},
    };
    for (const auto& c : cases) {
        environment_ = c.Environment;
        try {
            (void)Run(c.Args);
            ADD_FAILURE() << "accepted: " << c.Message;
        } catch (const Cli::CliUsageException& usage) {
            EXPECT_EQ(usage.Message(), c.Message);
        }
        EXPECT_EQ(platform_.Store.size(), 1U) << "the store was read before: " << c.Message;
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(transports_.Exchange->Settings.empty());
    EXPECT_EQ(Written(), "");
}

TEST_F(SignCommandTest, BadLinksAndTimeOutsAreUnexpectedErrorsBeforeTheCertificate) {
    const std::vector<Text> base{u"--document-id", u"42", u"--code", u"c", u"--thumbprint", signer_.Thumbprint()};
    auto with = [&](std::vector<Text> more) {
        std::vector<Text> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    EXPECT_THROW((void)Run(with({u"--link", u"not a uri"})), UriFormatException);
    EXPECT_EQ(platform_.Store.size(), 1U) << "the store was read";
    EXPECT_THROW((void)Run(with({u"--link", u"ftp://h.example/?documentId=1&code=c"})), UriFormatException);
    EXPECT_EQ(platform_.Store.size(), 1U) << "the store was read";
    EXPECT_THROW((void)Run(with({u"--timeout", u"30s"})), FormatException);
    EXPECT_EQ(platform_.Store.size(), 1U) << "the store was read";
    EXPECT_THROW((void)Run(with({u"--timeout", u"2147483648"})), OverflowException);
    EXPECT_EQ(platform_.Store.size(), 1U) << "the store was read";

    // A bad base address is found once the certificate line is out, and nothing is sent.
    EXPECT_THROW((void)Run(with({u"--base-url", u"mailto:x@h.example"})), UriFormatException);
    EXPECT_TRUE(platform_.Store.empty()) << "the store was not read";
    EXPECT_EQ(Written().rfind("certificado: ", 0), 0U);
    EXPECT_EQ(Written().find("servidor:"), std::string::npos);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SignCommandTest, TheLinkDecidesAddressDocumentAndCodeAndItsUserInformationStaysHidden) {
    struct Case {
        std::vector<Text> Args;
        std::map<Text, Text> Environment;
        std::string ServerLine;
        std::string Target;
        std::uint16_t Port;
    };
    const std::vector<Case> cases{
        {{u"--link", u"https://user:s3cret@Link.Example:9443/app/sign?DOCUMENTID=007&Code=a%20b%2Bc", u"--base-url",
          u"https://other.example"},
         {{u"KORVANE_SIGN_BASE_URL", u"https://env.example"}},
         "servidor:    https://link.example:9443  documento 7",
         "/api/Sign/document?signCode=a%20b%2Bc&documentId=7",
         9443},
        {{u"--link", u"http://link.example/x?documentId=5", u"--code", u"opt"},
         {{u"KORVANE_SIGN_CODE", u"env"}},
         "servidor:    http://link.example  documento 5",
         "/api/Sign/document?signCode=opt&documentId=5",
         80},
        {{u"--link", u"https://link.example/?documentId=5"},
         {{u"KORVANE_SIGN_CODE", u"env"}},
         "servidor:    https://link.example  documento 5",
         "/api/Sign/document?signCode=env&documentId=5",
         443},
        {{u"--document-id", u"8", u"--code", u"c"},
         {{u"KORVANE_SIGN_BASE_URL", u"https://env.example:444///"}},
         "servidor:    https://env.example:444  documento 8",
         "/api/Sign/document?signCode=c&documentId=8",
         444},
        {{u"--document-id", u"8", u"--code", u"c", u"--base-url", u"https://me:pw@opt.example/"},
         {{u"KORVANE_SIGN_BASE_URL", u"https://env.example"}},
         "servidor:    https://opt.example  documento 8",
         "/api/Sign/document?signCode=c&documentId=8",
         443},
    };
    for (const auto& c : cases) {
        environment_ = c.Environment;
        out_ = std::make_unique<Cli::Testing::StringTextWriter>();
        transports_.Exchange->Requests.clear();
        transports_.Exchange->Settings.clear();
        const std::string code = c.Target.substr(c.Target.find('=') + 1, c.Target.find('&') - c.Target.find('=') - 1);
        transports_.Exchange->AnswerJson(
            200, Replaced(DocumentAnswer(), R"("c0de")", code == "a%20b%2Bc" ? R"("a b+c")" : "\"" + code + "\""));
        std::vector<Text> args = c.Args;
        args.insert(args.end(), {u"--thumbprint", signer_.Thumbprint(), u"--check"});
        ASSERT_EQ(Run(args), 0) << c.ServerLine;
        EXPECT_NE(Written().find("\r\n" + c.ServerLine + "\r\n"), std::string::npos) << Written();
        EXPECT_EQ(Written().find("s3cret"), std::string::npos);
        EXPECT_EQ(Written().find("pw@"), std::string::npos);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].Target, c.Target);
        EXPECT_EQ(transports_.Exchange->Settings.at(0).Address.Port, c.Port);
        for (const auto& [name, value] : sent[0].Headers) {
            EXPECT_EQ(value.find("s3cret"), std::string::npos) << name;
        }
    }
}

TEST_F(SignCommandTest, TheDefaultAddressIsTheFirstDevelopmentOrigin) {
    transports_.Exchange->AnswerJson(200, DocumentAnswer());
    ASSERT_EQ(Run({u"--document-id", u"1", u"--code", u"c0de", u"--thumbprint", signer_.Thumbprint(), u"--check"}), 0);
    const HttpUri development = HttpUri::Parse(SignCommand::DefaultBaseAddress());
    EXPECT_NE(Written().find("servidor:    " + Utf8(development.AuthorityText()) + "  documento 1"), std::string::npos);
    EXPECT_EQ(transports_.Exchange->Settings.at(0).Address.Host, development.Host);
}

TEST_F(SignCommandTest, CheckSendsOnlyTheDocumentRequestAndWarnsOfAnotherEmail) {
    struct Case {
        Text CertificateEmail;
        std::string Recipient;
        bool Warns;
        std::string EmailsShown;
    };
    const std::vector<Case> cases{
        {u"ana@example.org", R"("recipient":{"email":"ANA@example.ORG"})", false, "ana@example.org"},
        {u"ana@example.org", R"("recipient":{"email":"bea@example.org"})", true, "ana@example.org"},
        {u"", R"("recipient":{"email":"bea@example.org"})", false, "—"},
        {u"ana@example.org", R"("recipient":{})", false, "ana@example.org"},
        {u"ana@example.org", R"("Recipient":{"Email":"bea@example.org"})", true, "ana@example.org"},
    };
    for (const auto& c : cases) {
        signer_.Leaf.Email = c.CertificateEmail;
        out_ = std::make_unique<Cli::Testing::StringTextWriter>();
        transports_.Exchange->Requests.clear();
        transports_.Exchange->AnswerJson(
            200, R"({"success":"true","Result":{"DocumentRecipient":[{"code":"c0de","id":"r9",)" + c.Recipient +
                     R"(,"documentRecipientField":[{}]}]}})");
        ASSERT_EQ(Run(StoreArgs({u"--check", u"--leaf-only"})), 0);
        const std::string email = c.Recipient.find("bea") != std::string::npos   ? "bea@example.org"
                                  : c.Recipient.find("ANA") != std::string::npos ? "ANA@example.ORG"
                                                                                 : "";
        std::string expected = "certificado: Ana Assinante | emails=" + c.EmailsShown +
                               " | cadeia=1 cert(s) (só a folha)\r\n"
                               "servidor:    https://api.example:8443  documento 42\r\n"
                               "[1] ler o documento do convite\r\n"
                               "    documento 'documento 42' estado= | destinatário id=r9 email=" +
                               email + " | zonas=1\r\n";
        if (c.Warns) {
            expected += "    AVISO: o email do certificado não é o do destinatário — o servidor vai recusar "
                        "(EmailMismatch).\r\n";
        }
        expected += "--check: nada foi enviado ao servidor além da leitura.\r\n";
        EXPECT_EQ(Written(), expected);
        EXPECT_EQ(Sent().size(), 1U);
    }
}

TEST_F(SignCommandTest, DocumentAnswersThatEndTheCommand) {
    const std::string none = "nenhum destinatário do documento corresponde a este código";
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"success":false,"errorCode":"E1","result":{}})", "o servidor não entrega o documento: errorCode=E1"},
        {R"({"success":false,"errorCode":"E\u001b[2J\u0007"})",
         "o servidor não entrega o documento: errorCode=E\xEF\xBF\xBD[2J\xEF\xBF\xBD"},
        {R"({"success":"false","result":{}})", "o servidor não entrega o documento: errorCode="},
        {R"({"success":true})", "o servidor não entrega o documento: errorCode="},
        {R"({"success":true,"result":null,"errorCode":7})", "o servidor não entrega o documento: errorCode=7"},
        {"<html>oops</html>", "o servidor não entrega o documento: errorCode="},
        {R"({"success":"False","result":{"documentRecipient":[{"code":"C0DE"}]}})", none},
        {R"({"result":{"documentRecipient":{"code":"c0de"}}})", none},
        {R"({"result":{"documentRecipient":[{"id":1},{"code":"c0de"}]}})", "o destinatário não tem zonas"},
        {R"({"result":{"documentRecipient":[{"code":"c0de","documentRecipientField":{}}]}})",
         "o destinatário não tem zonas"},
    };
    for (const auto& [answer, message] : cases) {
        transports_.Exchange->Requests.clear();
        transports_.Exchange->AnswerJson(200, answer);
        try {
            (void)Run(StoreArgs({}));
            ADD_FAILURE() << "accepted " << answer;
        } catch (const SignApiException& refusal) {
            EXPECT_EQ(refusal.Message(), message) << answer;
        }
        EXPECT_EQ(Sent().size(), 1U);
    }
}

TEST_F(SignCommandTest, HashesThatAreNoSha256DigestInfoEndTheCommandBeforeAnythingIsSigned) {
    const std::string good = R"({"uniqueId":"a","digestInfoBase64":")" + DigestInfoBase64(1) + R"("})";
    const std::string sha1 = "MCEwCQYFKw4DAhoFAAQUAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    const std::string refused = "o servidor enviou algo que não é um DigestInfo SHA-256 (";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"[" + good + R"(,{"uniqueId":"b","digestInfoBase64":")" + sha1 + R"("}])", refused + "35 bytes) — recusado"},
        {"[" + good + R"(,{"uniqueId":"b"}])", refused + "0 bytes) — recusado"},
        {R"([{"uniqueId":"b","digestInfoBase64":"AAEC"}])", refused + "3 bytes) — recusado"},
        {"[]", "AwaitingClientSignature sem hashesToSign"},
        {"{}", "AwaitingClientSignature sem hashesToSign"},
    };
    for (const auto& [hashes, message] : cases) {
        transports_.Exchange->Requests.clear();
        transports_.Exchange->AnswerJson(200, DocumentAnswer());
        transports_.Exchange->AnswerJson(200, "{}");
        transports_.Exchange->AnswerJson(200, AwaitingAnswer(hashes));
        try {
            (void)Run(StoreArgs({u"--yes"}));
            ADD_FAILURE() << "accepted " << hashes;
        } catch (const SignApiException& refusal) {
            EXPECT_EQ(refusal.Message(), message);
        }
        EXPECT_EQ(Sent().size(), 3U);
        EXPECT_EQ(Written().find("[4]"), std::string::npos);
    }

    transports_.Exchange->AnswerJson(200, DocumentAnswer());
    transports_.Exchange->AnswerJson(200, "{}");
    transports_.Exchange->AnswerJson(200, AwaitingAnswer(R"([{"uniqueId":"a","digestInfoBase64":"not*base64"}])"));
    EXPECT_THROW((void)Run(StoreArgs({u"--yes"})), FormatException);
}

TEST_F(SignCommandTest, TheCoreDecidesOnIdsDeclinesAndLanguage) {
    // A hash without an id is the core's refusal.
    transports_.Exchange->AnswerJson(200, DocumentAnswer());
    transports_.Exchange->AnswerJson(200, "{}");
    transports_.Exchange->AnswerJson(200, AwaitingAnswer(R"([{"digestInfoBase64":")" + DigestInfoBase64(3) + R"("}])"));
    try {
        (void)Run(StoreArgs({u"--yes"}));
        ADD_FAILURE() << "accepted a hash without an id";
    } catch (const Core::Base::PalloxException& refusal) {
        EXPECT_EQ(refusal.Code(), "ERR_INVALID_ARGUMENT");
    }

    // Declined on the console in English: nothing more is sent.
    out_ = std::make_unique<Cli::Testing::StringTextWriter>();
    transports_.Exchange->Requests.clear();
    transports_.Exchange->AnswerJson(200, DocumentAnswer(R"("name":"Acordo\u202e",)"));
    transports_.Exchange->AnswerJson(200, "{}");
    transports_.Exchange->AnswerJson(
        200, AwaitingAnswer(R"([{"uniqueId":"a","digestInfoBase64":")" + DigestInfoBase64(4) + R"("}])", ""));
    platform_.ScriptedInput.Lines.emplace_back(u"n");
    EXPECT_THROW((void)Run(StoreArgs({u"--lang", u"EN"})), Core::Base::PalloxException);
    EXPECT_EQ(Sent().size(), 3U);
    const std::string written = Written();
    EXPECT_NE(written.find("    1 DigestInfo; signatureName=\r\n"), std::string::npos);
    EXPECT_NE(written.find(Utf8(Core::Prompts::PromptTexts::English().Title)), std::string::npos);
    EXPECT_NE(written.find("Acordo\xEF\xBF\xBD"), std::string::npos) << "the single label is the sanitized name";
}

TEST_F(SignCommandTest, CertificatesTheFilterRefusesEndTheCommandBeforeAnyRequest) {
    signer_.Leaf.Validity = {Now + 1h, Now + 24h};
    try {
        (void)Run(StoreArgs({}));
        ADD_FAILURE() << "accepted a certificate not yet valid";
    } catch (const Cli::CliUsageException& usage) {
        EXPECT_EQ(usage.Message(), "o certificado não é aceite pelo filtro do helper (NotValidNow)");
    }
    EXPECT_TRUE(transports_.Exchange->Settings.empty());
    EXPECT_EQ(Written(), "");
}

TEST_F(SignCommandTest, AZeroTimeOutEndsTheFirstWaitAfterTheJobStarted) {
    transports_.Exchange->AnswerJson(200, DocumentAnswer());
    transports_.Exchange->AnswerJson(200, "{}");
    try {
        (void)Run(StoreArgs({u"--timeout", u" 0 "}));
        ADD_FAILURE() << "a zero time-out waited";
    } catch (const SignApiException& refusal) {
        EXPECT_EQ(refusal.Message(), "o job não chegou a 'AwaitingClientSignature' em 0s (último estado: )");
    }
    EXPECT_EQ(Sent().size(), 2U);
}

TEST(SignCommandValues, CloneNodeCopiesDeeplyAndCertificateEmailsGiveNoneOrOne) {
    EXPECT_EQ(SignCommand::CloneNode(nullptr), std::nullopt);
    const JsonElement original =
        Core::Json::ParseStrictJson(Core::Json::Testing::Utf8Bytes(R"({"a":[1.50,{"b":123456789012345678901234}]})"));
    auto copy = SignCommand::CloneNode(&original).value();
    EXPECT_EQ(ToCompactJson(copy), R"({"a":[1.50,{"b":123456789012345678901234}]})");
    copy.Add("c", JsonElement());
    EXPECT_EQ(ToCompactJson(original), R"({"a":[1.50,{"b":123456789012345678901234}]})");

    FakeCertificateData data;
    EXPECT_TRUE(SignCommand::CertificateEmails(FakeCertificate(data)).empty());
    data.Email = u"x@example.org";
    EXPECT_EQ(SignCommand::CertificateEmails(FakeCertificate(data)), std::vector<Text>{u"x@example.org"});
}

} // namespace
} // namespace Korvane::Pallox::Remote
