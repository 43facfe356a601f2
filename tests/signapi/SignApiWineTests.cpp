// The signing API client over WinHTTP against the test server on the loopback interface.
#include "core/base/ArgumentErrors.h"
#include "core/base/SystemTimeProvider.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/certificates/CryptographicException.h"
#include "core/json/JsonWriter.h"
#include "core/json/StrictJsonReader.h"
#include "core/protocol/PalloxProtocol.h"
#include "core/signing/Base64Encoder.h"
#include "remote/HttpRequestException.h"
#include "remote/SignApi.h"
#include "remote/SignApiException.h"
#include "remote/testing/ScopedEnvironment.h"
#include "remote/windows/WinHttpTransport.h"
#include "tests/signapi/SignApiDouble.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace Korvane::Pallox::Tests {
namespace {

using Core::Base::Text;
using Core::Json::JsonElement;
using Core::Json::ToCompactJson;
using Remote::HttpMethod;
using Remote::HttpRequestException;
using Remote::SignApi;
using Remote::SignApiException;
using Remote::Testing::ScopedEnvironmentVariable;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// The client is built with this code and the document and job requests carry it. AddDocument
// spells the same value out in its JSON text, so the two change together; the test of undecodable
// answers also looks for its beginning in error texts.
constexpr char16_t SignCode[] = u"s3gr3do-C0DE";

// Widens byte by byte, one char16_t for each char, which is right only for ASCII. A UTF-8 "é" is
// the two bytes C3 A9 and would come out as two wrong units, so texts with accents are written as
// u"" literals here.
Text TextOf(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Hands the parser the raw bytes with their length, so UTF-8 sequences in the text reach it
// unaltered.
JsonElement Json(const std::string& text) {
    return Core::Json::ParseStrictJson({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The marker for an absent answer is not valid JSON, so it cannot be mistaken for an answer; a
// JSON null would print as null.
std::string Compact(const std::optional<JsonElement>& node) {
    return node ? ToCompactJson(*node) : "<none>";
}

// The client's time limit cut short, so that a test of it does not wait a minute.
class ShortLimitTransports final : public Remote::IHttpTransportFactory {
public:
    [[nodiscard]] std::unique_ptr<Remote::IHttpTransport>
    Create(const Remote::HttpTransportSettings& settings) const override {
        // The settings arrive as const, so a copy is changed. Everything except the time limit
        // stays as the client asked, which keeps the trust settings under test the real ones.
        Remote::HttpTransportSettings shortened = settings;
        shortened.RequestTimeout = 2s;
        return std::make_unique<Remote::WinHttpTransport>(shortened);
    }
};

// The test server is one process shared by all tests, while GoogleTest builds a new fixture object
// for each test. State kept by the server therefore has to be cleared explicitly, and the
// environment is adjusted through a member that lives as long as the fixture.
class SignApiWineTest : public ::testing::Test {
protected:
    // Canned answers, documents and recorded requests left by an earlier test would otherwise
    // change the answers and the request counts that the tests compare exactly.
    void SetUp() override { server_.Reset(); }

    // A client of the test server; extra roots come from the CA file given (none by default: then from
    // SSL_CERT_FILE, which each test sets or removes).
    std::unique_ptr<SignApi> Client(const std::optional<Text>& caFile, const Remote::BaseAddress& address,
                                    const Remote::IHttpTransportFactory& transports) const {
        // The transport factory is passed by reference, so it has to outlive the client: winHttp_
        // is a member of the fixture, and a test with its own factory declares it before the
        // client. The clock is the real one, so limits given to PollAsync are real seconds.
        return std::make_unique<SignApi>(address, SignCode, caFile, transports,
                                         Core::Base::SystemTimeProvider::Shared());
    }
    // The client for tests whose subject is not trust: the root comes from the CA file and the
    // address is the one the certificate names.
    std::unique_ptr<SignApi> TrustingClient() const { return Client(RootFile(), server_.Address(), winHttp_); }

    static Text RootFile() { return TextOf(FixturePath("tls-root.crt")); }

    std::optional<JsonElement> GetDocument(SignApi& api) const {
        // The document number and sign code match what AddDocument registers. The last argument is
        // an empty stop token, which can never be asked to stop.
        return api.CallAsync(HttpMethod::Get, u"/api/Sign/document", {{u"signCode", SignCode}, {u"documentId", u"42"}},
                             std::nullopt, {}, {});
    }

    // The argument is spliced in as the last members of the JSON object, so it must hold at least
    // one member and no outer braces: an empty string would leave a comma before the closing
    // brace. The hashCount of 2 is the number of hashes that the polling test expects.
    void AddDocument(const std::string& jobBehaviour) const {
        server_.AddDocument(R"({"documentId":42,"signCode":"s3gr3do-C0DE","result":{"id":42,"name":"Contrato"},)"
                            R"("contentBase64":"JVBERi0xLjcgdGVzdA==","hashCount":2,"signatureName":"Assinatura",)" +
                            jobBehaviour + "}");
    }

    SignApiDouble server_;
    Remote::WinHttpTransportFactory winHttp_;
    // Keeps a value set on the machine from adding roots to clients built without a CA file. Tests
    // that need the variable set it in an inner scope over this one.
    ScopedEnvironmentVariable noExtraRoots_{"SSL_CERT_FILE", std::nullopt};
};

TEST_F(SignApiWineTest, RequestsCarryTheDefaultHeadersInOrderAndTheUserAgent) {
    server_.AddOverrides(R"([{"path":"/api/Sign/confirm","body":"{}"}])");
    (void)TrustingClient()->CallAsync(HttpMethod::Post, u"/api/Sign/confirm", {}, JsonElement::Object(),
                                      {{u"x-signingJobId", u"6f1c0b9e-0000-4000-8000-000000000001"}}, {});
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1U);
    std::vector<std::string> names;
    for (const auto& [name, value] : requests[0].Headers) {
        names.push_back(name);
    }
    // Serves both as the filter and as the expected order. Headers outside this list, such as
    // those the HTTP stack adds itself, are ignored.
    const std::vector<std::string> ours{"X-Sign-Session", "X-Language",     "X-TimeZone-OffSet", "X-TimeZone",
                                        "User-Agent",     "x-signingJobId", "Accept-Encoding",   "Content-Type"};
    std::vector<std::string> seen;
    // copy_if keeps order and repetitions, so a header that is missing, moved or sent twice makes
    // the two lists differ. Names are compared with their exact case, which also pins spellings
    // such as "X-TimeZone-OffSet".
    std::copy_if(names.begin(), names.end(), std::back_inserter(seen),
                 [&ours](const std::string& name) { return std::find(ours.begin(), ours.end(), name) != ours.end(); });
    EXPECT_EQ(seen, ours) << ::testing::PrintToString(names);
    const auto& request = requests[0];
    EXPECT_EQ(*request.Header("X-Sign-Session"), "1");
    EXPECT_EQ(*request.Header("X-Language"), "1");
    EXPECT_EQ(*request.Header("X-TimeZone-OffSet"), "0");
    EXPECT_EQ(*request.Header("X-TimeZone"), "UTC");
    EXPECT_EQ(*request.Header("User-Agent"),
              "korvane-pallox/" + Core::Base::Utf8FromUtf16(Core::Protocol::PalloxProtocol::Version()) + " (cli)");
    EXPECT_EQ(*request.Header("Accept-Encoding"), "gzip, deflate, br");
    EXPECT_EQ(*request.Header("x-signingJobId"), "6f1c0b9e-0000-4000-8000-000000000001");
    // Counts without regard to case, since a second agent header written "user-agent" would pass
    // the exact-case filter above unnoticed.
    EXPECT_EQ(std::count_if(request.Headers.begin(), request.Headers.end(),
                            [](const auto& header) { return _stricmp(header.first.c_str(), "User-Agent") == 0; }),
              1);
}

// Sends one GET and one POST through the same client and compares what the server recorded, so
// escaping in the query and in the JSON body are both checked after the transport has handled
// them.
TEST_F(SignApiWineTest, QueriesAndBodiesArriveByteForByte) {
    server_.AddOverrides(R"([{"path":"/api/Sign/initiate","body":"{}"},{"path":"/api/Sign/document","body":"{}"}])");
    const auto api = TrustingClient();
    (void)api->CallAsync(HttpMethod::Get, u"/api/Sign/document",
                         {{u"signCode", u"a b/ç&=+"}, {u"documentId", u"12"}, {u"vazio", u""}}, std::nullopt, {}, {});
    // The numbers are chosen so that a conversion to double or to a 64-bit integer would show:
    // 1.50 would lose its zero, the 24-digit number its last digits, and -0.5E+3 its notation.
    const JsonElement body = Json(R"({"jobId":"j","provider":2,"name":"Relatório <2024> & 'anexo' €",)"
                                  R"("x":1.50,"big":123456789012345678901234,"e":-0.5E+3,"list":[null,false]})");
    (void)api->CallAsync(HttpMethod::Post, u"/api/Sign/initiate", {}, body, {}, {});
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].Method, "GET");
    // Everything reserved is percent-encoded from its UTF-8 bytes: "ç" gives %C3%A7, a space gives
    // %20 rather than "+", and a real "+" gives %2B. A parameter with an empty value keeps its
    // name and equals sign.
    EXPECT_EQ(requests[0].Target, "/api/Sign/document?signCode=a%20b%2F%C3%A7%26%3D%2B&documentId=12&vazio=");
    EXPECT_EQ(requests[0].Body, "");
    EXPECT_EQ(requests[1].Method, "POST");
    EXPECT_EQ(requests[1].Body, R"({"jobId":"j","provider":2,"name":"Relat\u00F3rio \u003C2024\u003E \u0026 )"
                                R"(\u0027anexo\u0027 \u20AC","x":1.50,"big":123456789012345678901234,"e":-0.5E+3,)"
                                R"("list":[null,false]})");
    EXPECT_EQ(*requests[1].Header("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(SignApiWineTest, StatusesOtherThan200And202AreRefusedWithTheAnswerShown) {
    // The page is 12 + 1988 + 14 = 2014 characters long. The expected refusal shows the 12 of the
    // opening tags and 488 letters, so the cut falls at 500 characters, counted before the escapes
    // lengthen the text.
    const std::string page = "<html><body>" + std::string(1988, 'e') + "</body></html>";
    struct Case {
        int Status;
        std::string ContentType;
        std::string Body;
        // Without a value the status is accepted; otherwise this is the complete text of the
        // expected exception.
        std::optional<std::string> Refusal;
    };
    // 201 and 204 are refused although HTTP counts them as successes. A JSON answer is shown as it
    // is, other text as a quoted JSON string, and an empty one as nothing after the colon. A 200
    // with only blanks is accepted and yields no document.
    const Case cases[] = {
        {404, "application/json", R"({"message":"x"})", R"(GET /api/Sign/document -> HTTP 404: {"message":"x"})"},
        {500, "text/html", page,
         "GET /api/Sign/document -> HTTP 500: \"\\u003Chtml\\u003E\\u003Cbody\\u003E" + std::string(488, 'e') + "\""},
        {201, "application/json", "{}", "GET /api/Sign/document -> HTTP 201: {}"},
        {204, "application/json", "", "GET /api/Sign/document -> HTTP 204: "},
        {202, "application/json", R"({"accepted":true})", std::nullopt},
        {200, "application/json", "  ", std::nullopt},
    };
    const auto api = TrustingClient();
    for (const auto& [status, contentType, body, refusal] : cases) {
        // Built through the JSON writer rather than by joining strings, because the bodies contain
        // quotes that must be escaped inside the override.
        JsonElement override = JsonElement::Object({{"path", JsonElement::String(u"/api/Sign/document")},
                                                    {"status", JsonElement::Integer(status)},
                                                    {"contentType", JsonElement::String(TextOf(contentType))},
                                                    {"body", JsonElement::String(TextOf(body))}});
        server_.AddOverrides("[" + ToCompactJson(override) + "]");
        try {
            const auto answer = GetDocument(*api);
            EXPECT_FALSE(refusal.has_value()) << status;
            EXPECT_EQ(Compact(answer), status == 202 ? R"({"accepted":true})" : "<none>");
        } catch (const SignApiException& failure) {
            // If a status that should pass is refused, the text is compared with "<accepted>",
            // which no refusal equals, so the failure prints the actual error.
            EXPECT_EQ(std::string(failure.what()), refusal.value_or("<accepted>")) << status;
        }
    }
}

TEST_F(SignApiWineTest, EveryCompressionOfTheAnswerIsDecoded) {
    AddDocument(R"("pollsBeforeAwaiting":0)");
    const auto api = TrustingClient();
    // HTTP's "deflate" names the zlib format, but servers also send the bare deflate stream under
    // that name, so both forms are tried. The same document must come back whichever encoding is
    // used.
    for (const std::string encoding : {"identity", "gzip", "deflate", "deflate-raw", "br", "auto"}) {
        server_.SetEncoding(encoding);
        EXPECT_EQ(Compact(GetDocument(*api)), R"({"success":true,"result":{"id":42,"name":"Contrato"}})") << encoding;
    }
    const auto requests = server_.Requests();
    // One request for each of the six encodings: an answer in any of them is decoded at the first
    // attempt, without asking again.
    EXPECT_EQ(requests.size(), 6U);
}

// Decoding failures must surface as HttpRequestException, the type used for network errors, and
// not as the SignApiException that reports a refused status.
TEST_F(SignApiWineTest, AnAnswerThatDoesNotDecodeIsANetworkError) {
    const auto api = TrustingClient();
    for (const std::string encoding : {"broken-gzip", "broken-deflate", "broken-br"}) {
        server_.AddOverrides(R"([{"path":"/api/Sign/document","body":")" + std::string(300, 'a') + R"(","encoding":")" +
                             encoding + "\"}]");
        try {
            (void)GetDocument(*api);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining encodings,
            // where FAIL would leave the test.
            ADD_FAILURE() << encoding << " was accepted";
        } catch (const HttpRequestException& failure) {
            EXPECT_THAT(failure.what(), HasSubstr("GET /api/Sign/document: ")) << encoding;
            // The request's query carries the sign code, so the error may name the method and path
            // but must leave the query out.
            EXPECT_THAT(failure.what(), ::testing::Not(HasSubstr("s3gr3do"))) << encoding;
        }
    }
}

// Posts the job and ignores the answer. The call leaves one POST in the server's record, which the
// polling tests include in their counts, and the document must have been added before it.
void StartJob(SignApi& api, const std::string& jobId) {
    const std::vector<std::uint8_t> der = ReadFixture("rsa-nonrep.der");
    JsonElement body = JsonElement::Object(
        {{"jobId", JsonElement::String(TextOf(jobId))},
         {"provider", JsonElement::Integer(2)},
         {"signCode", JsonElement::String(SignCode)},
         {"certificateChainBase64", JsonElement::Array({JsonElement::String(Core::Signing::EncodeBase64(der))})}});
    (void)api.CallAsync(HttpMethod::Post, u"/api/Sign/initiate", {}, body, {}, {});
}

// With two polls before the awaited state, the third status request is the one that finds it,
// which gives one POST and three GETs in the record.
TEST_F(SignApiWineTest, PollingFollowsTheJobUntilItReachesTheState) {
    AddDocument(R"("pollsBeforeAwaiting":2)");
    const auto api = TrustingClient();
    // The slash in the job id is deliberate: it has to travel as %2F, or the id would split into
    // two path segments.
    StartJob(*api, "job/1");
    const JsonElement awaiting = api->PollAsync(u"job/1", u"AwaitingClientSignature", 60s, {});
    // The two elements come from the hashCount that AddDocument registers.
    EXPECT_EQ(SignApi::Prop(&awaiting, u"hashesToSign")->Elements().size(), 2U);
    EXPECT_EQ(SignApi::Str(&awaiting, u"signatureName"), u"Assinatura");
    std::vector<std::string> targets;
    // The returned vector is the range itself, so it lives until the loop ends.
    for (const auto& request : server_.Requests()) {
        targets.push_back(request.Method + " " + request.Target);
    }
    const std::string status = "GET /api/Sign/status/job%2F1?signCode=s3gr3do-C0DE";
    EXPECT_EQ(targets, (std::vector<std::string>{"POST /api/Sign/initiate", status, status, status}));
}

// A failed job ends the poll at once with the error and code the server reports, instead of
// waiting out the 60 seconds for a state that will not come.
TEST_F(SignApiWineTest, AFailedJobEndsThePollWithItsError) {
    AddDocument(R"("outcome":"fail")");
    const auto api = TrustingClient();
    StartJob(*api, "job-2");
    try {
        (void)api->PollAsync(u"job-2", u"AwaitingClientSignature", 60s, {});
        FAIL() << "the poll ended well";
    } catch (const SignApiException& failure) {
        EXPECT_STREQ(failure.what(), "o job falhou: error=o servidor desistiu errorCode=E_TEST");
    }
}

// The limit is checked before the first status request. With zero seconds no state has been seen,
// so the last state in the message is empty.
TEST_F(SignApiWineTest, AJobTimeOfZeroAsksNothing) {
    AddDocument(R"("outcome":"never")");
    const auto api = TrustingClient();
    StartJob(*api, "job-3");
    try {
        (void)api->PollAsync(u"job-3", u"Completed", 0s, {});
        FAIL() << "the poll ended well";
    } catch (const SignApiException& failure) {
        EXPECT_STREQ(failure.what(), "o job não chegou a 'Completed' em 0s (último estado: )");
    }
    // The one recorded request is the POST from StartJob; a status request would make it two.
    EXPECT_EQ(server_.Requests().size(), 1U);
}

// The two canned answers for the same path are used in the order given, so the text of each answer
// also shows that it belongs to the expected client.
TEST_F(SignApiWineTest, TheServerIsTrustedThroughTheCaFileOrSslCertFile) {
    server_.AddOverrides(R"([{"path":"/api/Sign/document","body":"{\"via\":\"ca-file\"}"},)"
                         R"({"path":"/api/Sign/document","body":"{\"via\":\"SSL_CERT_FILE\"}"}])");
    // The CA file holds only the root: the server's intermediate comes from what it presents.
    EXPECT_EQ(Compact(GetDocument(*Client(RootFile(), server_.Address(), winHttp_))), R"({"via":"ca-file"})");
    // Set only after the first client has had its answer, so that one can owe its trust to nothing
    // but the CA file. The second client gets no CA file and depends on the variable.
    const ScopedEnvironmentVariable variable("SSL_CERT_FILE", FixturePath("tls-root.crt"));
    EXPECT_EQ(Compact(GetDocument(*Client(std::nullopt, server_.Address(), winHttp_))), R"({"via":"SSL_CERT_FILE"})");
}

