#include "core/base/ArgumentErrors.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/certificates/CryptographicException.h"
#include "core/json/JsonFormatException.h"
#include "core/json/JsonWriter.h"
#include "core/json/StrictJsonReader.h"
#include "core/json/testing/JsonTestBytes.h"
#include "core/protocol/PalloxProtocol.h"
#include "remote/ExtraRoots.h"
#include "remote/HttpRequestException.h"
#include "remote/JobPolling.h"
#include "remote/ServerCertificateErrors.h"
#include "remote/SignApi.h"
#include "remote/SignApiException.h"
#include "remote/testing/FakeHttpTransport.h"
#include "remote/testing/ScopedEnvironment.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Remote {
namespace {

using Core::Base::Text;
using Core::Json::JsonElement;
using Core::Json::ToCompactJson;
using Testing::FakeHttpTransportFactory;
using Testing::ScopedEnvironmentVariable;
using namespace std::chrono_literals;

BaseAddress Base() {
    return {true, u"api.example", 8443, u"/"};
}

std::string Utf8(const Text& text) {
    return Core::Base::Utf8FromUtf16(text);
}

JsonElement Json(const std::string& text) {
    return Core::Json::ParseStrictJson(Core::Json::Testing::Utf8Bytes(text));
}

std::string BodyText(const HttpRequest& request) {
    return request.Body ? std::string(request.Body->begin(), request.Body->end()) : std::string("<none>");
}

class SignApiTest : public ::testing::Test {
protected:
    std::shared_ptr<Core::Base::ManualTimeProvider> clock_ = std::make_shared<Core::Base::ManualTimeProvider>();
    FakeHttpTransportFactory transports_;
    ScopedEnvironmentVariable noExtraRoots_{"SSL_CERT_FILE", std::nullopt};
    SignApi api_{Base(), u"c0de/ç", std::nullopt, transports_, clock_};

