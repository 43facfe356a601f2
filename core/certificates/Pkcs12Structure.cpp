#include "core/certificates/Pkcs12Structure.h"

#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Oids.h"
#include "core/protocol/PalloxException.h"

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
    return Pkcs12MacDigest::Unsupported;
}

// MacData ::= SEQUENCE { mac DigestInfo, macSalt OCTET STRING, iterations INTEGER DEFAULT 1 }
Pkcs12MacData ReadMacData(const DerElement& element) {
    DerReader macData(element.Value);
    DerReader digestInfo(macData.Read(DerTag::Sequence).Value);
    DerReader algorithm(digestInfo.Read(DerTag::Sequence).Value);
    Pkcs12MacData result;
    result.Digest = MacDigestOf(algorithm.Read(DerTag::ObjectIdentifier).Value);
    if (algorithm.NextTagIs(DerTag::Null)) {
        algorithm.Read();
    }
    algorithm.ExpectEnd();
    result.Mac = digestInfo.Read(DerTag::OctetString).Value;
    digestInfo.ExpectEnd();
    result.Salt = macData.Read(DerTag::OctetString).Value;
    if (!macData.AtEnd()) {
        result.Iterations = DerUnsigned(macData.Read(DerTag::Integer));
    }
    macData.ExpectEnd();
    if (result.Iterations == 0) {
        throw DerFormatError("MAC iteration count of zero");
    }
    return result;
}

} // namespace

Pkcs12Structure DecodePfx(std::span<const std::uint8_t> bytes) {
    DerReader file(bytes);
    const DerElement pfxElement = file.Read(DerTag::Sequence);
    file.ExpectEnd();

    DerReader pfx(pfxElement.Value);
    if (DerUnsigned(pfx.Read(DerTag::Integer)) != Pkcs12Version) {
        throw DerFormatError("unsupported PFX version");
    }
    DerReader contentInfo(pfx.Read(DerTag::Sequence).Value);
    const auto contentType = contentInfo.Read(DerTag::ObjectIdentifier).Value;
    const DerElement content = contentInfo.Read(DerTag::ContextConstructed0);
    contentInfo.ExpectEnd();

    Pkcs12Structure result;
    if (Pkcs12Oids::Is(contentType, Pkcs12Oids::Data)) {
        DerReader wrapped(content.Value);
        result.AuthenticatedSafe = wrapped.Read(DerTag::OctetString).Value;
        wrapped.ExpectEnd();
        result.Mode = Pkcs12IntegrityMode::None;
    } else if (Pkcs12Oids::Is(contentType, Pkcs12Oids::SignedData)) {
        result.Mode = Pkcs12IntegrityMode::PublicKey;
    } else {
        throw DerFormatError("unknown authenticated-safe content type");
    }
    if (!pfx.AtEnd()) {
        result.MacData = ReadMacData(pfx.Read(DerTag::Sequence));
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
        throw Protocol::PalloxException(Protocol::ErrorCodes::InvalidArgument,
                                        "The file is not a PKCS#12 certificate file.", std::current_exception());
    }
}

} // namespace Korvane::Pallox::Core::Certificates