// A refusal that the TLS layer makes itself: no request leaves, on any platform.
TEST_F(SignApiWineTest, AnUntrustedServerGetsNoRequestWhenTheHandshakeRefusesIt) {
    struct Case {
        const char* Name;
        std::optional<std::string> Variable;
        // No value and an empty text mean different things: without a value the client turns to
        // SSL_CERT_FILE, while an empty path counts as given and adds no roots.
        std::optional<Text> CaFile;
        bool OtherName;
    };
    // In the last case the root is the right one and just the host name differs, so a trusted root
    // does not make up for a wrong name.
    const Case cases[] = {
        {"system trust only", std::nullopt, std::nullopt, false},
        {"an empty --ca-file does not fall back to SSL_CERT_FILE", FixturePath("tls-root.crt"), Text(), false},
        {"a certificate for another host name", std::nullopt, RootFile(), true},
    };
    for (const auto& [name, variable, caFile, otherName] : cases) {
        server_.Reset();
        // Has to be in place before the client is built and stay until the call ends, hence its
        // declaration ahead of the client in the same scope.
        const ScopedEnvironmentVariable environment("SSL_CERT_FILE", variable);
        const auto api = Client(caFile, otherName ? server_.OtherNameAddress() : server_.Address(), winHttp_);
        EXPECT_THROW((void)GetDocument(*api), HttpRequestException) << name;
        // The exception alone would not show when the refusal came; the empty record shows that it
        // came before a request was sent.
        EXPECT_TRUE(server_.Requests().empty()) << name;
    }
}