    std::string RefusalFor(int status, const std::string& body) {
        transports_.Exchange->AnswerJson(status, body);
        try {
            (void)api_.CallAsync(HttpMethod::Get, u"/api/Sign/document", {{u"signCode", u"secret"}}, std::nullopt, {},
                                 {});
        } catch (const SignApiException& refusal) {
            return refusal.what();
        }
        return "<accepted>";
    }
};

TEST_F(SignApiTest, EveryRequestCarriesTheDefaultHeadersInOrderThenItsOwn) {
    (void)api_.CallAsync(HttpMethod::Post, u"/api/Sign/confirm", {}, JsonElement::Object(),
                         {{u"x-signingJobId", u"job-1"}}, {});
    const auto sent = transports_.Exchange->Sent();
    ASSERT_EQ(sent.size(), 1U);
    const std::vector<HttpHeader> expected{
        {"X-Sign-Session", "1"},
        {"X-Language", "1"},
        {"X-TimeZone-OffSet", "0"},
        {"X-TimeZone", "UTC"},
        {"User-Agent", "korvane-pallox/" + Utf8(Core::Protocol::PalloxProtocol::Version()) + " (cli)"},
        {"x-signingJobId", "job-1"},
        {"Accept-Encoding", "gzip, deflate, br"},
        {"Content-Type", "application/json; charset=utf-8"},
    };
    EXPECT_EQ(sent[0].Headers, expected);
    EXPECT_EQ(sent[0].Method, "POST");
    EXPECT_EQ(sent[0].Target, "/api/Sign/confirm");
    // The version without its build metadata: "korvane-pallox/1.0.0 (cli)" for this build.
    EXPECT_THAT(expected[4].second, ::testing::StartsWith("korvane-pallox/1."));
    EXPECT_THAT(expected[4].second, ::testing::Not(::testing::HasSubstr("+")));
}

TEST_F(SignApiTest, HeadersThatCannotBeSentAreRefusedBeforeAnythingIsSent) {
    for (const HeaderPairs& headers : {HeaderPairs{{u"Bad Name", u"v"}}, HeaderPairs{{u"", u"v"}},
                                       HeaderPairs{{u"X-Ok", u"a\r\nX-Injected: 1"}}, HeaderPairs{{u"Nome:", u"v"}}}) {
        EXPECT_THROW((void)api_.CallAsync(HttpMethod::Get, u"/x", {}, std::nullopt, headers, {}),
                     Core::Base::ArgumentException);
    }
    EXPECT_TRUE(transports_.Exchange->Sent().empty());
}

TEST_F(SignApiTest, GetsCarryTheEscapedQueryAndNoBody) {
    (void)api_.CallAsync(HttpMethod::Get, u"/api/Sign/document", {{u"signCode", u"a b"}, {u"documentId", u"12"}},
                         std::nullopt, {}, {});
    (void)api_.CallAsync(HttpMethod::Put, u"/api/Sign/document/submit", {}, std::nullopt, {}, {});
    const auto sent = transports_.Exchange->Sent();
    EXPECT_EQ(sent[0].Target, "/api/Sign/document?signCode=a%20b&documentId=12");
    EXPECT_EQ(sent[0].Description, "GET /api/Sign/document");
    EXPECT_FALSE(sent[0].Body.has_value());
    EXPECT_EQ(sent[0].Headers.back().first, "Accept-Encoding");
    EXPECT_EQ(sent[1].Target, "/api/Sign/document/submit");
    EXPECT_EQ(sent[1].Method, "PUT");
}

TEST_F(SignApiTest, BodiesAreCompactJsonInTheSystemEscaping) {
    const JsonElement body = Json(R"({"jobId":"j","provider":2,"name":"Contrato <n.º 7> & 'anexo'","amount":1.50,)"
                                  R"("big":123456789012345678901234,"list":[null,true]})");
    (void)api_.CallAsync(HttpMethod::Post, u"/api/Sign/initiate", {}, body, {}, {});
    EXPECT_EQ(BodyText(transports_.Exchange->Sent()[0]),
              R"({"jobId":"j","provider":2,"name":"Contrato \u003Cn.\u00BA 7\u003E \u0026 \u0027anexo\u0027",)"
              R"("amount":1.50,"big":123456789012345678901234,"list":[null,true]})");
}

TEST_F(SignApiTest, TheTransportIsMadeForTheBaseAddressWithTheSixtySecondLimit) {
    const auto& settings = transports_.Exchange->Settings;
    ASSERT_EQ(settings.size(), 1U);
    EXPECT_EQ(settings[0].RequestTimeout, 60s);
    EXPECT_EQ(settings[0].Address.Host, u"api.example");
    EXPECT_EQ(settings[0].Address.Port, 8443);
    EXPECT_FALSE(settings[0].ExtraRoots.has_value());
    EXPECT_EQ(settings[0].MaxResponseBytes, 33554432U);
}

TEST_F(SignApiTest, AcceptedStatusesGiveTheParsedAnswer) {
    transports_.Exchange->AnswerJson(200, R"({"a":1.50})");
    transports_.Exchange->AnswerJson(202, R"([1])");
    transports_.Exchange->AnswerJson(200, " \r\n");
    transports_.Exchange->AnswerJson(200, "");
    transports_.Exchange->AnswerJson(200, "null");
    transports_.Exchange->AnswerJson(200, "ok");
    std::vector<std::string> answers;
    for (int i = 0; i < 6; ++i) {
        const auto node = api_.CallAsync(HttpMethod::Get, u"/s", {}, std::nullopt, {}, {});
        answers.push_back(node ? ToCompactJson(*node) : "<none>");
    }
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"a":1.50})", "[1]", "<none>", "<none>", "<none>", R"("ok")"}));
}

struct AnswerCase {
    std::string Body;
    std::optional<std::string> Json;
};

