#pragma once

#include "core/base/Text.h"
#include "core/json/JsonElement.h"

#include <optional>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

// The raw JSON element of a message member ("arguments"): the JSON room's value.
using Json::JsonElement;

// ---- browser to host: every member is optional; a missing member and JSON null both give no value.

struct RequestEnvelope {
    std::optional<Base::Text> Command;
    // Kept as it came, for the origin read and the later typed read. No value: the member was missing
    // ("undefined"). JSON null is kept as a null element.
    std::optional<JsonElement> Arguments;
};

struct CommonArguments {
    std::optional<Base::Text> Origin;
    std::optional<Base::Text> Lang;
};

struct HashToSign {
    std::optional<Base::Text> Id;
    std::optional<Base::Text> Hash;
};

struct SignArguments {
    std::optional<Base::Text> Origin;
    std::optional<Base::Text> Lang;
    std::optional<Base::Text> CertificateId;
    std::optional<Base::Text> HashFunction;
    std::optional<std::vector<std::optional<HashToSign>>> Hashes;
    std::optional<std::vector<std::optional<Base::Text>>> Documents;
};

// ---- host to browser: records created whole, members in their JSON order, equal when every member is
// (texts code unit by code unit, lists element by element).

struct StatusResult {
    Base::Text Version;
    Base::Text Protocol;
    bool operator==(const StatusResult&) const = default;
};

struct CertificateEntry {
    Base::Text CertificateId;
    Base::Text Certificate;
    Base::Text Source;
    bool operator==(const CertificateEntry&) const = default;
};

struct CertificateListResult {
    std::vector<CertificateEntry> Certificates;
    bool operator==(const CertificateListResult&) const = default;
};

struct SignatureAlgorithm {
    Base::Text CryptoAlgorithm;
    Base::Text HashFunction;
    Base::Text PaddingScheme;
    bool operator==(const SignatureAlgorithm&) const = default;

    // The only algorithm the system ever reports: RSA, SHA-256, PKCS1.5.
    static const SignatureAlgorithm& Default();
};

struct SignatureEntry {
    Base::Text Id;
    Base::Text Signature;
    bool operator==(const SignatureEntry&) const = default;
};

struct SignResult {
    SignatureAlgorithm Algorithm;
    std::vector<SignatureEntry> Signatures;
    bool operator==(const SignResult&) const = default;
};

struct ErrorBody {
    std::optional<Base::Text> Code;
    std::optional<Base::Text> Message;
    bool operator==(const ErrorBody&) const = default;
};

struct ErrorResponse {
    ErrorBody Error;
    bool operator==(const ErrorResponse&) const = default;
};

} // namespace Korvane::Pallox::Core::Protocol
