#include "core/base/PalloxException.h"
#include "core/base/TextSafety.h"
#include "core/base/UnicodeWhiteSpace.h"
#include "core/signing/HashSigning.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Core::Signing::HashSigning {

namespace {

using Base::PalloxException;
using Base::Text;

bool IsPresentId(const std::optional<Text>& id) {
    return id.has_value() && !id->empty() && id->size() <= MaxIdLength;
}

bool IsValidDocumentName(const std::optional<Text>& name) {
    return name.has_value() && !name->empty() && !Base::IsOnlyWhiteSpace(*name) &&
           name->size() <= MaxDocumentNameLength && !Base::TextSafety::ContainsUnsafeChar(*name);
}

template <typename List> bool HasAllowedCount(const std::optional<List>& list) {
    return list.has_value() && !list->empty() && list->size() <= MaxHashes;
}

std::vector<ValidatedHash> ValidateHashes(const std::vector<std::optional<Protocol::HashToSign>>& entries) {
    std::vector<ValidatedHash> hashes;
    hashes.reserve(entries.size());
    for (const auto& entry : entries) {
        const bool unique = entry.has_value() && IsPresentId(entry->Id) &&
                            std::none_of(hashes.begin(), hashes.end(),
                                         [&](const ValidatedHash& earlier) { return earlier.Id == *entry->Id; });
        if (!unique) {
            throw PalloxException::InvalidArgument("Each hash needs a unique, non-empty id.");
        }
        hashes.push_back({*entry->Id, DecodeHash(entry->Hash)});
    }
    return hashes;
}

std::vector<Text> ValidateDocuments(const std::vector<std::optional<Text>>& names) {
    std::vector<Text> documents;
    documents.reserve(names.size());
    for (const auto& name : names) {
        if (!IsValidDocumentName(name)) {
            throw PalloxException::InvalidArgument("Invalid document name.");
        }
        documents.push_back(*name);
    }
    return documents;
}

} // namespace

ValidatedSignRequest ValidateSignRequest(const Protocol::SignArguments& arguments) {
    if (!IsPresentId(arguments.CertificateId)) {
        throw PalloxException::InvalidArgument("certificateId is required.");
    }
    if (arguments.HashFunction != u"SHA-256") {
        throw PalloxException::InvalidArgument("hashFunction must be SHA-256.");
    }
    if (!HasAllowedCount(arguments.Hashes)) {
        throw PalloxException::InvalidArgument("hashes must have between 1 and " + std::to_string(MaxHashes) +
                                               " entries.");
    }
    std::vector<ValidatedHash> hashes = ValidateHashes(*arguments.Hashes);
    if (!HasAllowedCount(arguments.Documents)) {
        throw PalloxException::InvalidArgument("documents must list the documents being signed.");
    }
    std::vector<Text> documents = ValidateDocuments(*arguments.Documents);
    if (documents.size() != hashes.size()) {
        throw PalloxException::InvalidArgument(
            "documents must have exactly one name per hash (one signature per document).");
    }
    return {*arguments.CertificateId, std::move(hashes), std::move(documents)};
}

} // namespace Korvane::Pallox::Core::Signing::HashSigning