TEST(SignApiAnswers, BodiesBecomeAValueOrNone) {
    const std::string page = "<html>" + std::string(600, 'x');
    const AnswerCase cases[] = {
        {"", std::nullopt},
        {" \r\n\t", std::nullopt},
        {"\xC2\xA0", std::nullopt}, // no-break space: white space too
        {"\xEF\xBB\xBF \xE2\x80\x83", std::nullopt},
        {"null", std::nullopt},
        {" null ", std::nullopt},
        {"\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", R"("\uFEFF{}")"},
        {"{\"a\":\"\xFF\"}", R"({"a":"\uFFFD"})"},
        {R"({"lone":"\udc00"})", R"({"lone":"\uDC00"})"},
        {R"({"a":1,"a":2})", R"("{\u0022a\u0022:1,\u0022a\u0022:2}")"},
        {"not json", R"("not json")"},
        {"\x80\x81", R"("\uFFFD\uFFFD")"},
        {page, R"("\u003Chtml\u003E)" + std::string(494, 'x') + "\""},
        {std::string(499, 'a') + "\xF0\x9F\x98\x80!", "\"" + std::string(499, 'a') + "\""},
    };
    for (const auto& [body, json] : cases) {
        const auto value = SignApi::ReadAnswerJson(body);
        ASSERT_EQ(value.has_value(), json.has_value()) << body;
        if (json) {
            EXPECT_EQ(ToCompactJson(*value), *json) << body;
        }
    }
}

TEST(SignApiAnswers, AnAnswerOfMoreThan524288ValuesIsRefusedWhileItIsRead) {
    const auto zeros = [](std::size_t count) {
        std::string text = "[0";
        for (std::size_t i = 1; i < count; ++i) {
            text += ",0";
        }
        return text + "]";
    };
    // The array counts as a value, each element as one, a member's value as one.
    EXPECT_TRUE(SignApi::ReadAnswerJson(zeros(524287)).has_value());
    EXPECT_THROW((void)SignApi::ReadAnswerJson(zeros(524288)), Core::Json::JsonTooLargeException);
    // Refused as soon as the count passes, before the text would be found not to be JSON.
    EXPECT_THROW((void)SignApi::ReadAnswerJson("{\"a\":" + zeros(524287) + "} x"), Core::Json::JsonTooLargeException);
}

TEST_F(SignApiTest, OtherStatusesAreRefusedWithTheAnswerInTheMessage) {
    EXPECT_EQ(RefusalFor(404, R"({"message":"x"})"), R"(GET /api/Sign/document -> HTTP 404: {"message":"x"})");
    EXPECT_EQ(RefusalFor(201, R"({})"), "GET /api/Sign/document -> HTTP 201: {}");
    EXPECT_EQ(RefusalFor(204, ""), "GET /api/Sign/document -> HTTP 204: ");
    EXPECT_EQ(RefusalFor(500, "null"), "GET /api/Sign/document -> HTTP 500: ");
    EXPECT_EQ(RefusalFor(400, "Bad \"request\""), R"(GET /api/Sign/document -> HTTP 400: "Bad \u0022request\u0022")");
}

TEST_F(SignApiTest, AnHtmlPageIsShownAsItsFirst500CharactersCutTo800AfterEscaping) {
    const std::string prefix = "GET /api/Sign/document -> HTTP 500: ";
    const std::string plainPage = "<html>" + std::string(1994, 'p');
    EXPECT_EQ(RefusalFor(500, plainPage), prefix + "\"\\u003Chtml\\u003E" + std::string(494, 'p') + "\"");

    std::string tagPage;
    while (tagPage.size() < 2000) {
        tagPage += "<b>";
    }
    const std::string message = RefusalFor(500, tagPage);
    ASSERT_EQ(message.size(), prefix.size() + 800);
    EXPECT_EQ(message.substr(prefix.size(), 14), "\"\\u003Cb\\u003E");
}

TEST_F(SignApiTest, AnAnswerThatDoesNotDecodeAsClaimedIsANetworkError) {
    transports_.Exchange->Answer(HttpResponse{200, "gzip", {'{', '}'}});
    try {
        (void)api_.CallAsync(HttpMethod::Get, u"/api/Sign/document", {{u"signCode", u"segredo"}}, std::nullopt, {}, {});
        FAIL() << "accepted";
    } catch (const HttpRequestException& failure) {
        const std::string message = failure.what();
        EXPECT_THAT(message, ::testing::StartsWith("GET /api/Sign/document: "));
        EXPECT_THAT(message, ::testing::HasSubstr("gzip"));
        EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr("segredo")));
    }

    transports_.Exchange->Answer(HttpResponse{200, "x\x1b[2J", {'{', '}'}});
    try {
        (void)api_.CallAsync(HttpMethod::Get, u"/api/Sign/document", {}, std::nullopt, {}, {});
        FAIL() << "accepted";
    } catch (const HttpRequestException& failure) {
        EXPECT_EQ(failure.Message(),
                  "GET /api/Sign/document: a resposta declara Content-Encoding 'x\xEF\xBF\xBD[2J' e "
                  "não se descodifica (a codificação x\xEF\xBF\xBD[2j não foi oferecida pelo pedido)");
    }
}