// The system's trust refuses these servers in the handshake, and the extra roots then refuse the
// certificate: no byte of a request has left, on any platform.
TEST_F(SignApiWineTest, AServerOutsideTheExtraRootsGetsNoRequestAtAll) {
    struct Case {
        const char* Name;
        std::optional<std::string> Variable;
        std::optional<Text> CaFile;
        Remote::BaseAddress Address;
    };
    // The first three cases vary the roots against the usual server. The last one turns this
    // round: the roots are the usual ones and the server's certificate comes from elsewhere.
    const Case cases[] = {
        {"--ca-file with another root", std::nullopt, TextOf(FixturePath("tls-other-root.crt")), server_.Address()},
        {"--ca-file with the signers' CA", std::nullopt, TextOf(FixturePath("ca.crt")), server_.Address()},
        {"SSL_CERT_FILE with another root", FixturePath("tls-other-root.crt"), std::nullopt, server_.Address()},
        {"a certificate of another root, --ca-file with the server's", std::nullopt, RootFile(),
         server_.OtherRootAddress()},
    };
    for (const auto& [name, variable, caFile, address] : cases) {
        server_.Reset();
        const ScopedEnvironmentVariable environment("SSL_CERT_FILE", variable);
        try {
            (void)GetDocument(*Client(caFile, address, winHttp_));
            ADD_FAILURE() << name << ": the request succeeded";
        } catch (const HttpRequestException& failure) {
            // The full text is compared because it is the one given when the extra roots refuse
            // the certificate; a general connection error would also be an HttpRequestException.
            EXPECT_STREQ(failure.what(), "GET /api/Sign/document: o certificado do servidor não é de confiança")
                << name;
        }
        EXPECT_TRUE(server_.Requests().empty()) << name;
    }
}

