#include "core/certificates/Pkcs12Contents.h"

#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Oids.h"

namespace Korvane::Pallox::Core::Certificates {
namespace {

// pbeWithMD2AndDES-CBC (1) to pbeWithSHA1AndRC2-CBC (11), and PBKDF2 (12).
bool IsPbes1OrPbkdf2(std::uint8_t arc) noexcept {
    return arc == 1 || arc == 3 || arc == 4 || arc == 6 || arc == 10 || arc == 11 || arc == Pkcs12Oids::Pbkdf2;
}

// Nested safe-contents bags deeper than this are refused rather than followed.
constexpr int MaxBagNesting = 8;

class ContentWalker {
public:
    explicit ContentWalker(Pkcs12ContentSummary& summary) noexcept : summary_(summary) {}

    // AuthenticatedSafe ::= SEQUENCE OF ContentInfo
    void WalkAuthenticatedSafe(std::span<const std::uint8_t> bytes) {
        DerReader outer(bytes);
        DerReader contentInfos(outer.Read(DerTag::Sequence).Value);
        outer.ExpectEnd();
        while (!contentInfos.AtEnd()) {
            WalkContentInfo(contentInfos.Read(DerTag::Sequence));
        }
    }

private:
    void WalkContentInfo(const DerElement& element) {
        DerReader contentInfo(element.Value);
        const auto type = contentInfo.Read(DerTag::ObjectIdentifier).Value;
        DerReader content(contentInfo.Read(DerTag::ContextConstructed0).Value);
        contentInfo.ExpectEnd();
        if (Pkcs12Oids::Is(type, Pkcs12Oids::Data)) {
            WalkSafeContents(content.Read(DerTag::OctetString).Value, 0);
        } else if (Pkcs12Oids::Is(type, Pkcs12Oids::EncryptedData)) {
            // EncryptedData ::= SEQUENCE { version, EncryptedContentInfo { type, algorithm, [0] content } }
            DerReader encryptedData(content.Read(DerTag::Sequence).Value);
            encryptedData.Read(DerTag::Integer);
            DerReader encryptedContentInfo(encryptedData.Read(DerTag::Sequence).Value);
            encryptedContentInfo.Read(DerTag::ObjectIdentifier);
            RecordAlgorithm(encryptedContentInfo.Read(DerTag::Sequence));
        }
        content.ExpectEnd();
    }

    // SafeContents ::= SEQUENCE OF SafeBag; SafeBag ::= SEQUENCE { bagId, [0] bagValue, attributes SET OPTIONAL }
    void WalkSafeContents(std::span<const std::uint8_t> bytes, int depth) {
        if (depth > MaxBagNesting) {
            throw DerFormatError("safe contents nested too deeply");
        }
        DerReader outer(bytes);
        DerReader bags(outer.Read(DerTag::Sequence).Value);
        outer.ExpectEnd();
        while (!bags.AtEnd()) {
            DerReader bag(bags.Read(DerTag::Sequence).Value);
            const auto bagId = bag.Read(DerTag::ObjectIdentifier).Value;
            const auto valueBytes = bag.Read(DerTag::ContextConstructed0).Value;
            DerReader value(valueBytes);
            std::uint8_t kind = 0;
            if (!Pkcs12Oids::IsUnder(bagId, Pkcs12Oids::BagPrefix, kind)) {
                continue;
            }
            if (kind == Pkcs12Oids::KeyBag) {
                ++summary_.PrivateKeys;
            } else if (kind == Pkcs12Oids::ShroudedKeyBag) {
                ++summary_.PrivateKeys;
                // EncryptedPrivateKeyInfo ::= SEQUENCE { encryptionAlgorithm, encryptedData }
                DerReader keyInfo(value.Read(DerTag::Sequence).Value);
                RecordAlgorithm(keyInfo.Read(DerTag::Sequence));
            } else if (kind == Pkcs12Oids::CertBag) {
                ++summary_.Certificates;
            } else if (kind == Pkcs12Oids::SafeContentsBag) {
                WalkSafeContents(valueBytes, depth + 1);
            }
        }
    }

    // The iteration count of a password-based scheme: PKCS#12's own and PBES1 carry { salt, iterations },
    // PBES2 carries PBKDF2's { salt, iterationCount, ... } inside its key-derivation function.
    void RecordAlgorithm(const DerElement& algorithmIdentifier) {
        DerReader algorithm(algorithmIdentifier.Value);
        const auto oid = algorithm.Read(DerTag::ObjectIdentifier).Value;
        std::uint8_t arc = 0;
        if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::Pkcs12PbePrefix, arc)) {
            RecordSaltAndIterations(algorithm.Read(DerTag::Sequence));
        } else if (Pkcs12Oids::IsUnder(oid, Pkcs12Oids::Pkcs5Prefix, arc)) {
            if (arc == Pkcs12Oids::Pbes2) {
                DerReader parameters(algorithm.Read(DerTag::Sequence).Value);
                RecordAlgorithm(parameters.Read(DerTag::Sequence));
            } else if (IsPbes1OrPbkdf2(arc)) {
                RecordSaltAndIterations(algorithm.Read(DerTag::Sequence));
            }
        }
    }

    void RecordSaltAndIterations(const DerElement& parameters) {
        DerReader fields(parameters.Value);
        fields.Read();
        summary_.KeyDerivationIterations.push_back(DerUnsigned(fields.Read(DerTag::Integer)));
    }

    Pkcs12ContentSummary& summary_;
};

} // namespace

Pkcs12ContentSummary SummarizePkcs12Contents(const Pkcs12Structure& pfx) {
    Pkcs12ContentSummary summary;
    if (pfx.Mode != Pkcs12IntegrityMode::PublicKey) {
        ContentWalker(summary).WalkAuthenticatedSafe(pfx.AuthenticatedSafe);
    }
    return summary;
}

} // namespace Korvane::Pallox::Core::Certificates
