/*
 * Builds a new PFX in DER from a list of bags, from the inside out, since each element is encoded
 * around contents that are already finished. Bags become SafeBags, these form one SafeContents,
 * and that sits as a data ContentInfo in the authenticated safe, itself the data content of the
 * PFX. A requested MAC can only be computed once the authenticated safe is complete. One arena
 * serves all bags for what is read back from their existing encodings.
 */
#include "core/certificates/Pkcs12Rebuild.h"

#include "core/certificates/DerWriter.h"
#include "core/certificates/Pkcs12Oids.h"

#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

constexpr std::uint8_t Pkcs12Version = 3;

WipedBuffer<std::uint8_t> Oid(std::span<const std::uint8_t> value) {
    return DerEncode(DerTag::ObjectIdentifier, {value});
}

// The kind becomes the last byte of the OID, so 3 gives 1.2.840.113549.1.12.10.1.3, a certificate
// bag. It has to stay below 128 to be a complete arc in one byte.
WipedBuffer<std::uint8_t> BagOid(std::uint8_t kind) {
    std::vector<std::uint8_t> value(Pkcs12Oids::BagPrefix.begin(), Pkcs12Oids::BagPrefix.end());
    value.push_back(kind);
    return Oid(value);
}

// bagAttributes: the localKeyId values alone, or nothing.
WipedBuffer<std::uint8_t> Attributes(const Pkcs12Bag& bag) {
    // An empty buffer adds no bytes to the SafeBag, so the optional SET is left out instead of
    // being written empty.
    if (bag.LocalKeyIds.empty()) {
        return {};
    }
    std::vector<WipedBuffer<std::uint8_t>> values;
    for (const auto id : bag.LocalKeyIds) {
        values.push_back(DerEncode(DerTag::OctetString, {id}));
    }
    // All values share one attribute: two ids give a single localKeyId with two OCTET STRINGs in
    // its SET, not two attributes.
    const auto attribute =
        DerEncode(DerTag::Sequence, {Oid(Pkcs12Oids::LocalKeyId).Span(), DerEncodeAll(DerTag::Set, values).Span()});
    return DerEncode(DerTag::Set, {attribute.Span()});
}

// EncryptedPrivateKeyInfo ::= SEQUENCE { encryptionAlgorithm AlgorithmIdentifier, encryptedData OCTET STRING }
WipedBuffer<std::uint8_t> ShroudedKey(std::span<const std::uint8_t> encoding, WipedBufferArena& arena) {
    DerReader outer(encoding);
    DerReader keyInfo(outer.Read(DerTag::Sequence).Value);
    // The algorithm and the encrypted bytes are carried over without decryption, so no password is
    // needed here and the one that opened the key before still does.
    const auto algorithm = ReencodeDefinite(keyInfo.Read(DerTag::Sequence), arena);
    const auto encrypted = keyInfo.ReadOctetString(arena);
    return DerEncode(DerTag::Sequence, {algorithm.Span(), DerEncode(DerTag::OctetString, {encrypted}).Span()});
}

WipedBuffer<std::uint8_t> BagValue(const Pkcs12Bag& bag, WipedBufferArena& arena) {
    switch (bag.Kind) {
    case Pkcs12BagKind::Key:
        return ReencodeDefinite(DerReader(bag.Value).Read(), arena);
    case Pkcs12BagKind::ShroudedKey:
        return ShroudedKey(bag.Value, arena);
    case Pkcs12BagKind::Certificate:
        break;
    }
    // A certificate's bag value is the bare certificate, so its CertBag wrapping is made here; the
    // two key kinds hold a whole encoded element, which is read and encoded again.
    const auto certificate =
        DerEncode(DerTag::ContextConstructed0, {DerEncode(DerTag::OctetString, {bag.Value}).Span()});
    return DerEncode(DerTag::Sequence, {Oid(Pkcs12Oids::X509Certificate).Span(), certificate.Span()});
}

// Falls through to the certificate case just as BagValue does, so the bag's id and its value
// agree. A new kind needs a case in both.
std::uint8_t BagKindArc(Pkcs12BagKind kind) {
    switch (kind) {
    case Pkcs12BagKind::Key:
        return Pkcs12Oids::KeyBag;
    case Pkcs12BagKind::ShroudedKey:
        return Pkcs12Oids::ShroudedKeyBag;
    case Pkcs12BagKind::Certificate:
        break;
    }
    return Pkcs12Oids::CertBag;
}