// The certificate judged before the request must be the one the request meets: a server that presents
// another one then is refused in the status callback, which stops the request there.
TEST_F(SignApiWineTest, AServerWhoseCertificateChangesAfterItWasJudgedIsRefused) {
    // The first two handshakes show the good chain, so the judgement before the request succeeds.
    // The third, made for the request itself, meets the certificate of the other root.
    try {
        (void)GetDocument(*Client(RootFile(), server_.SwitchingAddress(), winHttp_));
        ADD_FAILURE() << "the request succeeded";
    } catch (const HttpRequestException& failure) {
        EXPECT_STREQ(failure.what(), "GET /api/Sign/document: o certificado do servidor não é de confiança");
    }
    const auto requests = server_.Requests();
    if (RunsUnderWine()) {
        // Wine sends a request although the callback closed its handle; Windows stops it there.
        std::cout << "[ NOTE     ] requests that reached the changed certificate under Wine: " << requests.size()
                  << "\n";
    } else {
        EXPECT_TRUE(requests.empty());
    }
}

// A server judged once stays judged for the exact certificate it presented: later requests go out at once for
// that certificate alone, on the connection kept open or after one handshake each. A server that presents
// another certificate later is judged afresh before a request reaches it.
TEST_F(SignApiWineTest, AJudgedServerIsJudgedAgainOnlyWhenItsCertificateChanges) {
    const std::string answer = R"({"via":"document"})";
    const std::string refused = "GET /api/Sign/document: o certificado do servidor não é de confiança";
    struct Case {
        const char* Name;
        const char* Connection;
        // The switching server's certificates in turn; none: the localhost server.
        std::optional<std::string> Switching;
        // One entry for each call, so its length also decides how many calls are made.
        std::vector<std::string> Outcomes;
        // Connections accepted, with failed handshakes included. The first request costs three:
        // two handshakes until the certificate is judged and one that carries the request.
        int Connections;
        // The requests the server receives on Windows; under Wine also the one the callback stopped.
        std::size_t Received;
        // Set where the changed certificate is met by a request already under way, which the
        // callback then ends. There the count is not compared under Wine.
        bool StoppedInCallback;
    };
    // After the first three connections, a kept connection carries the later calls (3 in all), and
    // closing adds one for each (3 + 1 + 1 = 5). A renewed certificate costs three more: one
    // stopped, one to judge it and one for the request (3 + 3 = 6). A certificate that is refused
    // costs two more (3 + 2 = 5). The certificate lists must follow this count, because each entry
    // serves one handshake.
    const Case cases[] = {
        {"connections kept open", "keep-alive", std::nullopt, {answer, answer, answer}, 3, 3, false},
        {"each connection closed after its answer", "close", std::nullopt, {answer, answer, answer}, 5, 3, false},
        {"a renewed certificate under the same roots",
         "close",
         R"(["localhost","localhost","localhost","renewed","renewed","renewed"])",
         {answer, answer},
         6,
         2,
         true},
        {"a certificate of another root",
         "close",
         R"(["localhost","localhost","localhost","other-root","other-root"])",
         {answer, refused},
         5,
         1,
         true},
        {"a certificate for another host name, refused in the handshake",
         "close",
         R"(["localhost","localhost","localhost","other-name","other-name"])",
         {answer, refused},
         5,
         1,
         false},
    };
    for (const auto& [name, connection, switching, outcomes, connections, received, stoppedInCallback] : cases) {
        server_.Reset();
        server_.SetConnection(connection);
        // Has to follow the Reset above, since the list lasts until the next one.
        if (switching) {
            server_.SetSwitchingCertificates(*switching);
        }
        // Nine uses are more than any case needs, so a call cannot fail because the canned answer
        // has run out.
        server_.AddOverrides(R"([{"path":"/api/Sign/document","body":"{\"via\":\"document\"}","times":9}])");
        // One client for all calls of a case: the judgement under test is remembered between its
        // calls, and a new client for each would hide that.
        const auto api = Client(RootFile(), switching ? server_.SwitchingAddress() : server_.Address(), winHttp_);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            try {
                seen.push_back(Compact(GetDocument(*api)));
            } catch (const HttpRequestException& failure) {
                // Errors go into the same list as answers, so a case can state a success followed
                // by a refusal, and the order is checked too.
                seen.emplace_back(failure.what());
            }
        }
        EXPECT_EQ(seen, outcomes) << name;
        EXPECT_EQ(server_.Connections(switching ? "switching" : "localhost"), connections) << name;
        const std::size_t requests = server_.Requests().size();
        if (stoppedInCallback && RunsUnderWine()) {
            std::cout << "[ NOTE     ] " << name << ": requests received under Wine: " << requests << "\n";
        } else {
            EXPECT_EQ(requests, received) << name;
        }
    }
}

