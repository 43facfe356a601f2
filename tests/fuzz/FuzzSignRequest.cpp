// Sign arguments built from the fuzzer's bytes, with ids, hashes and document names near every limit:
// validation gives exactly the request the rules give, or exactly the refusal of the first check that
// fails. Hashes are held against a plain reading of base64 (Base64Model), document names against the
// support's own tables of the unsafe and white space units (UnitSets.h), one code unit at a time.
#include "core/base/PalloxException.h"
#include "core/signing/Base64Encoder.h"
#include "core/signing/HashSigning.h"
#include "tests/fuzz/support/Base64Model.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzText.h"
#include "tests/fuzz/support/UnitSets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core;
using Base::Text;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;

// A count of 0 gives an empty text, which MakeArguments can ask for as a certificate id.
Text Repeated(std::size_t count, char16_t unit) {
    Text text;
    text.assign(count, unit);
    return text;
}

// One bool is read first, and true means absent, so make then takes nothing from the input. Once
// the input has run out, ConsumeBool gives false and the value is present.
template <class Make> std::optional<Text> MaybeText(FuzzedDataProvider& input, Make make) {
    if (input.ConsumeBool()) {
        return std::nullopt;
    }
    return make();
}

// The fixed one-letter ids make duplicates likely within a list. "a" and "A" differ only in case,
// which the model counts as two distinct ids, and 128 and 129 units lie on either side of the
// limit in IsPresentId.
Text MakeId(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 6)) {
    case 0:
        return u"a";
    case 1:
        return u"b";
    case 2:
        return u"A";
    case 3:
        return u"";
    case 4:
        return Repeated(128, u'i');
    case 5:
        return Repeated(129, u'i');
    default:
        return Fuzz::ConsumeText(input, 8);
    }
}

// Starts from well-formed base64 of about 32 bytes, the one length accepted, then keeps it,
// damages it or replaces it. ConsumeBytes returns fewer bytes than asked when the input runs
// short, so the encoded text can even be empty.
Text MakeHash(FuzzedDataProvider& input) {
    const auto bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(30, 36));
    Text hash = Signing::EncodeBase64(bytes);
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return hash;
    case 1:
        hash.insert(input.ConsumeIntegralInRange<std::size_t>(0, hash.size()), Fuzz::ConsumeText(input, 3));
        return hash;
    case 2:
        // With an empty hash, size() - 1 would wrap round to the largest size_t and the index
        // would fall outside the text.
        if (!hash.empty()) {
            hash[input.ConsumeIntegralInRange<std::size_t>(0, hash.size() - 1)] = input.ConsumeIntegral<char16_t>();
        }
        return hash;
    case 3:
        // Swaps in the URL-safe alphabet. A hash without '+' or '/' comes through unchanged.
        std::replace(hash.begin(), hash.end(), u'+', u'-');
        std::replace(hash.begin(), hash.end(), u'/', u'_');
        return hash;
    case 4:
        return u"";
    default:
        return Fuzz::ConsumeText(input, 50);
    }
}

Text MakeDocument(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return u"contrato.pdf";
    case 1:
        return u"";
    case 2:
        return u"   ";
    case 3:
        return u"\u2003\u0085\u3000";
    case 4:
        return Repeated(260, u'd');
    case 5:
        return Repeated(261, u'd');
    case 6:
        // U+202E reverses the display order of what follows, so this name can be shown as
        // "faturaexe.pdf" although it ends in ".exe".
        return u"fatura\u202Efdp.exe";
    default:
        return Fuzz::ConsumeText(input, 270);
    }
}

// Element cannot be deduced from the arguments, so callers name it. Sizes from 0 to 52 cross both
// ends of the 1 to 50 rule, and an element stays null when its bool is true.
template <class Element, class Make>
std::optional<std::vector<std::optional<Element>>> MaybeList(FuzzedDataProvider& input, Make make) {
    if (input.ConsumeBool()) {
        return std::nullopt;
    }
    std::vector<std::optional<Element>> list(input.ConsumeIntegralInRange<std::size_t>(0, 52));
    for (auto& element : list) {
        if (!input.ConsumeBool()) {
            element = make();
        }
    }
    return list;
}

