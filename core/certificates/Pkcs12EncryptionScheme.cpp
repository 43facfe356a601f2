/*
 * Parses the AlgorithmIdentifier of a password-based encryption into one flat
 * Pkcs12EncryptionScheme that the decryption can follow without looking at DER again. The object
 * identifier selects either PKCS#12's own schemes, whose parameters are only salt and iterations,
 * or PBES2, whose nested sequences name the derivation, its HMAC and the cipher separately. Each
 * reader consumes fields in file order and then requires the end of its sequence, so trailing data
 * is an error. Salt and Iv are views, so the input bytes and the arena must outlive the scheme.
 */
#include "core/certificates/Pkcs12EncryptionScheme.h"

#include "core/certificates/Pkcs12Oids.h"

namespace Korvane::Pallox::Core::Certificates {
namespace {

// Zero is refused for both families, because a derivation has to run at least one round. No upper
// bound is applied here; the count is returned as read for the caller to judge.
std::uint64_t ReadIterations(DerReader& fields) {
    const std::uint64_t iterations = DerUnsigned(fields.Read(DerTag::Integer));
    if (iterations == 0) {
        throw DerFormatError("an iteration count of zero");
    }
    return iterations;
}

// An AlgorithmIdentifier's parameters may be absent or NULL where none are needed.
void ExpectNoParameters(DerReader& algorithm) {
    // A NULL is consumed only if it is next; anything else still present makes ExpectEnd fail.
    if (algorithm.NextTagIs(DerTag::Null)) {
        algorithm.Read();
    }
    algorithm.ExpectEnd();
}

// pkcs-12PbeParams ::= SEQUENCE { salt OCTET STRING, iterations INTEGER }
Pkcs12EncryptionScheme ReadPkcs12Pbe(std::uint8_t arc, DerReader& algorithm, WipedBufferArena& arena) {
    // The defaults already say PKCS#12 derivation, SHA-1 and triple DES, so the triple DES cases
    // set only the key size and the RC2 cases replace the cipher. Iv stays empty, as the
    // decryption derives it for this family.
    Pkcs12EncryptionScheme scheme;
    switch (arc) {
    case Pkcs12Oids::PbeWithSha1And3KeyTripleDes:
        scheme.KeySize = 24;
        break;
    case Pkcs12Oids::PbeWithSha1And2KeyTripleDes:
        scheme.KeySize = 16;
        break;
    case Pkcs12Oids::PbeWithSha1And128BitRc2:
        scheme.Cipher = Pkcs12BlockCipher::Rc2;
        scheme.KeySize = 16;
        scheme.Rc2EffectiveBits = 128;
        break;
    case Pkcs12Oids::PbeWithSha1And40BitRc2:
        scheme.Cipher = Pkcs12BlockCipher::Rc2;
        scheme.KeySize = 5;
        scheme.Rc2EffectiveBits = 40;
        break;
    case Pkcs12Oids::PbeWithSha1And128BitRc4:
    case Pkcs12Oids::PbeWithSha1And40BitRc4:
        throw Pkcs12UnsupportedScheme("RC4 encryption is not supported.");
    default:
        throw Pkcs12UnsupportedScheme("The encryption algorithm is not supported.");
    }
    // The parameters are read only after the switch has accepted the algorithm, so an unsupported
    // one is reported as such whatever its parameters look like.
    DerReader parameters(algorithm.Read(DerTag::Sequence).Value);
    algorithm.ExpectEnd();
    scheme.Salt = parameters.ReadOctetString(arena);
    scheme.Iterations = ReadIterations(parameters);
    parameters.ExpectEnd();
    return scheme;
}

Pkcs12DigestAlgorithm ReadPseudoRandomFunction(DerReader& pbkdf2) {
    // The field has a default, so the end of the parameters here means HMAC with SHA-1 and is not
    // an error.
    if (pbkdf2.AtEnd()) {
        return Pkcs12DigestAlgorithm::Sha1;
    }
    DerReader prf(pbkdf2.Read(DerTag::Sequence).Value);
    std::uint8_t arc = 0;
    if (!Pkcs12Oids::IsUnder(prf.Read(DerTag::ObjectIdentifier).Value, Pkcs12Oids::DigestAlgorithmPrefix, arc)) {
        throw Pkcs12UnsupportedScheme("The PBKDF2 pseudo-random function is not supported.");
    }
    ExpectNoParameters(prf);
    switch (arc) {
    case Pkcs12Oids::HmacWithSha1:
        return Pkcs12DigestAlgorithm::Sha1;
    case Pkcs12Oids::HmacWithSha256:
        return Pkcs12DigestAlgorithm::Sha256;
    case Pkcs12Oids::HmacWithSha384:
        return Pkcs12DigestAlgorithm::Sha384;
    case Pkcs12Oids::HmacWithSha512:
        return Pkcs12DigestAlgorithm::Sha512;
    default:
        throw Pkcs12UnsupportedScheme("The PBKDF2 pseudo-random function is not supported.");
    }
}

// RC2-CBC-Parameter ::= SEQUENCE { rc2ParameterVersion INTEGER OPTIONAL, iv OCTET STRING }; the version
// encodes the effective key bits (160: 40, 120: 64, 58: 128, 256 and above: itself; absent: 32).
void ReadRc2Parameters(DerReader& algorithm, Pkcs12EncryptionScheme& scheme, WipedBufferArena& arena) {
    DerReader parameters(algorithm.Read(DerTag::Sequence).Value);
    // This is the value for an absent version and must be set before the optional field is looked
    // at.
    scheme.Rc2EffectiveBits = 32;
    if (parameters.NextTagIs(DerTag::Integer)) {
        const std::uint64_t version = DerUnsigned(parameters.Read());
        if (version == 160) {
            scheme.Rc2EffectiveBits = 40;
        } else if (version == 120) {
            scheme.Rc2EffectiveBits = 64;
        } else if (version == 58) {
            scheme.Rc2EffectiveBits = 128;
        } else if (version >= 256 && version <= 1024) {
            scheme.Rc2EffectiveBits = static_cast<std::size_t>(version);
        } else {
            throw Pkcs12UnsupportedScheme("The RC2 parameter version is not supported.");
        }
    }
    scheme.Iv = parameters.ReadOctetString(arena);
    parameters.ExpectEnd();
}

// The encryption scheme of PBES2: its cipher, the key size it needs and its IV.
void ReadPbes2Cipher(const DerElement& element, Pkcs12EncryptionScheme& scheme, WipedBufferArena& arena) {
    DerReader algorithm(element.Value);
    const auto oid = algorithm.Read(DerTag::ObjectIdentifier).Value;
    std::uint8_t arc = 0;
    // The last arc is compared only after IsUnder has matched the prefix, because the same arc
    // number means something else under another prefix. That is why each branch calls IsUnder
    // again.
    if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::AesPrefix, arc) &&
        (arc == Pkcs12Oids::Aes128Cbc || arc == Pkcs12Oids::Aes192Cbc || arc == Pkcs12Oids::Aes256Cbc)) {
        scheme.Cipher = Pkcs12BlockCipher::Aes;
        // The identifier alone fixes the AES key size: 16, 24 or 32 bytes.
        scheme.KeySize = arc == Pkcs12Oids::Aes128Cbc ? 16 : arc == Pkcs12Oids::Aes192Cbc ? 24 : 32;
        scheme.Iv = algorithm.ReadOctetString(arena);
    } else if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::EncryptionAlgorithmPrefix, arc) &&
               arc == Pkcs12Oids::TripleDesCbc) {
        scheme.Cipher = Pkcs12BlockCipher::TripleDes;
        scheme.KeySize = 24;
        scheme.Iv = algorithm.ReadOctetString(arena);
    } else if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::EncryptionAlgorithmPrefix, arc) && arc == Pkcs12Oids::Rc2Cbc) {
        // KeySize stays 0 for RC2, whose identifier does not fix a key length. ReadPbes2 fills it
        // in once this function has returned.
        scheme.Cipher = Pkcs12BlockCipher::Rc2;
        ReadRc2Parameters(algorithm, scheme, arena);
    } else {
        throw Pkcs12UnsupportedScheme("The PBES2 encryption scheme is not supported.");
    }
    algorithm.ExpectEnd();
    // One check after all branches covers every cipher: 16 bytes for AES, 8 for triple DES and
    // RC2. DecryptWithPassword passes the IV on as it is and does not measure it again.
    if (scheme.Iv.size() != Pkcs12CipherBlockSize(scheme.Cipher)) {
        throw DerFormatError("an IV that is not one block");
    }
}