// Two small Brotli answers that expand far beyond what an answer of the API needs: 256 MiB of blanks, and
// the array [0,0,...,0] of 8,388,608 zeros (16 MiB and one byte).
constexpr std::array<std::uint8_t, 211> BlanksOf256MiB{
    0xCF, 0xFF, 0xFF, 0x7F, 0xF8, 0x25, 0x40, 0xE2, 0xB1, 0x40, 0x20, 0xF7, 0xFE, 0x9F, 0xFF, 0xFF, 0xFF, 0xF0,
    0x4B, 0x00, 0xC4, 0x61, 0x01, 0x80, 0xEE, 0xFD, 0x3F, 0xFF, 0xFF, 0xFF, 0xE1, 0x97, 0x00, 0x88, 0xC3, 0x22,
    0x00, 0xDD, 0xFB, 0x7F, 0xFE, 0xFF, 0xFF, 0xC3, 0x2F, 0x01, 0x10, 0x87, 0x05, 0x00, 0xBA, 0xF7, 0xFF, 0xFC,
    0xFF, 0xFF, 0x87, 0x5F, 0x02, 0x20, 0x0E, 0x0B, 0x00, 0x74, 0xEF, 0xFF, 0xF9, 0xFF, 0xFF, 0x0F, 0xBF, 0x04,
    0x40, 0x1C, 0x16, 0x00, 0xE8, 0xDE, 0xFF, 0xF3, 0xFF, 0xFF, 0x1F, 0x7E, 0x09, 0x80, 0x38, 0x2C, 0x00, 0xD0,
    0xBD, 0xFF, 0xE7, 0xFF, 0xFF, 0x3F, 0xFC, 0x12, 0x00, 0x71, 0x58, 0x00, 0xA0, 0x7B, 0xFF, 0xCF, 0xFF, 0xFF,
    0x7F, 0xF8, 0x25, 0x00, 0xE2, 0xB0, 0x00, 0x40, 0xF7, 0xFE, 0x9F, 0xFF, 0xFF, 0xFF, 0xF0, 0x4B, 0x00, 0xC4,
    0x61, 0x01, 0x80, 0xEE, 0xFD, 0x3F, 0xFF, 0xFF, 0xFF, 0xE1, 0x97, 0x00, 0x88, 0xC3, 0x02, 0x00, 0xDD, 0xFB,
    0x7F, 0xFE, 0xFF, 0xFF, 0xC3, 0x2F, 0x01, 0x10, 0x87, 0x05, 0x00, 0xBA, 0xF7, 0xFF, 0xFC, 0xFF, 0xFF, 0x87,
    0x5F, 0x02, 0x20, 0x0E, 0x0B, 0x00, 0x74, 0xEF, 0xFF, 0xF9, 0xFF, 0xFF, 0x0F, 0xBF, 0x04, 0x40, 0x1C, 0x16,
    0x00, 0xE8, 0xDE, 0xFF, 0xF3, 0xFF, 0xFF, 0x1F, 0x7E, 0x09, 0x80, 0x38, 0x2C, 0x00, 0xD0, 0xBD, 0xFF, 0xE7,
    0xFF, 0xFF, 0x3F, 0xFC, 0x12, 0x00, 0x71, 0x58, 0x00, 0xA0, 0x7B, 0xFF, 0x3F,
};
constexpr std::array<std::uint8_t, 21> ZerosOf16MiB{
    0xCF, 0xFF, 0xFF, 0x7F, 0xF8, 0x25, 0x59, 0x60, 0xB6, 0xE2, 0xB3,
    0x30, 0xE0, 0xF6, 0xFE, 0xFF, 0x00, 0x00, 0x20, 0x5D, 0x03,
};