// The fields are joined by single spaces, so an empty body leaves two in a row, as in "localhost
// GET /api/start  -". The dash stands for a missing Content-Type, which shows that a redirected
// GET dropped that header along with the content.
std::string Recorded(const RecordedRequest& request) {
    const std::string* contentType = request.Header("Content-Type");
    return request.Server + " " + request.Method + " " + request.Target + " " + request.Body + " " +
           (contentType != nullptr ? *contentType : "-");
}

std::vector<std::string> RecordedRequests(const SignApiDouble& server) {
    std::vector<std::string> recorded;
    for (const auto& request : server.Requests()) {
        recorded.push_back(Recorded(request));
    }
    return recorded;
}

JsonElement Redirect(int status, const std::optional<std::string>& location) {
    JsonElement redirect = JsonElement::Object({{"path", JsonElement::String(u"/api/start")},
                                                {"status", JsonElement::Integer(status)},
                                                {"body", JsonElement::String(u"")}});
    // Without a location the header is left out altogether, which is not the same as sending it
    // empty.
    if (location) {
        redirect.Add("headers", JsonElement::Object({{"Location", JsonElement::String(TextOf(*location))}}));
    }
    return redirect;
}

// Calls /api/start, whose answer is the redirect; /api/next answers {"via":"next"}. The outcome is the
// answer's compact JSON or the error's text.
std::string CallRedirected(SignApi& api, const SignApiDouble& server, HttpMethod method, const JsonElement& redirect) {
    // Both answers are queued before the call, because the client follows the redirect within it.
    // If the redirect is not followed, the second one stays unused until the next Reset.
    server.AddOverrides("[" + ToCompactJson(redirect) + R"(,{"path":"/api/next","body":"{\"via\":\"next\"}"}])");
    // A GET goes out without content; the other methods send an empty object, recorded as {}, so
    // that a test can see whether the content survives the redirect.
    const std::optional<JsonElement> body =
        method == HttpMethod::Get ? std::nullopt : std::optional<JsonElement>(JsonElement::Object());
    try {
        return Compact(api.CallAsync(method, u"/api/start", {}, body, {}, {}));
    } catch (const std::exception& failure) {
        // Catches the common base, so a refused status and a network error both come back as text
        // to compare with the expected outcome.
        return failure.what();
    }
}