// PBES2-params ::= SEQUENCE { keyDerivationFunc AlgorithmIdentifier, encryptionScheme AlgorithmIdentifier }
// PBKDF2-params ::= SEQUENCE { salt OCTET STRING, iterationCount INTEGER, keyLength INTEGER OPTIONAL,
//                              prf AlgorithmIdentifier DEFAULT hmacWithSHA1 }
Pkcs12EncryptionScheme ReadPbes2(DerReader& algorithm, WipedBufferArena& arena) {
    DerReader parameters(algorithm.Read(DerTag::Sequence).Value);
    algorithm.ExpectEnd();
    DerReader derivation(parameters.Read(DerTag::Sequence).Value);
    std::uint8_t arc = 0;
    if (!Pkcs12Oids::IsUnder(derivation.Read(DerTag::ObjectIdentifier).Value, Pkcs12Oids::Pkcs5Prefix, arc) ||
        arc != Pkcs12Oids::Pbkdf2) {
        throw Pkcs12UnsupportedScheme("PBES2 without PBKDF2 is not supported.");
    }
    DerReader pbkdf2(derivation.Read(DerTag::Sequence).Value);
    derivation.ExpectEnd();
    Pkcs12EncryptionScheme scheme;
    scheme.Derivation = Pkcs12KeyDerivationKind::Pbkdf2;
    // The salt is either an OCTET STRING or an AlgorithmIdentifier naming another source. The
    // SEQUENCE tag gives the second form away before the salt is read, so it is reported as
    // unsupported.
    if (pbkdf2.NextTagIs(DerTag::Sequence)) {
        throw Pkcs12UnsupportedScheme("A PBKDF2 salt from another source is not supported.");
    }
    scheme.Salt = pbkdf2.ReadOctetString(arena);
    scheme.Iterations = ReadIterations(pbkdf2);
    // Zero stands for an absent keyLength in the checks below, which have to wait until the cipher
    // is known.
    std::uint64_t keyLength = 0;
    if (pbkdf2.NextTagIs(DerTag::Integer)) {
        keyLength = DerUnsigned(pbkdf2.Read());
    }
    scheme.Digest = ReadPseudoRandomFunction(pbkdf2);
    pbkdf2.ExpectEnd();
    ReadPbes2Cipher(parameters.Read(DerTag::Sequence), scheme, arena);
    parameters.ExpectEnd();
    // RC2 takes its key size from keyLength, or 16 bytes without one, and the bound is checked
    // before the narrowing cast. For the other ciphers keyLength can only confirm the size: with
    // AES-256, 32 is accepted and 16 is an error.
    if (scheme.Cipher == Pkcs12BlockCipher::Rc2) {
        if (keyLength > 128) {
            throw DerFormatError("an RC2 key longer than 128 bytes");
        }
        scheme.KeySize = keyLength == 0 ? 16 : static_cast<std::size_t>(keyLength);
    } else if (keyLength != 0 && keyLength != scheme.KeySize) {
        throw DerFormatError("a key length that does not fit the cipher");
    }
    return scheme;
}

} // namespace