TEST_F(SignApiTest, AnswersTooLargeToHoldAreANetworkErrorThatSaysWhy) {
    const std::string decodedLimit =
        "GET /api/Sign/document: a resposta descodificada excede o limite de 33554432 bytes";
    const std::pair<HttpResponse, std::string> cases[] = {
        {{200, "br", {BlanksOf256MiB.begin(), BlanksOf256MiB.end()}}, decodedLimit},
        {{200, "", std::vector<std::uint8_t>(33554433, ' ')}, decodedLimit},
        {{200, "br", {ZerosOf16MiB.begin(), ZerosOf16MiB.end()}},
         "GET /api/Sign/document: a resposta tem mais de 524288 valores JSON"},
    };
    for (const auto& [response, message] : cases) {
        transports_.Exchange->Answer(response);
        try {
            (void)api_.CallAsync(HttpMethod::Get, u"/api/Sign/document", {}, std::nullopt, {}, {});
            ADD_FAILURE() << "accepted: " << message;
        } catch (const HttpRequestException& failure) {
            EXPECT_EQ(failure.Message(), message);
        }
    }
}

TEST_F(SignApiTest, DisposeReleasesTheTransport) {
    api_.Dispose();
    api_.Dispose();
    EXPECT_THROW((void)api_.CallAsync(HttpMethod::Get, u"/x", {}, std::nullopt, {}, {}),
                 Core::Base::ObjectDisposedException);
}

TEST(SignApiReadingTest, PropFindsCamelCaseThenPascalCase) {
    const JsonElement node = Json(R"({"Status":"A","status2":"b","Both":1,"both":2,"nothing":null})");
    EXPECT_EQ(SignApi::Prop(&node, u"status")->Utf16(), u"A");
    EXPECT_EQ(SignApi::Prop(&node, u"both")->Scalar(), "2");
    EXPECT_EQ(SignApi::Prop(&node, u"Status2"), nullptr);
    EXPECT_EQ(SignApi::Prop(&node, u"nothing"), nullptr);
    EXPECT_EQ(SignApi::Prop(&node, u"missing"), nullptr);
    EXPECT_EQ(SignApi::Prop(nullptr, u"status"), nullptr);
    const JsonElement array = Json(R"([{"status":"A"}])");
    EXPECT_EQ(SignApi::Prop(&array, u"status"), nullptr);
}

TEST(SignApiReadingTest, StrGivesValuesAsText) {
    const JsonElement node =
        Json(R"({"s":"texto","i":12,"neg":-7,"zero":-0,"f":1.5,"e":1e3,"big":12345678901234567890,)"
             R"("t":true,"no":false,"o":{},"a":[],"n":null})");
    const std::pair<Text, std::optional<Text>> cases[] = {
        {u"s", u"texto"},
        {u"i", u"12"},
        {u"neg", u"-7"},
        {u"zero", u"0"},
        {u"f", u"1.5"},
        {u"e", u"1e3"},
        {u"big", u"12345678901234567890"},
        {u"t", u"true"},
        {u"no", u"false"},
        {u"o", std::nullopt},
        {u"a", std::nullopt},
        {u"n", std::nullopt},
        {u"missing", std::nullopt},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(SignApi::Str(&node, name), text) << Utf8(name);
    }
}

class SignApiPollTest : public SignApiTest {
protected:
    void AnswerStatus(const std::string& json) { transports_.Exchange->AnswerJson(200, json); }

    // Runs the poll on a thread of its own and moves the clock over each pause the poll waits in.
    std::future<JsonElement> StartPoll(const Text& expected, std::chrono::milliseconds timeout,
                                       const std::stop_token& stop = {}) {
        return std::async(std::launch::async,
                          [this, expected, timeout, stop] { return api_.PollAsync(u"a/b", expected, timeout, stop); });
    }
    void PassPause() {
        clock_->WaitForPendingTimers(1);
        clock_->Advance(PollInterval);
    }
};

