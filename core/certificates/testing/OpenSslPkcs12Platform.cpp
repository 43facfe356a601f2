/*
 * Reads a PKCS#12 file with OpenSSL and turns it into certificates joined to their private keys.
 * ReadFile parses the DER, unpacks the safes and passes the bags of each to ReadBags, which
 * appends what it finds to one FileContents. ImportPfx then pairs certificates and keys by
 * comparing them, since a key may stand before or after its certificate or in another safe.
 * OpenSslMacVerifies works apart from this path: it parses the file itself and reports only on the
 * password MAC.
 */
#include "core/certificates/testing/OpenSslPkcs12Platform.h"

#include "core/certificates/testing/OpenSslCertificate.h"
#include "core/certificates/testing/OpenSslRsaKey.h"

#include <openssl/err.h>
#include <string>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

using BagsPtr = std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), decltype([](STACK_OF(PKCS12_SAFEBAG) * bags) {
                                    // Frees the bags together with the stack, so what ReadBags
                                    // keeps from a bag must hold a reference of its own.
                                    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
                                })>;
using SafesPtr =
    std::unique_ptr<STACK_OF(PKCS7), decltype([](STACK_OF(PKCS7) * safes) { sk_PKCS7_pop_free(safes, PKCS7_free); })>;

// What one walk over the file found, in file order.
struct FileContents {
    std::vector<X509Ptr> Certificates;
    std::vector<KeyPtr> Keys;
};

void ReadBags(const STACK_OF(PKCS12_SAFEBAG) * bags, const char* password, int passwordLength, FileContents& contents) {
    for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
        const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
        switch (PKCS12_SAFEBAG_get_nid(bag)) {
        case NID_certBag:
            // The get1 call gives a reference of our own, which the X509Ptr releases. It returns
            // null for a certificate that is not X.509, and such a bag adds nothing.
            if (X509* certificate = PKCS12_SAFEBAG_get1_cert(bag); certificate != nullptr) {
                contents.Certificates.emplace_back(certificate);
            }
            break;
        case NID_keyBag:
            // The get0 call only lends the key info, which stays with the bag; the decrypted info
            // in the next case is ours to free.
            if (EVP_PKEY* key = EVP_PKCS82PKEY(PKCS12_SAFEBAG_get0_p8inf(bag)); key != nullptr) {
                contents.Keys.push_back(ShareKey(key));
            }
            break;
        case NID_pkcs8ShroudedKeyBag: {
            PKCS8_PRIV_KEY_INFO* info = PKCS12_decrypt_skey(bag, password, passwordLength);
            if (info == nullptr) {
                ThrowOpenSslFailure("PKCS12_decrypt_skey");
            }
            EVP_PKEY* key = EVP_PKCS82PKEY(info);
            PKCS8_PRIV_KEY_INFO_free(info);
            if (key != nullptr) {
                contents.Keys.push_back(ShareKey(key));
            }
            break;
        }
        default:
            break;
        }
    }
}

// The absent password is no characters at all, the empty one a text of length zero: OpenSSL keeps them
// apart by a null pointer.
struct OpenSslPassword {
    // Pass points into Text, so Text must be declared first and the object must stay in place
    // while Pass is used.
    explicit OpenSslPassword(const Base::SecretText* password)
        : Text(password == nullptr ? std::string() : Base::Utf8FromUtf16({password->Units().data(), password->Size()})),
          Pass(password == nullptr ? nullptr : Text.c_str()), Length(static_cast<int>(Text.size())) {}

    std::string Text;
    const char* Pass;
    int Length;
};

Pkcs12Ptr ParseFile(std::span<const std::uint8_t> data) {
    const unsigned char* next = data.data();
    return Pkcs12Ptr(d2i_PKCS12(nullptr, &next, static_cast<long>(data.size())));
}

FileContents ReadFile(std::span<const std::uint8_t> data, const Base::SecretText* password) {
    const OpenSslPassword openSslPassword(password);
    const char* pass = openSslPassword.Pass;
    const int passLength = openSslPassword.Length;
    const Pkcs12Ptr file = ParseFile(data);
    if (!file) {
        ThrowOpenSslFailure("d2i_PKCS12");
    }
    const SafesPtr safes(PKCS12_unpack_authsafes(file.get()));
    if (!safes) {
        ThrowOpenSslFailure("PKCS12_unpack_authsafes");
    }
    FileContents contents;
    for (int i = 0; i < sk_PKCS7_num(safes.get()); ++i) {
        PKCS7* safe = sk_PKCS7_value(safes.get(), i);
        const int type = OBJ_obj2nid(safe->type);
        // Only encrypted safes need the password. Any other content type gives null and is refused
        // just like a safe that cannot be unpacked.
        BagsPtr bags(type == NID_pkcs7_data        ? PKCS12_unpack_p7data(safe)
                     : type == NID_pkcs7_encrypted ? PKCS12_unpack_p7encdata(safe, pass, passLength)
                                                   : nullptr);
        if (!bags) {
            ThrowOpenSslFailure("PKCS12_unpack");
        }
        ReadBags(bags.get(), pass, passLength, contents);
    }
    return contents;
}

} // namespace

std::optional<bool> OpenSslMacVerifies(std::span<const std::uint8_t> data, const Base::SecretText* password) {
    const Pkcs12Ptr file = ParseFile(data);
    std::optional<bool> verdict;
    if (file && PKCS12_mac_present(file.get()) == 1) {
        const OpenSslPassword openSslPassword(password);
        verdict = PKCS12_verify_mac(file.get(), openSslPassword.Pass, openSslPassword.Length) == 1;
    }
    // A failed parse or a wrong password leaves entries in this thread's OpenSSL error queue,
    // where they could be mistaken for the cause of a later failure.
    ERR_clear_error();
    return verdict;
}

std::vector<std::unique_ptr<ICertificate>> OpenSslPkcs12Platform::ImportPfx(std::span<const std::uint8_t> data,
                                                                            const Base::SecretText* password) const {
    FileContents contents = ReadFile(data, password);
    std::vector<std::unique_ptr<ICertificate>> certificates;
    for (X509Ptr& certificate : contents.Certificates) {
        std::shared_ptr<KeySlot> slot;
        // The first matching key wins. With one key and two certificates, of which only the second
        // matches, the first keeps a null slot and the second gets a slot sharing that key. A
        // mismatch leaves an OpenSSL error behind, hence the clearing after the search.
        for (const KeyPtr& key : contents.Keys) {
            if (X509_check_private_key(certificate.get(), key.get()) == 1) {
                slot = std::make_shared<KeySlot>();
                slot->Key = key;
                break;
            }
        }
        ERR_clear_error();
        certificates.push_back(std::make_unique<OpenSslCertificate>(std::move(certificate), std::move(slot)));
    }
    return certificates;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
