#include "core/base/PalloxException.h"
#include "core/certificates/DerReader.h"
#include "core/certificates/DerWriter.h"
#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12ImportPreparation.h"
#include "core/certificates/Pkcs12Limits.h"
#include "core/certificates/Pkcs12Oids.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/certificates/testing/OpenSslPkcs12Platform.h"
#include "core/certificates/testing/OpenSslTestPlatform.h"
#include "core/certificates/testing/TestPkcs12Crypto.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

using namespace Korvane::Pallox::Core::Certificates;
using Korvane::Pallox::Core::Base::PalloxException;
using Korvane::Pallox::Core::Base::SecretText;
using Testing::OpenSslMacVerifies;

namespace {

void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The seeds' iteration counts (2,048) pass; anything much larger would only slow the fuzzer down.
Pkcs12Limits FuzzLimits() {
    Pkcs12Limits limits;
    limits.MacIterations = 4096;
    limits.KeyDerivationIterations = 4096;
    limits.TotalKeyDerivationIterations = 16384;
    return limits;
}

struct Walked {
    WipedBufferArena Arena;
    Pkcs12Structure Pfx;
    std::vector<Pkcs12Bag> Bags;
    Pkcs12ContentSummary Summary;
};

void Walk(std::span<const std::uint8_t> file, const SecretText* password, Walked& walked) {
    walked.Pfx = DecodePfx(file);
    Pkcs12ContentWalk walk(walked.Pfx.AuthenticatedSafe, walked.Arena);
    walk.DecryptContents(password, Testing::TestPkcs12Crypto());
    walked.Bags = walk.Bags();
    walked.Summary = walk.Summary();
}

std::vector<std::uint8_t> Definite(const Pkcs12Bag& bag) {
    if (bag.Kind == Pkcs12BagKind::Certificate) {
        return {bag.Value.begin(), bag.Value.end()};
    }
    WipedBufferArena arena;
    const auto definite = ReencodeDefinite(DerReader(bag.Value).Read(), arena);
    return {definite.Span().begin(), definite.Span().end()};
}

bool SameBag(const Pkcs12Bag& a, const Pkcs12Bag& b) {
    return a.Kind == b.Kind && Definite(a) == Definite(b) &&
           std::ranges::equal(a.LocalKeyIds, b.LocalKeyIds, [](auto x, auto y) { return std::ranges::equal(x, y); });
}

// An independent look at the rebuilt file's bags: every attribute there is a localKeyId.
bool OnlyLocalKeyIds(std::span<const std::uint8_t> file) {
    DerReader pfx(DerReader(file).Read(DerTag::Sequence).Value);
    pfx.Read(DerTag::Integer);
    DerReader outer(pfx.Read(DerTag::Sequence).Value);
    outer.Read(DerTag::ObjectIdentifier);
    DerReader safe(DerReader(DerReader(outer.Read(DerTag::ContextConstructed0).Value).Read(DerTag::OctetString).Value)
                       .Read(DerTag::Sequence)
                       .Value);
    while (!safe.AtEnd()) {
        DerReader info(safe.Read(DerTag::Sequence).Value);
        if (!Pkcs12Oids::Is(info.Read(DerTag::ObjectIdentifier).Value, Pkcs12Oids::Data)) {
            return false;
        }
        DerReader contents(DerReader(info.Read(DerTag::ContextConstructed0).Value).Read(DerTag::OctetString).Value);
        DerReader bags(contents.Read(DerTag::Sequence).Value);
        while (!bags.AtEnd()) {
            DerReader bag(bags.Read(DerTag::Sequence).Value);
            bag.Read(DerTag::ObjectIdentifier);
            bag.Read(DerTag::ContextConstructed0);
            if (bag.AtEnd()) {
                continue;
            }
            DerReader attributes(bag.Read(DerTag::Set).Value);
            while (!attributes.AtEnd()) {
                DerReader attribute(attributes.Read(DerTag::Sequence).Value);
                if (!Pkcs12Oids::Is(attribute.Read(DerTag::ObjectIdentifier).Value, Pkcs12Oids::LocalKeyId)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// What the import is given holds the same bags as the file, in DER, with no encrypted contents and no
// attribute but localKeyId; its MAC verifies with the same password, and rebuilding it changes nothing. The
// references: the loader's walk over the original file, a plain DER look at the rebuilt one
// (OnlyLocalKeyIds) and OpenSSL's verdict on both files' MACs (OpenSslMacVerifies).
void CheckRebuilt(std::span<const std::uint8_t> data, const Pkcs12PreparedImport& prepared,
                  const SecretText* password) {
    const auto& crypto = Testing::TestPkcs12Crypto();
    Walked original;
    Walk(data, password, original);
    Walked rebuilt;
    Walk(prepared.File.Span(), password, rebuilt);
    Require(prepared.PrivateKeys == original.Summary.PrivateKeys &&
                prepared.Certificates == original.Summary.Certificates,
            "the counts are those of the file");
    Require(rebuilt.Summary.PrivateKeys == original.Summary.PrivateKeys, "every key is kept");
    Require(std::ranges::equal(original.Bags, rebuilt.Bags, SameBag), "the same bags in the same order");
    const auto shrouded = std::ranges::count(rebuilt.Bags, Pkcs12BagKind::ShroudedKey, &Pkcs12Bag::Kind);
    Require(rebuilt.Summary.KeyDerivationIterations.size() == static_cast<std::size_t>(shrouded),
            "no encrypted contents are left");
    Require(prepared.HasPasswordMac == (rebuilt.Pfx.Mode == Pkcs12IntegrityMode::Password), "the integrity mode");
    Require(original.Pfx.Mode != Pkcs12IntegrityMode::Password || OpenSslMacVerifies(data, password) != false,
            "a file is opened only with a password its MAC verifies with, as OpenSSL sees it");
    Require(!prepared.HasPasswordMac || OpenSslMacVerifies(prepared.File.Span(), password) == true,
            "the rebuilt MAC verifies with the same password, as OpenSSL sees it");
    Require(OnlyLocalKeyIds(prepared.File.Span()), "no attribute but localKeyId");
    const auto again = PreparePkcs12Import(prepared.File.Span(), password, FuzzLimits(), crypto);
    Require(again.has_value() && std::ranges::equal(again->File.Span(), prepared.File.Span()),
            "a rebuilt file rebuilds to itself");
}

// A MAC turns nearly every mutation of the contents away; the same contents without it reach the walk.
std::optional<WipedBuffer<std::uint8_t>> WithoutMac(std::span<const std::uint8_t> bytes) {
    try {
        const Pkcs12Structure pfx = DecodePfx(bytes);
        if (pfx.Mode != Pkcs12IntegrityMode::Password) {
            return std::nullopt;
        }
        const auto wrapped =
            DerEncode(DerTag::ContextConstructed0, {DerEncode(DerTag::OctetString, {pfx.AuthenticatedSafe}).Span()});
        const auto contentInfo = DerEncode(
            DerTag::Sequence, {DerEncode(DerTag::ObjectIdentifier, {Pkcs12Oids::Data}).Span(), wrapped.Span()});
        return DerEncode(DerTag::Sequence, {DerEncodeUnsigned(3).Span(), contentInfo.Span()});
    } catch (const DerFormatError&) {
        return std::nullopt;
    }
}

// Prepares the import; true when it was prepared (and then keeps the properties), false for a wrong password.
bool PrepareAndCheck(std::span<const std::uint8_t> bytes, const SecretText* password) {
    const auto prepared = PreparePkcs12Import(bytes, password, FuzzLimits(), Testing::TestPkcs12Crypto());
    if (prepared) {
        CheckRebuilt(bytes, *prepared, password);
    }
    return prepared.has_value();
}

} // namespace

// The primitives the loader runs on are those of the OpenSSL stand-in.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    static Testing::OpenSslTestPlatform platform;
    Testing::UsePlatform(platform);
    return 0;
}

// Any bytes: the loader either prepares an import that keeps the properties above, answers a wrong
// password, or refuses with its own error; the fixtures' password and the absent one are tried, and a
// file whose MAC refuses both is tried again without its MAC.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SecretText fixturePassword{std::u16string_view(Korvane::Pallox::Tests::FixturePassword)};
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        if (PrepareAndCheck(bytes, &fixturePassword) || PrepareAndCheck(bytes, nullptr)) {
            return 0;
        }
    } catch (const PalloxException&) {
        return 0;
    }
    if (const auto unprotected = WithoutMac(bytes)) {
        try {
            (void)PrepareAndCheck(unprotected->Span(), &fixturePassword);
        } catch (const PalloxException&) {
        }
    }
    return 0;
}
