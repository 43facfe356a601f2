/*
 * Turns an authenticated safe into a flat list of key and certificate bags in file order, with
 * running counts of iterations, keys and certificates. Construction parses each content info:
 * clear contents are read down to their bags at once, while encrypted ones are only recorded as
 * scheme and ciphertext. DecryptContents later feeds those recorded parts through the same bag
 * reader, so the summary can grow in that step and has to be checked again after it. Bags hold
 * spans, not copies, so the bytes they came from and the arena must outlive them.
 */
#include "core/certificates/Pkcs12Contents.h"

#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Decryption.h"
#include "core/certificates/Pkcs12Oids.h"

namespace Korvane::Pallox::Core::Certificates {
namespace {

// Nested safe-contents bags deeper than this are refused rather than followed.
constexpr int MaxBagNesting = 8;

// Attribute ::= SEQUENCE { attrId OID, attrValues SET OF value }; of a bag's attributes only the
// localKeyId values (OCTET STRINGs) are kept.
void ReadLocalKeyIds(const DerElement& attributes, Pkcs12Bag& bag, WipedBufferArena& arena) {
    DerReader set(attributes.Value);
    while (!set.AtEnd()) {
        DerReader attribute(set.Read(DerTag::Sequence).Value);
        const auto type = attribute.Read(DerTag::ObjectIdentifier).Value;
        DerReader values(attribute.Read(DerTag::Set).Value);
        attribute.ExpectEnd();
        // By now the attribute's own structure has been checked, so a malformed attribute is
        // refused even if its type would have been dropped.
        if (!Pkcs12Oids::Is(type, Pkcs12Oids::LocalKeyId)) {
            continue;
        }
        while (!values.AtEnd()) {
            bag.LocalKeyIds.push_back(values.ReadOctetString(arena));
        }
    }
}

} // namespace

// AuthenticatedSafe ::= SEQUENCE OF ContentInfo
Pkcs12ContentWalk::Pkcs12ContentWalk(std::span<const std::uint8_t> authenticatedSafe, WipedBufferArena& arena)
    : arena_(arena) {
    DerReader outer(authenticatedSafe);
    DerReader contentInfos(outer.Read(DerTag::Sequence).Value);
    // Bytes after the one outer SEQUENCE are refused before the first content info is read.
    outer.ExpectEnd();
    while (!contentInfos.AtEnd()) {
        ReadContentInfo(contentInfos.Read(DerTag::Sequence));
    }
}

// ContentInfo ::= SEQUENCE { contentType OID, content [0] EXPLICIT }
void Pkcs12ContentWalk::ReadContentInfo(const DerElement& element) {
    DerReader contentInfo(element.Value);
    const auto type = contentInfo.Read(DerTag::ObjectIdentifier).Value;
    DerReader content(contentInfo.Read(DerTag::ContextConstructed0).Value);
    contentInfo.ExpectEnd();
    // The part is added before its type is known, so an encrypted part already holds the place
    // where its bags will appear. The reference stays valid because nothing below adds to parts_;
    // nested contents go into part.Bags.
    Part& part = parts_.emplace_back();
    if (Pkcs12Oids::Is(type, Pkcs12Oids::Data)) {
        ReadSafeContents(content.ReadOctetString(arena_), part.Bags, 0);
    } else if (Pkcs12Oids::Is(type, Pkcs12Oids::EncryptedData)) {
        // EncryptedData ::= SEQUENCE { version, EncryptedContentInfo, unprotectedAttrs [1] OPTIONAL }
        // EncryptedContentInfo ::= SEQUENCE { type, algorithm, encryptedContent [0] IMPLICIT OCTET STRING }
        DerReader encryptedData(content.Read(DerTag::Sequence).Value);
        encryptedData.Read(DerTag::Integer);
        DerReader encryptedContentInfo(encryptedData.Read(DerTag::Sequence).Value);
        // The inner type must be present but its value is not used: the plaintext is read as safe
        // contents in any case.
        encryptedContentInfo.Read(DerTag::ObjectIdentifier);
        part.Encrypted = true;
        part.Scheme = ReadEncryptionScheme(encryptedContentInfo.Read(DerTag::Sequence), arena_);
        part.Ciphertext = encryptedContentInfo.ReadString(DerTag::ContextPrimitive0, arena_);
        encryptedContentInfo.ExpectEnd();
        // Recorded without deriving anything, so a caller can refuse a high count before
        // DecryptContents has to pay for it.
        summary_.KeyDerivationIterations.push_back(part.Scheme.Iterations);
    } else if (Pkcs12Oids::Is(type, Pkcs12Oids::EnvelopedData)) {
        throw Pkcs12UnsupportedScheme("Contents encrypted for a public key are not supported.");
    } else {
        throw Pkcs12UnsupportedScheme("The content type is not supported.");
    }
    content.ExpectEnd();
}

// SafeContents ::= SEQUENCE OF SafeBag
void Pkcs12ContentWalk::ReadSafeContents(std::span<const std::uint8_t> bytes, std::vector<Pkcs12Bag>& bags, int depth) {
    // Bounds the mutual recursion with ReadBag. Top-level contents have depth 0, so depth 8 is
    // still read and depth 9 throws.
    if (depth > MaxBagNesting) {
        throw DerFormatError("safe contents nested too deeply");
    }
    DerReader outer(bytes);
    DerReader safeBags(outer.Read(DerTag::Sequence).Value);
    outer.ExpectEnd();
    while (!safeBags.AtEnd()) {
        ReadBag(safeBags.Read(DerTag::Sequence), bags, depth);
    }
}

// SafeBag ::= SEQUENCE { bagId OID, bagValue [0] EXPLICIT, bagAttributes SET OF Attribute OPTIONAL }
void Pkcs12ContentWalk::ReadBag(const DerElement& element, std::vector<Pkcs12Bag>& bags, int depth) {
    DerReader safeBag(element.Value);
    const auto bagId = safeBag.Read(DerTag::ObjectIdentifier).Value;
    const DerElement wrapper = safeBag.Read(DerTag::ContextConstructed0);
    Pkcs12Bag bag;
    // The attributes are optional: if nothing follows the value, LocalKeyIds stays empty.
    if (!safeBag.AtEnd()) {
        ReadLocalKeyIds(safeBag.Read(DerTag::Set), bag, arena_);
    }
    safeBag.ExpectEnd();
    DerReader value(wrapper.Value);
    std::uint8_t kind = 0;
    // A bag type outside the prefix is skipped without being counted, though its outer structure
    // has been checked.
    if (!Pkcs12Oids::IsUnder(bagId, Pkcs12Oids::BagPrefix, kind)) {
        return;
    }
    if (kind == Pkcs12Oids::KeyBag) {
        ++summary_.PrivateKeys;
        bag.Kind = Pkcs12BagKind::Key;
        // The whole element is kept, tag and length included, because the SEQUENCE itself is the
        // PrivateKeyInfo.
        bag.Value = value.Read(DerTag::Sequence).Encoding;
        value.ExpectEnd();
        bags.push_back(std::move(bag));
    } else if (kind == Pkcs12Oids::ShroudedKeyBag) {
        ++summary_.PrivateKeys;
        // EncryptedPrivateKeyInfo ::= SEQUENCE { encryptionAlgorithm, encryptedData OCTET STRING }
        const DerElement keyInfo = value.Read(DerTag::Sequence);
        value.ExpectEnd();
        DerReader fields(keyInfo.Value);
        // The key stays encrypted here. Its algorithm is read only for the iteration count, which
        // the platform's import will have to run, and for refusing a scheme that is not supported;
        // the encrypted data is read only to check its form.
        summary_.KeyDerivationIterations.push_back(
            ReadEncryptionScheme(fields.Read(DerTag::Sequence), arena_).Iterations);
        (void)fields.ReadOctetString(arena_);
        fields.ExpectEnd();
        bag.Kind = Pkcs12BagKind::ShroudedKey;
        bag.Value = keyInfo.Encoding;
        bags.push_back(std::move(bag));
    } else if (kind == Pkcs12Oids::CertBag) {
        // Counted before the certificate type is known, so the summary can show more certificates
        // than Bags returns.
        ++summary_.Certificates;
        // CertBag ::= SEQUENCE { certId OID, certValue [0] EXPLICIT }: for X.509 an OCTET STRING holding the
        // DER; a certificate of another type (an SDSI certificate is an IA5String) is counted but not read.
        DerReader certBag(value.Read(DerTag::Sequence).Value);
        value.ExpectEnd();
        const auto certType = certBag.Read(DerTag::ObjectIdentifier).Value;
        const DerElement certValue = certBag.Read(DerTag::ContextConstructed0);
        certBag.ExpectEnd();
        if (!Pkcs12Oids::Is(certType, Pkcs12Oids::X509Certificate)) {
            return;
        }
        DerReader x509Value(certValue.Value);
        bag.Kind = Pkcs12BagKind::Certificate;
        bag.Value = x509Value.ReadOctetString(arena_);
        x509Value.ExpectEnd();
        bags.push_back(std::move(bag));
    } else if (kind == Pkcs12Oids::SafeContentsBag) {
        // The nested bags join the same list at this point, which flattens the tree in file order.
        // The wrapper's bytes are passed on whole because ReadSafeContents opens the SEQUENCE and
        // checks its end itself. Attributes of the nesting bag are dropped, and other bag kinds
        // under the prefix fall through uncounted.
        ReadSafeContents(wrapper.Value, bags, depth + 1);
    }
}

void Pkcs12ContentWalk::DecryptContents(const Base::SecretText* password, const IPkcs12Crypto& crypto) {
    for (Part& part : parts_) {
        if (!part.Encrypted) {
            continue;
        }
        // The arena takes the plaintext over because the bags read from it are spans into it.
        const auto plaintext = arena_.Keep(DecryptWithPassword(part.Scheme, password, part.Ciphertext, crypto));
        // Clearing the flag makes a later call pass over this part, so its bags and counts are not
        // added twice.
        part.Encrypted = false;
        ReadSafeContents(plaintext, part.Bags, 0);
    }
}

// Copies the bag records but not the bytes they point to. A part that is still encrypted adds
// nothing.
std::vector<Pkcs12Bag> Pkcs12ContentWalk::Bags() const {
    std::vector<Pkcs12Bag> bags;
    for (const Part& part : parts_) {
        bags.insert(bags.end(), part.Bags.begin(), part.Bags.end());
    }
    return bags;
}

// The arena ends with this call, which is fine for the result: the summary is copied out and holds
// only numbers, no spans.
Pkcs12ContentSummary SummarizePkcs12Contents(const Pkcs12Structure& pfx) {
    WipedBufferArena arena;
    return Pkcs12ContentWalk(pfx.AuthenticatedSafe, arena).Summary();
}

} // namespace Korvane::Pallox::Core::Certificates
