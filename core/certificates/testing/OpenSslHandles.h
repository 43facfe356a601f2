#pragma once

#include <memory>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

// Owners of the OpenSSL objects the stand-in for the platform's certificates uses.
namespace Korvane::Pallox::Core::Certificates::Testing {

template <typename T, void (*Free)(T*)> struct OpenSslFree {
    void operator()(T* object) const noexcept { Free(object); }
};

using X509Ptr = std::unique_ptr<X509, OpenSslFree<X509, &X509_free>>;
using KeyPtr = std::shared_ptr<EVP_PKEY>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, OpenSslFree<PKCS12, &PKCS12_free>>;

[[nodiscard]] inline KeyPtr ShareKey(EVP_PKEY* key) {
    return {key, &EVP_PKEY_free};
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