TEST_F(SignApiWineTest, RedirectsAreFollowedAsTheirStatusAsks) {
    const std::string json = "application/json; charset=utf-8";
    const std::string start = "localhost GET /api/start  -";
    const std::string next = "localhost GET /api/next  -";
    const std::string via = R"({"via":"next"})";
    struct Case {
        const char* Name;
        HttpMethod Method;
        int Status;
        std::optional<std::string> Location;
        std::vector<std::string> Requests;
        std::string Outcome;
    };
    // A POST becomes a GET on 301 and 303, while 307 keeps it and a PUT stays a PUT on 302 and
    // 308. Locations are resolved against the current address: from /api/start, "next?a=b c#part"
    // becomes /api/next?a=b%20c, without its fragment, and "/api/./next" becomes /api/next. A
    // redirect that is not followed is reported like any other refused status, with just the first
    // request recorded.
    const Case cases[] = {
        {"a 302 to a path", HttpMethod::Get, 302, "/api/next?a=1", {start, "localhost GET /api/next?a=1  -"}, via},
        {"a relative reference, escaped",
         HttpMethod::Get,
         301,
         "next?a=b c#part",
         {start, "localhost GET /api/next?a=b%20c  -"},
         via},
        {"an absolute URI of the same server",
         HttpMethod::Get,
         307,
         OriginOf(server_.Address()) + "/api/./next",
         {start, next},
         via},
        {"a 303 turns a POST into a GET without content",
         HttpMethod::Post,
         303,
         "/api/next",
         {"localhost POST /api/start {} " + json, next},
         via},
        {"a 301 turns a POST into a GET",
         HttpMethod::Post,
         301,
         "/api/next",
         {"localhost POST /api/start {} " + json, next},
         via},
        {"a 307 keeps the POST and its content",
         HttpMethod::Post,
         307,
         "/api/next",
         {"localhost POST /api/start {} " + json, "localhost POST /api/next {} " + json},
         via},
        {"a 302 keeps a PUT",
         HttpMethod::Put,
         302,
         "/api/next",
         {"localhost PUT /api/start {} " + json, "localhost PUT /api/next {} " + json},
         via},
        {"a 308 keeps a PUT",
         HttpMethod::Put,
         308,
         "/api/next",
         {"localhost PUT /api/start {} " + json, "localhost PUT /api/next {} " + json},
         via},
        {"from https to http is not followed",
         HttpMethod::Get,
         302,
         "http://localhost:1/api/next",
         {start},
         "GET /api/start -> HTTP 302: "},
        {"a 301 without Location is the answer",
         HttpMethod::Get,
         301,
         std::nullopt,
         {start},
         "GET /api/start -> HTTP 301: "},
        {"a Location that is no http URI",
         HttpMethod::Get,
         302,
         "mailto:someone@korvane.example",
         {start},
         "GET /api/start -> HTTP 302: "},
        {"a 304 is no redirect", HttpMethod::Get, 304, "/api/next", {start}, "GET /api/start -> HTTP 304: "},
    };
    const auto api = TrustingClient();
    for (const auto& [name, method, status, location, requests, outcome] : cases) {
        // Also discards the /api/next answer left over when the previous case was not followed.
        server_.Reset();
        EXPECT_EQ(CallRedirected(*api, server_, method, Redirect(status, location)), outcome) << name;
        EXPECT_EQ(RecordedRequests(server_), requests) << name;
    }
}

