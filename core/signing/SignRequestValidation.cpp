/*
 * Turns a sign request, with its hashes as base64 text or as bytes, into a validated one, or
 * throws at the first rule it breaks. Both entry points share the helpers for counts, ids and
 * names, so their messages agree. The hash count comes first, then each hash entry in turn, then
 * the names and last their number against that of the hashes. Later steps dereference optionals
 * that earlier checks have found present, so the order can't be changed freely.
 */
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

// The Present overloads reduce an optional or a plain value to a pointer, null for none, so that
// one set of checks serves both request forms. The pointer refers into the argument and must not
// outlive it.
const Text* Present(const std::optional<Text>& name) {
    return name ? &*name : nullptr;
}

const Text* Present(const Text& name) {
    return &name;
}

bool IsValidDocumentName(const Text* name) {
    return name != nullptr && !name->empty() && !Base::IsOnlyWhiteSpace(*name) &&
           name->size() <= MaxDocumentNameLength && !Base::TextSafety::ContainsUnsafeChar(*name);
}

template <typename List> bool HasAllowedCount(const List* list) {
    return list != nullptr && !list->empty() && list->size() <= MaxHashes;
}

template <typename List> const List* Present(const std::optional<List>& list) {
    return list ? &*list : nullptr;
}

template <typename List> void CheckHashCount(const List* hashes) {
    if (!HasAllowedCount(hashes)) {
        throw PalloxException::InvalidArgument("hashes must have between 1 and " + std::to_string(MaxHashes) +
                                               " entries.");
    }
}

// Ids are checked entry by entry, each before its hash is decoded.
void CheckNewId(const std::optional<Text>& id, const std::vector<ValidatedHash>& earlier) {
    // IsPresentId must run first, since the lambda dereferences id. The comparison is exact: "h0"
    // and "H0" are two different ids.
    const bool unique = IsPresentId(id) && std::none_of(earlier.begin(), earlier.end(),
                                                        [&](const ValidatedHash& hash) { return hash.Id == *id; });
    if (!unique) {
        throw PalloxException::InvalidArgument("Each hash needs a unique, non-empty id.");
    }
}

std::vector<ValidatedHash> ValidateHashes(const std::vector<std::optional<Protocol::HashToSign>>& entries) {
    std::vector<ValidatedHash> hashes;
    hashes.reserve(entries.size());
    // Used for a null entry, so that CheckNewId throws before the entry is dereferenced below.
    const std::optional<Text> noId;
    for (const auto& entry : entries) {
        CheckNewId(entry ? entry->Id : noId, hashes);
        hashes.push_back({*entry->Id, DecodeHash(entry->Hash)});
    }
    return hashes;
}

// The names' count, each name, then one name per hash.
template <typename Names> std::vector<Text> ValidateDocuments(const Names* names, std::size_t hashCount) {
    if (!HasAllowedCount(names)) {
        throw PalloxException::InvalidArgument("documents must list the documents being signed.");
    }
    std::vector<Text> documents;
    documents.reserve(names->size());
    for (const auto& name : *names) {
        const Text* present = Present(name);
        if (!IsValidDocumentName(present)) {
            throw PalloxException::InvalidArgument("Invalid document name.");
        }
        documents.push_back(*present);
    }
    // Compared last, so a bad name is reported before a wrong number of names: one hash with the
    // names "" and "b" gives "Invalid document name."
    if (documents.size() != hashCount) {
        throw PalloxException::InvalidArgument(
            "documents must have exactly one name per hash (one signature per document).");
    }
    return documents;
}

} // namespace

ValidatedSignRequest ValidateSignRequest(const Protocol::SignArguments& arguments) {
    if (!IsPresentId(arguments.CertificateId)) {
        throw PalloxException::InvalidArgument("certificateId is required.");
    }
    // An optional without a value is unequal to the literal, so a missing hash function is refused
    // here too.
    if (arguments.HashFunction != u"SHA-256") {
        throw PalloxException::InvalidArgument("hashFunction must be SHA-256.");
    }
    CheckHashCount(Present(arguments.Hashes));
    std::vector<ValidatedHash> hashes = ValidateHashes(*arguments.Hashes);
    std::vector<Text> documents = ValidateDocuments(Present(arguments.Documents), hashes.size());
    return {*arguments.CertificateId, std::move(hashes), std::move(documents)};
}

DecodedSignRequest ValidateDecodedHashes(const std::vector<DecodedHash>& hashes, const std::vector<Text>& documents) {
    CheckHashCount(&hashes);
    DecodedSignRequest request;
    request.Hashes.reserve(hashes.size());
    for (const DecodedHash& hash : hashes) {
        // Holds just the entries accepted so far, so an id is never compared with itself.
        CheckNewId(hash.Id, request.Hashes);
        request.Hashes.push_back({*hash.Id, hash.Hash});
    }
    request.Documents = ValidateDocuments(&documents, request.Hashes.size());
    return request;
}

} // namespace Korvane::Pallox::Core::Signing::HashSigning