// SafeBag ::= SEQUENCE { bagId OID, bagValue [0] EXPLICIT, bagAttributes SET OPTIONAL }
WipedBuffer<std::uint8_t> SafeBag(const Pkcs12Bag& bag, WipedBufferArena& arena) {
    const auto value = DerEncode(DerTag::ContextConstructed0, {BagValue(bag, arena).Span()});
    // The temporaries behind these spans live until the end of the full expression, long enough
    // for DerEncode to build its own buffer. A span of one kept in a variable would dangle.
    return DerEncode(DerTag::Sequence, {BagOid(BagKindArc(bag.Kind)).Span(), value.Span(), Attributes(bag).Span()});
}

// ContentInfo ::= SEQUENCE { data OID, [0] EXPLICIT OCTET STRING }
WipedBuffer<std::uint8_t> DataContentInfo(std::span<const std::uint8_t> content) {
    const auto wrapped = DerEncode(DerTag::ContextConstructed0, {DerEncode(DerTag::OctetString, {content}).Span()});
    return DerEncode(DerTag::Sequence, {Oid(Pkcs12Oids::Data).Span(), wrapped.Span()});
}

std::span<const std::uint8_t> DigestOid(Pkcs12MacDigest digest) {
    switch (digest) {
    case Pkcs12MacDigest::Sha1:
        return Pkcs12Oids::Sha1;
    case Pkcs12MacDigest::Sha384:
        return Pkcs12Oids::Sha384;
    case Pkcs12MacDigest::Sha512:
        return Pkcs12Oids::Sha512;
    case Pkcs12MacDigest::Sha256:
    case Pkcs12MacDigest::Unsupported:
        break;
    }
    // Unsupported ends up here too, but a Pkcs12MacKey cannot be constructed from parameters with
    // that digest, so it does not reach this point while Key and Parameters belong together.
    return Pkcs12Oids::Sha256;
}

// MacData ::= SEQUENCE { mac DigestInfo, macSalt OCTET STRING, iterations INTEGER }
WipedBuffer<std::uint8_t> MacData(const Pkcs12RebuiltMac& mac, std::span<const std::uint8_t> authenticatedSafe) {
    const auto algorithm =
        DerEncode(DerTag::Sequence, {Oid(DigestOid(mac.Parameters.Digest)).Span(), DerEncode(DerTag::Null, {}).Span()});
    const auto digestInfo = DerEncode(
        DerTag::Sequence,
        {algorithm.Span(), DerEncode(DerTag::OctetString, {mac.Key.Compute(authenticatedSafe).Span()}).Span()});
    return DerEncode(DerTag::Sequence, {digestInfo.Span(), DerEncode(DerTag::OctetString, {mac.Parameters.Salt}).Span(),
                                        DerEncodeUnsigned(mac.Parameters.Iterations).Span()});
}

} // namespace

WipedBuffer<std::uint8_t> RebuildPkcs12(std::span<const Pkcs12Bag> bags, const Pkcs12RebuiltMac* mac) {
    WipedBufferArena arena;
    std::vector<WipedBuffer<std::uint8_t>> safeBags;
    for (const Pkcs12Bag& bag : bags) {
        safeBags.push_back(SafeBag(bag, arena));
    }
    const auto safeContents = DerEncodeAll(DerTag::Sequence, safeBags);
    const auto authenticatedSafe = DerEncode(DerTag::Sequence, {DataContentInfo(safeContents.Span()).Span()});
    // The MAC covers the authenticated safe without the OCTET STRING header added around it below.
    // DecodePfx yields the same bytes as AuthenticatedSafe, which is what Pkcs12MacVerifies
    // checks. Without a MAC the empty buffer adds nothing to the PFX.
    const auto macData = mac == nullptr ? WipedBuffer<std::uint8_t>() : MacData(*mac, authenticatedSafe.Span());
    return DerEncode(DerTag::Sequence, {DerEncodeUnsigned(Pkcs12Version).Span(),
                                        DataContentInfo(authenticatedSafe.Span()).Span(), macData.Span()});
}

} // namespace Korvane::Pallox::Core::Certificates