TEST_F(SignApiWineTest, ARedirectLoopEndsWithTheAnswerAfterFiftyRedirects) {
    JsonElement loop = Redirect(302, "/api/start");
    // More uses than the client will ask for, so the loop ends through the client's own limit and
    // not because the server runs out of redirects.
    loop.Add("times", JsonElement::Integer(100));
    EXPECT_EQ(CallRedirected(*TrustingClient(), server_, HttpMethod::Get, loop), "GET /api/start -> HTTP 302: ");
    // The first request and fifty followed redirects make 51. The redirect that answers the last
    // of them is not followed and becomes the reported answer.
    EXPECT_EQ(RecordedRequests(server_), std::vector<std::string>(51, "localhost GET /api/start  -"));
}

// Each server a redirect leads to is judged for its own host name, before anything is sent to it.
TEST_F(SignApiWineTest, ARedirectToAnotherServerIsJudgedForThatServer) {
    struct Case {
        std::string Name;
        Remote::BaseAddress Target;
        std::string Outcome;
        std::vector<std::string> Servers;
    };
    // The starting server appears in the expected list because it sends the redirect. The refused
    // target must be missing from it, which shows that nothing was sent there.
    std::vector<Case> cases{{"a certificate of another root",
                             server_.OtherRootAddress(),
                             "GET /api/start: o certificado do servidor não é de confiança",
                             {"localhost"}}};
    // Depends on how the machine resolves its own name, so the case is added when possible and
    // otherwise noted in the output, without failing the test.
    if (const auto hostName = server_.HostNameAddress()) {
        cases.push_back({"another host name, trusted through the extra roots",
                         *hostName,
                         R"({"via":"next"})",
                         {"localhost", "host-name"}});
    } else {
        std::cout << "[ NOTE     ] this machine's host name names no loopback address: no redirect to it\n";
    }
    const auto api = TrustingClient();
    for (const auto& [name, target, outcome, servers] : cases) {
        server_.Reset();
        EXPECT_EQ(CallRedirected(*api, server_, HttpMethod::Get, Redirect(302, OriginOf(target) + "/api/next")),
                  outcome)
            << name;
        std::vector<std::string> seen;
        for (const auto& request : server_.Requests()) {
            seen.push_back(request.Server);
        }
        EXPECT_EQ(seen, servers) << name;
    }
}

