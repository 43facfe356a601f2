/*
 * Builds each answer by appending to one string, with no tree of JSON nodes in between. The
 * WriteJson overloads write the outer object and its keys and leave each value to the Append
 * overload that fits its type; those for entries and lists call further overloads for what they
 * hold. Braces and commas are written by hand, so a new member needs its own comma. Bytes then
 * copies the finished text into the result.
 */
#include "core/protocol/JsonMessageWriter.h"

#include "core/json/JsonEscaping.h"

#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Protocol {

namespace {

// Member names encoded once, with their quotes and colon; none holds a character that needs escaping.
namespace Names {
constexpr std::string_view Version = R"("version":)";
constexpr std::string_view Protocol = R"("protocol":)";
constexpr std::string_view Certificates = R"("certificates":)";
constexpr std::string_view CertificateId = R"("certificateId":)";
constexpr std::string_view Certificate = R"("certificate":)";
constexpr std::string_view Source = R"("source":)";
constexpr std::string_view SignatureAlgorithm = R"("signatureAlgorithm":)";
constexpr std::string_view CryptoAlgorithm = R"("cryptoAlgorithm":)";
constexpr std::string_view HashFunction = R"("hashFunction":)";
constexpr std::string_view PaddingScheme = R"("paddingScheme":)";
constexpr std::string_view Signatures = R"("signatures":)";
constexpr std::string_view Id = R"("id":)";
constexpr std::string_view Signature = R"("signature":)";
constexpr std::string_view Error = R"("error":)";
constexpr std::string_view Code = R"("code":)";
constexpr std::string_view Message = R"("message":)";
} // namespace Names

void Append(std::string& out, const Base::Text& text) {
    Json::AppendJsonString(out, text);
}

// Only a missing value becomes null; a text that is present but empty is written as "".
void Append(std::string& out, const std::optional<Base::Text>& text) {
    if (text) {
        Json::AppendJsonString(out, *text);
    } else {
        out += "null";
    }
}

// The writer tests compare whole answers, so moving a member here changes the text they expect.
void Append(std::string& out, const CertificateEntry& entry) {
    out += '{';
    out += Names::CertificateId;
    Append(out, entry.CertificateId);
    out += ',';
    out += Names::Certificate;
    Append(out, entry.Certificate);
    out += ',';
    out += Names::Source;
    Append(out, entry.Source);
    out += '}';
}

void Append(std::string& out, const SignatureAlgorithm& algorithm) {
    out += '{';
    out += Names::CryptoAlgorithm;
    Append(out, algorithm.CryptoAlgorithm);
    out += ',';
    out += Names::HashFunction;
    Append(out, algorithm.HashFunction);
    out += ',';
    out += Names::PaddingScheme;
    Append(out, algorithm.PaddingScheme);
    out += '}';
}

void Append(std::string& out, const SignatureEntry& entry) {
    out += '{';
    out += Names::Id;
    Append(out, entry.Id);
    out += ',';
    out += Names::Signature;
    Append(out, entry.Signature);
    out += '}';
}

// Elements keep their order, and an empty vector gives []. The inner call picks an overload by
// element type; an Append for a new type belongs above this template, where ordinary lookup finds
// it.
template <class Element> void Append(std::string& out, const std::vector<Element>& elements) {
    out += '[';
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // The comma goes before each element but the first, so three elements get two commas and
        // no trailing one.
        if (index > 0) {
            out += ',';
        }
        Append(out, elements[index]);
    }
    out += ']';
}

// The names are ASCII and the text values are escaped to ASCII, so one char is one UTF-8 byte and
// a plain copy is enough.
std::vector<std::uint8_t> Bytes(const std::string& json) {
    return {json.begin(), json.end()};
}

} // namespace

std::vector<std::uint8_t> WriteJson(const StatusResult& status) {
    std::string out = "{";
    out += Names::Version;
    Append(out, status.Version);
    out += ',';
    out += Names::Protocol;
    Append(out, status.Protocol);
    out += '}';
    return Bytes(out);
}

std::vector<std::uint8_t> WriteJson(const CertificateListResult& list) {
    std::string out = "{";
    out += Names::Certificates;
    Append(out, list.Certificates);
    out += '}';
    return Bytes(out);
}

std::vector<std::uint8_t> WriteJson(const SignResult& result) {
    std::string out = "{";
    out += Names::SignatureAlgorithm;
    Append(out, result.Algorithm);
    out += ',';
    out += Names::Signatures;
    Append(out, result.Signatures);
    out += '}';
    return Bytes(out);
}

std::vector<std::uint8_t> WriteJson(const ErrorResponse& error) {
    std::string out = "{";
    out += Names::Error;
    out += '{';
    out += Names::Code;
    Append(out, error.Error.Code);
    out += ',';
    out += Names::Message;
    Append(out, error.Error.Message);
    // Closes the inner error object and the answer around it; a default ErrorResponse gives
    // {"error":{"code":null,"message":null}}.
    out += "}}";
    return Bytes(out);
}

} // namespace Korvane::Pallox::Core::Protocol