TEST_F(SignApiPollTest, PollsUntilTheExpectedStateInAnyCase) {
    AnswerStatus(R"({"status":"Pending"})");
    AnswerStatus(R"({"Status":"Processing"})");
    AnswerStatus(R"({"status":"awaitingclientsignature","hashesToSign":[1.50]})");
    auto poll = StartPoll(u"AwaitingClientSignature", 180s);
    PassPause();
    PassPause();
    EXPECT_EQ(ToCompactJson(poll.get()), R"({"status":"awaitingclientsignature","hashesToSign":[1.50]})");
    const auto sent = transports_.Exchange->Sent();
    ASSERT_EQ(sent.size(), 3U);
    for (const auto& request : sent) {
        EXPECT_EQ(request.Method, "GET");
        EXPECT_EQ(request.Target, "/api/Sign/status/a%2Fb?signCode=c0de%2F%C3%A7");
        EXPECT_EQ(request.Description, "GET /api/Sign/status/a%2Fb");
    }
}

TEST_F(SignApiPollTest, AFailedStateInAnyCaseEndsThePoll) {
    AnswerStatus(R"({"status":"Processing"})");
    AnswerStatus(R"({"status":"FAILED","error":"assinatura inválida","errorCode":42})");
    auto poll = StartPoll(u"Completed", 180s);
    PassPause();
    try {
        (void)poll.get();
        FAIL() << "no failure";
    } catch (const SignApiException& failure) {
        EXPECT_STREQ(failure.what(), "o job falhou: error=assinatura inválida errorCode=42");
    }

    AnswerStatus(R"({"status":"failed"})");
    EXPECT_THROW(
        {
            try {
                (void)api_.PollAsync(u"j", u"Completed", 1s, {});
            } catch (const SignApiException& failure) {
                EXPECT_STREQ(failure.what(), "o job falhou: error= errorCode=");
                throw;
            }
        },
        SignApiException);
}