TEST_F(SignApiWineTest, AnAnswerShorterThanItsDeclaredLengthIsANetworkError) {
    // The body {"via":"whole"} is 15 bytes long, while the first answer declares 515, so the
    // client must notice the 500 that do not come. A chunked answer declares no total and ends
    // with its last chunk, so it is complete.
    const std::pair<std::string, std::string> cases[] = {
        {"length-over", "GET /api/Sign/document: a resposta terminou antes do fim (15 de 515 bytes)"},
        {"chunked", R"({"via":"whole"})"},
    };
    const auto api = TrustingClient();
    for (const auto& [framing, outcome] : cases) {
        // The identity encoding keeps compression out, so the bytes counted in the message are
        // those of the body.
        server_.AddOverrides(R"([{"path":"/api/Sign/document","body":"{\"via\":\"whole\"}","encoding":"identity",)"
                             R"("framing":")" +
                             framing + "\"}]");
        try {
            // Both branches compare with the same expected text. A short answer taken as whole
            // therefore fails, and so does an error for the chunked one.
            EXPECT_EQ(Compact(GetDocument(*api)), outcome) << framing;
        } catch (const HttpRequestException& failure) {
            EXPECT_EQ(std::string(failure.what()), outcome) << framing;
        }
    }
}

TEST_F(SignApiWineTest, AFailedConnectionShowsWinHttpsTextAndItsCode) {
    try {
        (void)GetDocument(*Client(RootFile(), server_.ClosedAddress(), winHttp_));
        FAIL() << "the request succeeded";
    } catch (const HttpRequestException& failure) {
        // The code is available as a number for callers and stands in parentheses at the end of
        // the text, so both have to agree.
        EXPECT_EQ(failure.ErrorCode(), 12029U);
        EXPECT_THAT(failure.what(), ::testing::StartsWith("GET /api/Sign/document: "));
        EXPECT_THAT(failure.what(), ::testing::EndsWith(" (12029)"));
        EXPECT_THAT(failure.what(), ::testing::Not(HasSubstr("Unknown error")));
        if (RunsUnderWine()) {
            // Wine's winhttp.dll has no message table.
            EXPECT_STREQ(failure.what(), "GET /api/Sign/document: erro do WinHTTP (12029)");
        }
    }
}

TEST_F(SignApiWineTest, ACaFileWhoseCertificateDoesNotDecodeFailsTheConstructor) {
    const std::string path = FixturePath("signapi-not-a-certificate.pem");
    // The stream is a temporary that closes the file at the end of this statement, so the contents
    // are on disk before the client below reads them.
    std::ofstream(path, std::ios::binary) << "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n"
                                             "-----END CERTIFICATE-----\n";
    EXPECT_THROW((void)Client(TextOf(path), server_.Address(), winHttp_), Core::Certificates::CryptographicException);
    Remote::BaseAddress plain = server_.Address();
    // The CA file is checked even for a plain HTTP address, where no certificate will be judged,
    // so a bad file shows at construction whatever the address is.
    plain.Secure = false;
    EXPECT_THROW((void)Client(TextOf(path), plain, winHttp_), Core::Certificates::CryptographicException);
    // A file that cannot be read gives another exception type than one whose contents are no
    // certificate.
    EXPECT_THROW((void)Client(TextOf(FixturePath("missing.pem")), server_.Address(), winHttp_),
                 Core::Base::IOException);
    // The constructor reads the file and sends nothing, so none of the three attempts shows up at
    // the server.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(SignApiWineTest, TheTimeLimitBoundsTheWaitForTheResponseHeaders) {
    // Eight seconds lie well beyond the two of the shortened limit, so the limit has to end the
    // wait; the message names the limit in force.
    server_.AddOverrides(R"([{"path":"/api/Sign/document","body":"{}","delaySeconds":8}])");
    // Declared before the client, and so destroyed after it.
    const ShortLimitTransports shortLimit;
    const auto api = Client(RootFile(), server_.Address(), shortLimit);
    try {
        (void)GetDocument(*api);
        FAIL() << "the late answer was accepted";
    } catch (const HttpRequestException& failure) {
        EXPECT_STREQ(failure.what(), "GET /api/Sign/document: sem resposta completa em 2 s");
    }
}

// The answer is held back for eight seconds. If the stop had no effect, the call would return the
// empty object and the expectation of an exception would fail.
TEST_F(SignApiWineTest, AStopEndsAPendingRequest) {
    server_.AddOverrides(R"([{"path":"/api/Sign/document","body":"{}","delaySeconds":8}])");
    const auto api = TrustingClient();
    std::stop_source stop;
    // The call blocks, so it runs on a thread of its own. It uses the client and the stop source
    // by reference; both are declared before the future, whose destructor waits for the thread, so
    // they outlive it.
    auto call = std::async(std::launch::async, [&] {
        return api->CallAsync(HttpMethod::Get, u"/api/Sign/document", {}, std::nullopt, {}, stop.get_token());
    });
    // Nothing synchronises this with the other thread, so the stop may come before the request has
    // gone out or while it waits. The same exception is expected in both cases.
    stop.request_stop();
    // get() rethrows here what the call threw on its own thread.
    EXPECT_THROW((void)call.get(), Core::Base::OperationCanceledException);
}

} // namespace
} // namespace Korvane::Pallox::Tests
