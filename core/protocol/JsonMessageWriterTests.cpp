#include "core/json/testing/JsonTestBytes.h"
#include "core/protocol/JsonMessageWriter.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Protocol {
namespace {

using Json::Testing::AsString;

TEST(JsonMessageWriter, StatusAnswer) {
    EXPECT_EQ(AsString(WriteJson(StatusResult{u"1.0.0", u"korvane-pallox/1"})),
              R"({"version":"1.0.0","protocol":"korvane-pallox/1"})");
}

// A list without entries is still written, as [], not as null.
TEST(JsonMessageWriter, CertificateListWithoutEntries) {
    EXPECT_EQ(AsString(WriteJson(CertificateListResult{})), R"({"certificates":[]})");
}

// The entry with id 2 stands first and must stay first, since the writer does not sort. Of the
// Base64 characters here only + is escaped; / and = are copied.
TEST(JsonMessageWriter, CertificateListKeepsEntryOrderAndEscapesBase64Plus) {
    const CertificateListResult list{{{u"2", u"MII+Bg/A==", u"store"}, {u"1", u"MIIC", u"file"}}};
    EXPECT_EQ(AsString(WriteJson(list)), R"({"certificates":[)"
                                         R"({"certificateId":"2","certificate":"MII\u002BBg/A==","source":"store"},)"
                                         R"({"certificateId":"1","certificate":"MIIC","source":"file"}]})");
}

TEST(JsonMessageWriter, SignAnswerStartsWithTheAlgorithm) {
    const SignResult result{SignatureAlgorithm::Default(), {{u"h1", u"ab+/cd=="}, {u"<h2>", u"++"}}};
    EXPECT_EQ(AsString(WriteJson(result)),
              R"({"signatureAlgorithm":{"cryptoAlgorithm":"RSA","hashFunction":"SHA-256","paddingScheme":"PKCS1.5"},)"
              R"("signatures":[{"id":"h1","signature":"ab\u002B/cd=="},)"
              R"({"id":"\u003Ch2\u003E","signature":"\u002B\u002B"}]})");
}

TEST(JsonMessageWriter, SignAnswerWithoutSignatures) {
    const SignResult result{SignatureAlgorithm::Default(), {}};
    EXPECT_EQ(AsString(WriteJson(result)),
              R"({"signatureAlgorithm":{"cryptoAlgorithm":"RSA","hashFunction":"SHA-256","paddingScheme":"PKCS1.5"},)"
              R"("signatures":[]})");
}

// The é is one UTF-16 unit in the input and six characters in the output.
TEST(JsonMessageWriter, ErrorWithEscapedMessage) {
    const ErrorResponse error{{u"ERR_INVALID_ARGUMENT", u"Malformed request: 'x' & <y> \u00E9."}};
    EXPECT_EQ(
        AsString(WriteJson(error)),
        R"({"error":{"code":"ERR_INVALID_ARGUMENT","message":"Malformed request: \u0027x\u0027 \u0026 \u003Cy\u003E \u00E9."}})");
}

TEST(JsonMessageWriter, AbsentMembersAreWrittenAsNull) {
    EXPECT_EQ(AsString(WriteJson(ErrorResponse{{u"ERR_SIGNING_FAILED", std::nullopt}})),
              R"({"error":{"code":"ERR_SIGNING_FAILED","message":null}})");
    EXPECT_EQ(AsString(WriteJson(ErrorResponse{})), R"({"error":{"code":null,"message":null}})");
}

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