TEST_F(SignApiPollTest, TheServersTextsInAPollFailureAreShownSafely) {
    AnswerStatus(R"({"status":"failed","error":"boom\u001b[2J","errorCode":"E\u0007\r\n"})");
    try {
        (void)api_.PollAsync(u"j", u"Completed", 1s, {});
        FAIL() << "no failure";
    } catch (const SignApiException& failure) {
        EXPECT_STREQ(failure.what(),
                     "o job falhou: error=boom\xEF\xBF\xBD[2J errorCode=E\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    }

    AnswerStatus(R"({"status":"Process\u202eing"})");
    auto poll = StartPoll(u"Completed", 1s);
    PassPause();
    try {
        (void)poll.get();
        FAIL() << "no failure";
    } catch (const SignApiException& failure) {
        EXPECT_STREQ(failure.what(), "o job não chegou a 'Completed' em 1s (último estado: Process\xEF\xBF\xBDing)");
    }
}

TEST_F(SignApiPollTest, ATimeoutOfZeroSendsNoRequest) {
    for (const auto timeout : {0ms, -5000ms}) {
        try {
            (void)api_.PollAsync(u"j", u"Completed", timeout, {});
            FAIL() << "no failure";
        } catch (const SignApiException& failure) {
            EXPECT_EQ(std::string(failure.what()), "o job não chegou a 'Completed' em " +
                                                       std::to_string(timeout.count() / 1000) + "s (último estado: )");
        }
    }
    EXPECT_TRUE(transports_.Exchange->Sent().empty());
}

TEST_F(SignApiPollTest, TheDeadlineIsTestedBeforeEachRequestAndNamesTheLastState) {
    AnswerStatus(R"({"status":"Processing"})");
    AnswerStatus(R"({"status":"Signing"})");
    auto poll = StartPoll(u"Completed", 3s);
    PassPause();
    PassPause();
    try {
        (void)poll.get();
        FAIL() << "no failure";
    } catch (const SignApiException& failure) {
        EXPECT_STREQ(failure.what(), "o job não chegou a 'Completed' em 3s (último estado: Signing)");
    }
    EXPECT_EQ(transports_.Exchange->Sent().size(), 2U);
}

TEST_F(SignApiPollTest, AStopEndsThePause) {
    AnswerStatus(R"({"status":"Processing"})");
    std::stop_source stop;
    auto poll = StartPoll(u"Completed", 180s, stop.get_token());
    clock_->WaitForPendingTimers(1);
    stop.request_stop();
    EXPECT_THROW((void)poll.get(), Core::Base::OperationCanceledException);
    EXPECT_EQ(transports_.Exchange->Sent().size(), 1U);
}

class ExtraRootsTest : public ::testing::Test {
protected:
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("korvane-extra-roots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& content) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    static Text TextOf(const std::string& path) { return {path.begin(), path.end()}; }
};

constexpr const char* TwoCertificates = "bundle\n-----BEGIN CERTIFICATE-----\nAQID\nBA==\n-----END CERTIFICATE-----\n"
                                        "-----BEGIN PRIVATE KEY-----\nBQY=\n-----END PRIVATE KEY-----\n"
                                        "-----BEGIN CERTIFICATE-----\r\nCQo=\r\n-----END CERTIFICATE-----\r\n";

TEST_F(ExtraRootsTest, TheCaFileWinsAndAnEmptyOneMeansSystemTrustOnly) {
    const std::string file = Write("roots.pem", TwoCertificates);
    const std::string other = Write("other.pem", "-----BEGIN CERTIFICATE-----\nBw==\n-----END CERTIFICATE-----\n");
    const ScopedEnvironmentVariable environment("SSL_CERT_FILE", other);
    EXPECT_EQ(LoadExtraRoots(TextOf(file)), (std::vector<CertificateBytes>{{1, 2, 3, 4}, {9, 10}}));
    EXPECT_EQ(LoadExtraRoots(std::nullopt), (std::vector<CertificateBytes>{{7}}));
    EXPECT_EQ(LoadExtraRoots(Text()), std::nullopt);
}

TEST_F(ExtraRootsTest, WithoutCaFileAndVariableThereAreNoExtraRoots) {
    for (const std::optional<std::string>& variable : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const ScopedEnvironmentVariable environment("SSL_CERT_FILE", variable);
        EXPECT_EQ(LoadExtraRoots(std::nullopt), std::nullopt);
    }
}

TEST_F(ExtraRootsTest, AFileThatCannotBeReadOrIsNotPemFailsTheConstructor) {
    const ScopedEnvironmentVariable environment("SSL_CERT_FILE", std::nullopt);
    FakeHttpTransportFactory transports;
    const auto clock = std::make_shared<Core::Base::ManualTimeProvider>();
    const auto construct = [&](const std::string& path) {
        SignApi api(Base(), u"c", TextOf(path), transports, clock);
    };
    EXPECT_THROW(construct((folder_ / "missing.pem").string()), Core::Base::IOException);
    EXPECT_THROW(construct(folder_.string()), Core::Base::IOException);
    EXPECT_THROW(construct(Write("bad.pem", "-----BEGIN CERTIFICATE-----\n@@@\n-----END CERTIFICATE-----\n")),
                 Core::Certificates::CryptographicException);
    EXPECT_THROW(construct(Write("open.pem", "-----BEGIN CERTIFICATE-----\nAQID\n")),
                 Core::Certificates::CryptographicException);
    EXPECT_TRUE(transports.Exchange->Settings.empty());

    SignApi api(Base(), u"c", TextOf(Write("roots.pem", TwoCertificates)), transports, clock);
    ASSERT_EQ(transports.Exchange->Settings.size(), 1U);
    EXPECT_EQ(transports.Exchange->Settings[0].ExtraRoots->size(), 2U);
}

TEST(ServerCertificateTest, OnlyAChainFaultIsForgivenAndOnlyByTheExtraRoots) {
    struct Case {
        ServerCertificateErrors Errors;
        bool Builds;
        bool Accepted;
        bool ChainAsked;
    };
    const Case cases[] = {
        {{false, false, false}, false, true, false}, {{false, false, true}, true, true, true},
        {{false, false, true}, false, false, true},  {{false, true, false}, true, false, false},
        {{false, true, true}, true, false, false},   {{true, false, false}, true, false, false},
        {{true, false, true}, true, false, false},
    };
    for (const Case& testCase : cases) {
        bool asked = false;
        const auto builds = [&asked, &testCase] {
            asked = true;
            return testCase.Builds;
        };
        EXPECT_EQ(ValidateServerCertificate(testCase.Errors, builds), testCase.Accepted);
        EXPECT_EQ(asked, testCase.ChainAsked);
    }
}

} // namespace
} // namespace Korvane::Pallox::Remote
