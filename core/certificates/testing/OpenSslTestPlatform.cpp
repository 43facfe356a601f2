/*
 * Supplies the tests with certificates, keys, a store and an unreadable file, using OpenSSL and
 * memory where a real platform has its own store. Certificates are built from DER bytes by
 * OpenSslCertificate::FromDer, with a shared KeySlot when a key belongs to them. SeedStore runs a
 * PFX through OpenSslPkcs12Platform and gives the first certificate with a key to a MemoryStore.
 * Holders of one slot see the same state, which is how the end of an OpenSslKeyPair reaches the
 * certificates it made.
 */
#include "core/certificates/testing/OpenSslTestPlatform.h"

#include "core/certificates/testing/OpenSslCertificate.h"
#include "core/certificates/testing/OpenSslPkcs12Platform.h"
#include "core/certificates/testing/OpenSslRsaKey.h"
#include "tests/support/FixtureFiles.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

// BIO_free returns an int; this wrapper drops it, so that the function given to OpenSslFree
// returns nothing, as EVP_PKEY_CTX_free does.
void FreeBio(BIO* bio) {
    BIO_free(bio);
}

using BioPtr = std::unique_ptr<BIO, OpenSslFree<BIO, &FreeBio>>;

KeyPtr FixtureKey(const std::string& name) {
    const std::vector<std::uint8_t> pem = Tests::ReadFixture(name + ".key");
    // The BIO reads pem in place without copying it, so pem must be declared first and outlive it.
    const BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    if (key == nullptr) {
        throw std::runtime_error("unreadable fixture key " + name);
    }
    return ShareKey(key);
}

class OpenSslKeyPair final : public SigningKeyPair {
public:
    // Makes a self-signed certificate: the subject is also the issuer, and the key signs its own
    // public half. Version 2 is the encoded value for X.509 v3, and the validity runs from now for
    // 365 * 24 * 3600 = 31,536,000 seconds. Signing must stay the last change, because the
    // signature covers the fields set before it.
    OpenSslKeyPair() {
        slot_->Key = ShareKey(EVP_RSA_gen(2048));
        if (!slot_->Key) {
            ThrowOpenSslFailure("EVP_RSA_gen");
        }
        X509Ptr certificate(X509_new());
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>("Teste de assinatura"), -1, -1, 0);
        X509_set_issuer_name(certificate.get(), name);
        X509_set_version(certificate.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 0x010203);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 365L * 24 * 3600);
        X509_set_pubkey(certificate.get(), slot_->Key.get());
        if (X509_sign(certificate.get(), slot_->Key.get(), EVP_sha256()) <= 0) {
            ThrowOpenSslFailure("X509_sign");
        }
        // Given a null pointer, i2d_X509 allocates the buffer itself, so it has to be released
        // with OPENSSL_free once copied.
        unsigned char* der = nullptr;
        const int length = i2d_X509(certificate.get(), &der);
        der_.assign(der, der + length);
        OPENSSL_free(der);
    }
    OpenSslKeyPair(const OpenSslKeyPair&) = delete;
    OpenSslKeyPair& operator=(const OpenSslKeyPair&) = delete;
    OpenSslKeyPair(OpenSslKeyPair&&) = delete;
    OpenSslKeyPair& operator=(OpenSslKeyPair&&) = delete;
    // Certificates made with the key hold this same slot and may outlive the pair, so one flag
    // reaches all of them.
    ~OpenSslKeyPair() override { slot_->Gone = true; }

    [[nodiscard]] std::unique_ptr<ICertificate> Certificate(bool withKey) const override {
        return OpenSslCertificate::FromDer(der_, withKey ? slot_ : nullptr);
    }

private:
    std::shared_ptr<KeySlot> slot_ = std::make_shared<KeySlot>();
    std::vector<std::uint8_t> der_;
};

// The store as a list in memory: every listing hands out a new object of what it holds.
class MemorySource final : public ICertificateSource {
public:
    MemorySource(std::vector<std::uint8_t> der, std::shared_ptr<const KeySlot> key)
        : der_(std::move(der)), key_(std::move(key)) {}

    [[nodiscard]] std::vector<std::unique_ptr<ICertificate>> GetCertificates() override {
        std::vector<std::unique_ptr<ICertificate>> listed;
        listed.push_back(OpenSslCertificate::FromDer(der_, key_));
        return listed;
    }

private:
    std::vector<std::uint8_t> der_;
    std::shared_ptr<const KeySlot> key_;
};

class MemoryStore final : public SeededStore {
public:
    // der is copied into der_ before it is moved into the source. That order follows the member
    // declarations: with source_ declared first, der_ would copy a vector already moved from.
    MemoryStore(std::vector<std::uint8_t> der, std::shared_ptr<const KeySlot> key)
        : der_(der), source_(std::make_shared<MemorySource>(std::move(der), std::move(key))) {}

    [[nodiscard]] const std::vector<std::uint8_t>& Der() const override { return der_; }
    [[nodiscard]] std::shared_ptr<ICertificateSource> Source() const override { return source_; }

private:
    std::vector<std::uint8_t> der_;
    std::shared_ptr<MemorySource> source_;
};

