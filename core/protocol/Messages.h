#pragma once

#include "core/protocol/JsonElement.h"
#include "core/protocol/Text.h"

#include <optional>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

// ---- browser to host: every member is optional; a missing member and JSON null both give no value.

struct RequestEnvelope {
    std::optional<Text> Command;
    // Kept as it came, for the origin read and the later typed read. No value: the member was missing
    // ("undefined"). JSON null is kept as a null element.
    std::optional<JsonElement> Arguments;
};

struct CommonArguments {
    std::optional<Text> Origin;
    std::optional<Text> Lang;
};

struct HashToSign {
    std::optional<Text> Id;
    std::optional<Text> Hash;
};

struct SignArguments {
    std::optional<Text> Origin;
    std::optional<Text> Lang;
    std::optional<Text> CertificateId;
    std::optional<Text> HashFunction;
    std::optional<std::vector<std::optional<HashToSign>>> Hashes;
    std::optional<std::vector<std::optional<Text>>> Documents;
};

// ---- host to browser: records created whole, members in their JSON order, equal when every member is
// (texts code unit by code unit, lists element by element).

struct StatusResult {
    Text Version;
    Text Protocol;
    bool operator==(const StatusResult&) const = default;
};

struct CertificateEntry {
    Text CertificateId;
    Text Certificate;
    Text Source;
    bool operator==(const CertificateEntry&) const = default;
};

struct CertificateListResult {
    std::vector<CertificateEntry> Certificates;
    bool operator==(const CertificateListResult&) const = default;
};

struct SignatureAlgorithm {
    Text CryptoAlgorithm;
    Text HashFunction;
    Text PaddingScheme;
    bool operator==(const SignatureAlgorithm&) const = default;

    // The only algorithm the system ever reports: RSA, SHA-256, PKCS1.5.
    static const SignatureAlgorithm& Default();
};

struct SignatureEntry {
    Text Id;
    Text Signature;
    bool operator==(const SignatureEntry&) const = default;
};

struct SignResult {
    SignatureAlgorithm Algorithm;
    std::vector<SignatureEntry> Signatures;
    bool operator==(const SignResult&) const = default;
};

struct ErrorBody {
    std::optional<Text> Code;
    std::optional<Text> Message;
    bool operator==(const ErrorBody&) const = default;
};

struct ErrorResponse {
    ErrorBody Error;
    bool operator==(const ErrorResponse&) const = default;
};

} // namespace Korvane::Pallox::Core::Protocol