// The fields take their bytes in this order, so reordering them changes what a saved input means.
// The two lists draw their sizes separately, which lets their counts differ.
Protocol::SignArguments MakeArguments(FuzzedDataProvider& input) {
    Protocol::SignArguments arguments;
    arguments.CertificateId = MaybeText(input, [&] {
        return input.ConsumeBool() ? Repeated(input.ConsumeIntegralInRange<std::size_t>(0, 130), u'c')
                                   : Fuzz::ConsumeText(input, 140);
    });
    arguments.HashFunction = MaybeText(input, [&] {
        const Text names[] = {u"SHA-256", u"sha-256", u"SHA256", u"SHA-256 "};
        return input.ConsumeBool() ? names[input.ConsumeIntegralInRange(0, 3)] : Fuzz::ConsumeText(input, 8);
    });
    arguments.Hashes = MaybeList<Protocol::HashToSign>(input, [&] {
        // Braced initialisation evaluates left to right, so the id's bytes are always taken before
        // the hash's.
        return Protocol::HashToSign{MaybeText(input, [&] { return MakeId(input); }),
                                    MaybeText(input, [&] { return MakeHash(input); })};
    });
    arguments.Documents = MaybeList<Text>(input, [&] { return MakeDocument(input); });
    return arguments;
}

// ---- the rules, one check after the other

using Outcome = std::variant<std::string, Signing::ValidatedSignRequest>;

bool IsPresentId(const std::optional<Text>& id) {
    return id && !id->empty() && id->size() <= 128;
}

// Null entries count towards the size: a list holding a single null passes here and is refused by
// the later check of its entries.
template <class List> bool HasOneToFifty(const std::optional<List>& list) {
    return list && !list->empty() && list->size() <= 50;
}

bool IsShowableName(const std::optional<Text>& name) {
    return name && !name->empty() && name->size() <= 260 &&
           !std::all_of(name->begin(), name->end(), Fuzz::IsListedWhiteSpace) &&
           std::none_of(name->begin(), name->end(), Fuzz::IsListedUnsafe);
}

// The order of the checks is part of the rule, because the messages are compared. Each hash entry
// is checked completely before the next: two entries with id "a", the first with an empty hash,
// give "hash is required.", not the message about unique ids.
Outcome ExpectedOutcome(const Protocol::SignArguments& arguments) {
    if (!IsPresentId(arguments.CertificateId)) {
        return "certificateId is required.";
    }
    // An absent optional compares unequal to any text, so a missing hash function is refused here
    // too.
    if (arguments.HashFunction != u"SHA-256") {
        return "hashFunction must be SHA-256.";
    }
    if (!HasOneToFifty(arguments.Hashes)) {
        return "hashes must have between 1 and 50 entries.";
    }
    Signing::ValidatedSignRequest request{*arguments.CertificateId, {}, {}};
    for (const auto& entry : *arguments.Hashes) {
        const bool seen = entry && std::any_of(request.Hashes.begin(), request.Hashes.end(),
                                               [&](const auto& earlier) { return earlier.Id == entry->Id; });
        if (!entry || !IsPresentId(entry->Id) || seen) {
            return "Each hash needs a unique, non-empty id.";
        }
        if (!entry->Hash || entry->Hash->empty()) {
            return "hash is required.";
        }
        const auto reading = Fuzz::ReadBase64(*entry->Hash);
        // This check also bounds the copy below, which writes as many bytes as were decoded.
        if (!reading || reading->Bytes.size() != 32) {
            return "hash must be exactly 32 bytes (SHA-256), base64.";
        }
        Signing::ValidatedHash hash{*entry->Id, {}};
        std::copy(reading->Bytes.begin(), reading->Bytes.end(), hash.Hash.begin());
        request.Hashes.push_back(hash);
    }
    if (!HasOneToFifty(arguments.Documents)) {
        return "documents must list the documents being signed.";
    }
    // IsShowableName is false for a null name, which is what allows the plain dereference when the
    // names are copied.
    if (!std::all_of(arguments.Documents->begin(), arguments.Documents->end(), IsShowableName)) {
        return "Invalid document name.";
    }
    // Counts are compared last: two hashes with three names, one of them blank, give "Invalid
    // document name."
    if (arguments.Documents->size() != arguments.Hashes->size()) {
        return "documents must have exactly one name per hash (one signature per document).";
    }
    for (const auto& name : *arguments.Documents) {
        request.Documents.push_back(*name);
    }
    return request;
}

// Only PalloxException becomes an outcome; an exception of another type escapes and ends the run
// as a crash.
Outcome ActualOutcome(const Protocol::SignArguments& arguments) {
    try {
        return Signing::HashSigning::ValidateSignRequest(arguments);
    } catch (const Base::PalloxException& refusal) {
        // The code is not part of Outcome, so it has to be checked here.
        Fuzz::Check(refusal.Code() == "ERR_INVALID_ARGUMENT", "every refusal of validation is ERR_INVALID_ARGUMENT");
        return refusal.Message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Protocol::SignArguments arguments = MakeArguments(input);
    // Variants are equal only when they hold the same alternative, so a refusal never matches a
    // request.
    Fuzz::Check(ActualOutcome(arguments) == ExpectedOutcome(arguments),
                "validation gives the request or the first refusal the rules give");
    return 0;
}