// A link that leads back to itself: the file system cannot even tell what it is.
class LoopingLink final : public UnreadableFile {
public:
    explicit LoopingLink(std::filesystem::path path) : path_(std::move(path)) {
        // With an absolute path the link's target is the link itself, so resolving it fails with
        // an error other than "not found". That is the case ReadCertificateFile reports as
        // unreadable rather than missing.
        std::filesystem::create_symlink(path_, path_);
    }
    LoopingLink(const LoopingLink&) = delete;
    LoopingLink& operator=(const LoopingLink&) = delete;
    LoopingLink(LoopingLink&&) = delete;
    LoopingLink& operator=(LoopingLink&&) = delete;
    ~LoopingLink() override {
        std::error_code ignored;
        // Removes the link itself without following it; the error_code overload keeps a failure
        // from throwing out of the destructor.
        std::filesystem::remove(path_, ignored);
    }

    [[nodiscard]] std::filesystem::path Path() const override { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::unique_ptr<ICertificate> OpenSslTestPlatform::CertificateFromDer(std::span<const std::uint8_t> der) const {
    return OpenSslCertificate::FromDer(der);
}

std::unique_ptr<ICertificate> OpenSslTestPlatform::FixtureCertificate(const std::string& name) const {
    auto certificate = OpenSslCertificate::FromDer(Tests::ReadFixture(name + ".der"));
    if (!certificate) {
        throw std::runtime_error("unreadable fixture " + name);
    }
    return certificate;
}

std::unique_ptr<ICertificate> OpenSslTestPlatform::FixtureCertificateWithKey(const std::string& name) const {
    auto slot = std::make_shared<KeySlot>();
    // For the name "a" this reads a.key and a.der. The two are not compared, so the key need not
    // match the certificate.
    slot->Key = FixtureKey(name);
    auto certificate = OpenSslCertificate::FromDer(Tests::ReadFixture(name + ".der"), std::move(slot));
    if (!certificate) {
        throw std::runtime_error("unreadable fixture " + name);
    }
    return certificate;
}

bool OpenSslTestPlatform::SignatureVerifies(std::span<const std::uint8_t> certificateDer,
                                            std::span<const std::uint8_t, 32> sha256Hash,
                                            std::span<const std::uint8_t> signature) const {
    const unsigned char* read = certificateDer.data();
    const X509Ptr certificate(d2i_X509(nullptr, &read, static_cast<long>(certificateDer.size())));
    if (!certificate) {
        throw std::runtime_error("unreadable certificate");
    }
    using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, OpenSslFree<EVP_PKEY_CTX, &EVP_PKEY_CTX_free>>;
    const ContextPtr context(EVP_PKEY_CTX_new(X509_get0_pubkey(certificate.get()), nullptr));
    // The context must be initialised for verifying before its padding and digest can be set. A
    // key that is not RSA is refused at the padding step.
    if (!context || EVP_PKEY_verify_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha256()) <= 0) {
        throw std::runtime_error("no RSA public key to verify with");
    }
    // The input is the finished hash, which is not hashed again. Only 1 means a match; a malformed
    // signature may give a negative result and counts as false, not as an exception.
    const bool verifies =
        EVP_PKEY_verify(context.get(), signature.data(), signature.size(), sha256Hash.data(), sha256Hash.size()) == 1;
    ERR_clear_error();
    return verifies;
}

std::shared_ptr<const IPkcs12Platform> OpenSslTestPlatform::PlatformPkcs12() const {
    // Built on the first call and shared by all callers until the program ends.
    static const auto platform = std::make_shared<const OpenSslPkcs12Platform>();
    return platform;
}

std::unique_ptr<SigningKeyPair> OpenSslTestPlatform::NewSigningKeyPair(const std::string& /*purpose*/) const {
    return std::make_unique<OpenSslKeyPair>();
}

std::unique_ptr<SeededStore> OpenSslTestPlatform::SeedStore(std::span<const std::uint8_t> pfx,
                                                            std::u16string_view password) const {
    const Base::SecretText secret(std::span<const char16_t>(password.data(), password.size()));
    // The password is passed by address even when empty, so it is always an empty text and never
    // an absent password. If a file holds a certificate without a key and then two with keys, the
    // second certificate is the one seeded.
    for (const auto& certificate : OpenSslPkcs12Platform().ImportPfx(pfx, &secret)) {
        const auto& read = dynamic_cast<const OpenSslCertificate&>(*certificate);
        if (read.HasAssociatedPrivateKey()) {
            const auto der = read.RawData();
            return std::make_unique<MemoryStore>(std::vector<std::uint8_t>(der.begin(), der.end()), read.Key());
        }
    }
    throw std::runtime_error("the PFX has no key-bearing certificate");
}

std::unique_ptr<UnreadableFile> OpenSslTestPlatform::MakeUnreadableFile(const std::filesystem::path& folder) const {
    // The name is fixed, so a folder can hold only one such file at a time; a second would fail
    // while the first exists.
    return std::make_unique<LoopingLink>(folder / "looping.p12");
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
