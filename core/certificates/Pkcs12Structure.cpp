/*
 * Decodes the outer layer of a PKCS#12 file: version, authenticated safe and optional MAC data. It
 * neither verifies the MAC nor looks inside the safe. DecodePkcs12 calls DecodePfx and turns its
 * format errors into the loader's refusal. Octet strings are read through one arena, which travels
 * with the result in Buffers.
 */
#include "core/certificates/Pkcs12Structure.h"

#include "core/base/PalloxException.h"
#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Oids.h"

#include <exception>

namespace Korvane::Pallox::Core::Certificates {
namespace {

constexpr std::uint64_t Pkcs12Version = 3;

Pkcs12MacDigest MacDigestOf(Pkcs12Oids::Oid oid) {
    if (Pkcs12Oids::Is(oid, Pkcs12Oids::Sha1)) {
        return Pkcs12MacDigest::Sha1;
    }
    if (Pkcs12Oids::Is(oid, Pkcs12Oids::Sha256)) {
        return Pkcs12MacDigest::Sha256;
    }
    if (Pkcs12Oids::Is(oid, Pkcs12Oids::Sha384)) {
        return Pkcs12MacDigest::Sha384;
    }
    if (Pkcs12Oids::Is(oid, Pkcs12Oids::Sha512)) {
        return Pkcs12MacDigest::Sha512;
    }
    // An unknown digest is not a format error: decoding goes on, and Pkcs12MacKey throws if a key
    // is asked for.
    return Pkcs12MacDigest::Unsupported;
}

// MacData ::= SEQUENCE { mac DigestInfo, macSalt OCTET STRING, iterations INTEGER DEFAULT 1 }
Pkcs12MacData ReadMacData(const DerElement& element, WipedBufferArena& arena) {
    DerReader macData(element.Value);
    DerReader digestInfo(macData.Read(DerTag::Sequence).Value);
    DerReader algorithm(digestInfo.Read(DerTag::Sequence).Value);
    Pkcs12MacData result;
    result.Digest = MacDigestOf(algorithm.Read(DerTag::ObjectIdentifier).Value);
    // The algorithm's parameters may be an explicit NULL or left out; anything else fails at
    // ExpectEnd.
    if (algorithm.NextTagIs(DerTag::Null)) {
        algorithm.Read();
    }
    algorithm.ExpectEnd();
    result.Mac = digestInfo.ReadOctetString(arena);
    digestInfo.ExpectEnd();
    result.Salt = macData.ReadOctetString(arena);
    // DER omits a value equal to its default, so a missing count is valid and leaves the field as
    // Pkcs12MacData initialises it.
    if (!macData.AtEnd()) {
        result.Iterations = DerUnsigned(macData.Read(DerTag::Integer));
    }
    macData.ExpectEnd();
    if (result.Iterations == 0) {
        throw DerFormatError("MAC iteration count of zero");
    }
    return result;
}

// The [0] EXPLICIT OCTET STRING of a data ContentInfo (or of a SignedData's encapsulated content).
std::span<const std::uint8_t> ReadDataContent(DerReader& contentInfo, WipedBufferArena& arena) {
    DerReader wrapped(contentInfo.Read(DerTag::ContextConstructed0).Value);
    // The end is checked at each level, so extra elements beside the content or inside its wrapper
    // are refused.
    contentInfo.ExpectEnd();
    const auto content = wrapped.ReadOctetString(arena);
    wrapped.ExpectEnd();
    return content;
}

// SignedData ::= SEQUENCE { version, digestAlgorithms SET, encapContentInfo, ... }; the signature itself is
// not checked, for nothing names the key it should come from.
std::span<const std::uint8_t> ReadSignedContent(DerReader& contentInfo, WipedBufferArena& arena) {
    DerReader wrapped(contentInfo.Read(DerTag::ContextConstructed0).Value);
    contentInfo.ExpectEnd();
    DerReader signedData(wrapped.Read(DerTag::Sequence).Value);
    wrapped.ExpectEnd();
    // The version and the digest set must be present with the right tags, but their values are not
    // used. What follows the encapsulated content, such as certificates and signer infos, is left
    // unread.
    signedData.Read(DerTag::Integer);
    signedData.Read(DerTag::Set);
    DerReader encapsulated(signedData.Read(DerTag::Sequence).Value);
    if (!Pkcs12Oids::Is(encapsulated.Read(DerTag::ObjectIdentifier).Value, Pkcs12Oids::Data)) {
        throw DerFormatError("signed contents that are not data");
    }
    return ReadDataContent(encapsulated, arena);
}

} // namespace

Pkcs12Structure DecodePfx(std::span<const std::uint8_t> bytes) {
    DerReader file(bytes);
    const DerElement pfxElement = file.Read(DerTag::Sequence);
    // Even one byte after the outer SEQUENCE makes the file invalid.
    file.ExpectEnd();

    Pkcs12Structure result;
    // Created before the first octet string is read, as the readers below need it.
    result.Buffers = std::make_shared<WipedBufferArena>();
    DerReader pfx(pfxElement.Value);
    if (DerUnsigned(pfx.Read(DerTag::Integer)) != Pkcs12Version) {
        throw DerFormatError("unsupported PFX version");
    }
    DerReader contentInfo(pfx.Read(DerTag::Sequence).Value);
    const auto contentType = contentInfo.Read(DerTag::ObjectIdentifier).Value;
    if (Pkcs12Oids::Is(contentType, Pkcs12Oids::Data)) {
        result.AuthenticatedSafe = ReadDataContent(contentInfo, *result.Buffers);
        // Provisional: it becomes Password below if MAC data follows.
        result.Mode = Pkcs12IntegrityMode::None;
    } else if (Pkcs12Oids::Is(contentType, Pkcs12Oids::SignedData)) {
        result.AuthenticatedSafe = ReadSignedContent(contentInfo, *result.Buffers);
        result.Mode = Pkcs12IntegrityMode::PublicKey;
    } else {
        throw DerFormatError("unknown authenticated-safe content type");
    }
    if (!pfx.AtEnd()) {
        result.MacData = ReadMacData(pfx.Read(DerTag::Sequence), *result.Buffers);
        // Signed contents stay PublicKey even when MAC data is present.
        if (result.Mode == Pkcs12IntegrityMode::None) {
            result.Mode = Pkcs12IntegrityMode::Password;
        }
    }
    pfx.ExpectEnd();
    return result;
}

Pkcs12Structure DecodePkcs12(std::span<const std::uint8_t> bytes) {
    try {
        return DecodePfx(bytes);
    } catch (const DerFormatError&) {
        throw Base::PalloxException(Base::ErrorCodes::InvalidArgument, "The file is not a PKCS#12 certificate file.",
                                    std::current_exception());
    }
}

} // namespace Korvane::Pallox::Core::Certificates