Pkcs12EncryptionScheme ReadEncryptionScheme(const DerElement& algorithmIdentifier, WipedBufferArena& arena) {
    DerReader algorithm(algorithmIdentifier.Value);
    const auto oid = algorithm.Read(DerTag::ObjectIdentifier).Value;
    std::uint8_t arc = 0;
    // The PKCS#12 prefix hands every arc to ReadPkcs12Pbe, which does its own refusing. Under the
    // PKCS#5 prefix, arcs that are neither PBES2 nor in the PBES1 list fall through to the general
    // refusal at the end.
    if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::Pkcs12PbePrefix, arc)) {
        return ReadPkcs12Pbe(arc, algorithm, arena);
    }
    if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::Pkcs5Prefix, arc)) {
        if (arc == Pkcs12Oids::Pbes2) {
            return ReadPbes2(algorithm, arena);
        }
        // pbeWithMD2AndDES-CBC (1) to pbeWithSHA1AndRC2-CBC (11): single DES or RC2 with a 64-bit key.
        if (arc == 1 || arc == 3 || arc == 4 || arc == 6 || arc == 10 || arc == 11) {
            throw Pkcs12UnsupportedScheme("PBES1 encryption is not supported.");
        }
    }
    throw Pkcs12UnsupportedScheme("The encryption algorithm is not supported.");
}

} // namespace Korvane::Pallox::Core::Certificates
