/*
 * Checks both entry points of the request validation, the one for base64 hashes and the one for
 * hashes as bytes. A table case builds a request of a given size, changes it through a function
 * and compares the message of the first refusal with the expected one; no value means that the
 * request is accepted. The FirstRefusal overloads end in one handler, which also checks the error
 * code. Rows that break two rules at once fix the order of the checks, and separate tests compare
 * the contents of an accepted request.
 */
#include "core/base/PalloxException.h"
#include "core/signing/HashSigning.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Signing {
namespace {

using Base::PalloxException;
using Base::Text;
using Protocol::HashToSign;
using Protocol::SignArguments;

// SHA-256 of "abc", and the same text in the URL-safe alphabet.
constexpr Base::TextView AbcHash = u"ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=";
constexpr Base::TextView AbcHashUrlSafe = u"ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0=";

// Base64 of 32, 31 and 33 zero bytes.
Text ZeroHash() {
    // 'A' stands for six zero bits. 43 letters give 258 bits, enough for 32 bytes (256) with two
    // bits left over.
    return Text(43, u'A') + u"=";
}
Text Zero31Bytes() {
    // 42 letters give 252 bits: 31 bytes (248) with four bits left over, hence two padding signs.
    return Text(42, u'A') + u"==";
}
Text Zero33Bytes() {
    // 44 letters give 264 bits, exactly 33 bytes, so no padding is needed. The text is as long as
    // that of 32 bytes, and only decoding tells them apart.
    return Text(42, u'A') + u"AA";
}

// Passes the validation for 1 to 50 hashes, with the ids h0, h1 and so on and one name for each.
// With 0 or 51 the count itself is what gets refused.
SignArguments RequestWithHashes(std::size_t count) {
    SignArguments arguments;
    arguments.Origin = u"https://sign.korvane.example";
    arguments.CertificateId = u"cert-1";
    arguments.HashFunction = u"SHA-256";
    // The lists are optional and start without a value, so they must be created before the loop
    // can add to them.
    arguments.Hashes.emplace();
    arguments.Documents.emplace();
    for (std::size_t i = 0; i < count; ++i) {
        const Text number = Base::Utf16FromUtf8(std::to_string(i));
        arguments.Hashes->push_back(HashToSign{u"h" + number, ZeroHash()});
        arguments.Documents->push_back(u"documento " + number + u".pdf");
    }
    return arguments;
}

// The message of the refusal, none when the validation passes.
std::optional<std::string> FirstRefusal(const std::function<void()>& validate) {
    // Only PalloxException is caught; another exception type would leave this function and fail
    // the test.
    try {
        validate();
        return std::nullopt;
    } catch (const PalloxException& e) {
        // EXPECT_EQ doesn't end the function, so the message is still returned and compared after
        // a wrong code.
        EXPECT_EQ(e.Code(), "ERR_INVALID_ARGUMENT");
        return e.Message();
    }
}

std::optional<std::string> FirstRefusal(const SignArguments& arguments) {
    // The lambda converts to std::function and not to SignArguments, so this calls the overload
    // above and does not recurse.
    return FirstRefusal([&] { static_cast<void>(HashSigning::ValidateSignRequest(arguments)); });
}

TEST(SignRequestValidation, AppliesEveryCheckInOrderWithItsMessage) {
    const std::string certificateId = "certificateId is required.";
    const std::string hashFunction = "hashFunction must be SHA-256.";
    const std::string hashCount = "hashes must have between 1 and 50 entries.";
    const std::string hashId = "Each hash needs a unique, non-empty id.";
    const std::string hashRequired = "hash is required.";
    const std::string hashBytes = "hash must be exactly 32 bytes (SHA-256), base64.";
    const std::string documentsMissing = "documents must list the documents being signed.";
    const std::string documentName = "Invalid document name.";
    const std::string countMismatch = "documents must have exactly one name per hash (one signature per document).";

    // A row names the size of the request, the change made to it and the expected message, or none
    // if it must pass.
    struct Case {
        const char* name;
        std::size_t hashes;
        std::function<void(SignArguments&)> change;
        std::optional<std::string> refusal;
    };
    // Limits are tested on both sides: 128 and 129 for ids, 50 and 51 for hashes, 260 and 261 for
    // names. A bad first hash wins over a repeated third id, because each entry is finished before
    // the next one starts. 51 names for one hash give the message of the missing list, since the
    // names' count is checked before it is compared with the hashes.
    const Case cases[] = {
        {"valid", 2, [](SignArguments&) {}, std::nullopt},
        {"id of 128", 1, [](SignArguments& a) { a.CertificateId = Text(128, u'c'); }, std::nullopt},
        {"id of 129", 1, [](SignArguments& a) { a.CertificateId = Text(129, u'c'); }, certificateId},
        {"no id", 1, [](SignArguments& a) { a.CertificateId.reset(); }, certificateId},
        {"empty id", 1, [](SignArguments& a) { a.CertificateId = u""; }, certificateId},
        {"id before hash function", 1,
         [](SignArguments& a) {
             // Both values are removed, and the expected message shows that the certificate id is
             // checked first.
             a.CertificateId.reset();
             a.HashFunction.reset();
         },
         certificateId},
        {"hash function lower case", 1, [](SignArguments& a) { a.HashFunction = u"sha-256"; }, hashFunction},
        {"hash function without hyphen", 1, [](SignArguments& a) { a.HashFunction = u"SHA256"; }, hashFunction},
        {"no hash function", 1, [](SignArguments& a) { a.HashFunction.reset(); }, hashFunction},
        {"50 hashes", 50, [](SignArguments&) {}, std::nullopt},
        {"0 hashes", 0, [](SignArguments&) {}, hashCount},
        {"51 hashes", 51, [](SignArguments&) {}, hashCount},
        {"no hashes", 1, [](SignArguments& a) { a.Hashes.reset(); }, hashCount},
        {"ids differing in case", 2, [](SignArguments& a) { (*a.Hashes)[1]->Id = u"H0"; }, std::nullopt},
        {"repeated hash id", 2, [](SignArguments& a) { (*a.Hashes)[1]->Id = u"h0"; }, hashId},
        {"empty hash id", 1, [](SignArguments& a) { (*a.Hashes)[0]->Id = u""; }, hashId},
        {"no hash id", 1, [](SignArguments& a) { (*a.Hashes)[0]->Id.reset(); }, hashId},
        {"hash id of 129", 1, [](SignArguments& a) { (*a.Hashes)[0]->Id = Text(129, u'h'); }, hashId},
        {"null hash entry", 2, [](SignArguments& a) { (*a.Hashes)[1].reset(); }, hashId},
        {"31 bytes", 1, [](SignArguments& a) { (*a.Hashes)[0]->Hash = Zero31Bytes(); }, hashBytes},
        {"33 bytes", 1, [](SignArguments& a) { (*a.Hashes)[0]->Hash = Zero33Bytes(); }, hashBytes},
        {"URL-safe alphabet", 1, [](SignArguments& a) { (*a.Hashes)[0]->Hash = Text(AbcHashUrlSafe); }, hashBytes},
        {"empty hash", 1, [](SignArguments& a) { (*a.Hashes)[0]->Hash = u""; }, hashRequired},
        {"bad hash early before repeated id later", 3,
         [](SignArguments& a) {
             (*a.Hashes)[0]->Hash = Zero31Bytes();
             (*a.Hashes)[2]->Id = u"h1";
         },
         hashBytes},
        {"no documents", 1, [](SignArguments& a) { a.Documents.reset(); }, documentsMissing},
        {"0 documents", 1, [](SignArguments& a) { a.Documents->clear(); }, documentsMissing},
        {"51 documents", 1, [](SignArguments& a) { a.Documents->resize(51, u"x.pdf"); }, documentsMissing},
        {"name of 260", 1, [](SignArguments& a) { (*a.Documents)[0] = Text(260, u'n'); }, std::nullopt},
        {"name of 261", 1, [](SignArguments& a) { (*a.Documents)[0] = Text(261, u'n'); }, documentName},
        {"name of spaces", 1, [](SignArguments& a) { (*a.Documents)[0] = u"   "; }, documentName},
        {"name of Unicode white space", 1, [](SignArguments& a) { (*a.Documents)[0] = u"\u3000\u2007\u00A0"; },
         documentName},
        {"name with bidi override", 1, [](SignArguments& a) { (*a.Documents)[0] = u"contrato\u202Efdp.exe"; },
         documentName},
        {"name with control character", 1, [](SignArguments& a) { (*a.Documents)[0] = u"a\tb.pdf"; }, documentName},
        {"empty name", 1, [](SignArguments& a) { (*a.Documents)[0] = u""; }, documentName},
        {"null name", 2, [](SignArguments& a) { (*a.Documents)[1].reset(); }, documentName},
        {"two hashes, three names", 2, [](SignArguments& a) { a.Documents->push_back(u"terceiro.pdf"); },
         countMismatch},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so that no change carries over into the next one.
        SignArguments arguments = RequestWithHashes(c.hashes);
        c.change(arguments);
        EXPECT_EQ(FirstRefusal(arguments), c.refusal) << c.name;
    }
}

TEST(SignRequestValidation, KeepsIdsHashesAndNamesInRequestOrder) {
    SignArguments arguments = RequestWithHashes(2);
    (*arguments.Hashes)[0]->Hash = Text(AbcHash);
    (*arguments.Documents)[1] = u" Relat\u00F3rio final.pdf ";

    // The second name has a space at each end and must keep both, since the validation tests a
    // name without altering it.
    const ValidatedSignRequest request = HashSigning::ValidateSignRequest(arguments);

    // The 32 bytes that AbcHash encodes; the second hash keeps the zero bytes of ZeroHash.
    const Sha256Hash abc = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                            0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                            0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    const ValidatedSignRequest expected{
        u"cert-1", {{u"h0", abc}, {u"h1", Sha256Hash{}}}, {u"documento 0.pdf", u" Relat\u00F3rio final.pdf "}};
    // Compares the whole request, so an id paired with the wrong hash or a changed order would
    // fail.
    EXPECT_EQ(request, expected);
}

// Hashes that arrive as bytes, as the remote sign command takes them from its DigestInfo values.
struct DecodedCase {
    const char* name;
    std::size_t hashes;
    // Gets both lists, since a row may break the ids, the names or both.
    std::function<void(std::vector<DecodedHash>&, std::vector<Text>&)> change;
    std::optional<std::string> refusal;
};

// Starts from the same ids and names as RequestWithHashes. The hashes here are all zero bytes and
// still pass: ids must be unique, hashes need not be.
std::optional<std::string> FirstRefusal(const DecodedCase& c) {
    std::vector<DecodedHash> hashes;
    std::vector<Text> documents;
    for (std::size_t i = 0; i < c.hashes; ++i) {
        const Text number = Base::Utf16FromUtf8(std::to_string(i));
        hashes.push_back({u"h" + number, Sha256Hash{}});
        documents.push_back(u"documento " + number + u".pdf");
    }
    c.change(hashes, documents);
    return FirstRefusal([&] { static_cast<void>(HashSigning::ValidateDecodedHashes(hashes, documents)); });
}

// The messages are those of the base64 form, so a wording that differed between the two entry
// points would show here.
TEST(SignRequestValidation, HashesThatArriveAsBytesMeetTheChecksOfCountIdsAndNames) {
    const std::string hashCount = "hashes must have between 1 and 50 entries.";
    const std::string hashId = "Each hash needs a unique, non-empty id.";
    const std::string documentName = "Invalid document name.";
    const std::string countMismatch = "documents must have exactly one name per hash (one signature per document).";
    using Hashes = std::vector<DecodedHash>;
    using Names = std::vector<Text>;
    // No row has a hash of the wrong length, because Sha256Hash fixes the length by its type.
    const DecodedCase cases[] = {
        {"valid", 2, [](Hashes&, Names&) {}, std::nullopt},
        {"50 hashes", 50, [](Hashes&, Names&) {}, std::nullopt},
        {"0 hashes", 0, [](Hashes&, Names&) {}, hashCount},
        {"51 hashes", 51, [](Hashes&, Names&) {}, hashCount},
        {"repeated id", 2, [](Hashes& h, Names&) { h[1].Id = u"h0"; }, hashId},
        {"no id", 1, [](Hashes& h, Names&) { h[0].Id.reset(); }, hashId},
        {"id of 129", 1, [](Hashes& h, Names&) { h[0].Id = Text(129, u'h'); }, hashId},
        {"repeated id before a bad name", 2,
         [](Hashes& h, Names& n) {
             // An id and a name are both bad; the id's message shows that all hashes are checked
             // before the first name.
             h[1].Id = u"h0";
             n[0] = u"";
         },
         hashId},
        {"name of 261", 1, [](Hashes&, Names& n) { n[0] = Text(261, u'n'); }, documentName},
        {"name with bidi override", 1, [](Hashes&, Names& n) { n[0] = u"contrato\u202Efdp.exe"; }, documentName},
        {"one hash, two names", 1, [](Hashes&, Names& n) { n.push_back(u"segundo.pdf"); }, countMismatch},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstRefusal(c), c.refusal) << c.name;
    }
}

TEST(SignRequestValidation, HashesThatArriveAsBytesKeepTheirIdsBytesAndNames) {
    Sha256Hash second{};
    // Differs from the zero bytes of the first hash, so that swapped hashes would be noticed.
    second.fill(0xA5);
    const DecodedSignRequest request =
        HashSigning::ValidateDecodedHashes({{u"a", Sha256Hash{}}, {u"b", second}}, {u"x (1)", u"x (2)"});
    // Compared as ValidatedHash, the type that the base64 form yields too, so later steps can
    // treat both alike.
    const std::vector<ValidatedHash> expected{{u"a", Sha256Hash{}}, {u"b", second}};
    EXPECT_EQ(request.Hashes, expected);
    EXPECT_EQ(request.Documents, (std::vector<Text>{u"x (1)", u"x (2)"}));
}

} // namespace
} // namespace Korvane::Pallox::Core::Signing
