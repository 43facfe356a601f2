// Measures HashSigning::SignSha256 against the bare platform sign-then-verify with the same RSA-2048 key,
// through each signing path. Prints signatures per second and the ratio of the two times.

#include "core/signing/HashSigning.h"
#include "core/signing/RsaPrivateKey.h"
#include "core/signing/SigningTestKeys.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace Korvane::Pallox::Core::Signing;
using Clock = std::chrono::steady_clock;

// The SHA-256 hash of "abc". Both sides of the comparison sign this same value, so no hashing time
// enters the figures.
constexpr Sha256Hash Hash = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                             0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                             0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};

// Runs the operation one time more than it counts. With 200 iterations that take 0.5 seconds the
// result is 400 per second.
double PerSecond(int iterations, const std::function<void()>& operation) {
    // The untimed first run takes one-time costs, such as loading a provider, out of the
    // measurement.
    operation();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        operation();
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return iterations / elapsed.count();
}

// Ends the process at the first failed step, so no figure is printed for work that did not
// succeed.
void Require(bool succeeded, const char* what) {
    if (!succeeded) {
        std::fprintf(stderr, "korvane-pallox: benchmark step failed: %s (%lu)\n", what, GetLastError());
        std::exit(1);
    }
}

// The arguments are rates, so bare / product is the time of the product path divided by the bare
// time. With 400 and 500 signatures per second the ratio is 1.250: SignSha256 takes a quarter
// longer.
void Report(const char* path, double product, double bare) {
    std::printf("%-10s %14.1f %18.1f %8.3f\n", path, product, bare, bare / product);
}

void BareCngSignAndVerify(NCRYPT_KEY_HANDLE key) {
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    // An RSA signature is as long as the modulus, and 2048 bits are 256 bytes.
    BYTE signature[256];
    DWORD size = 0;
    auto* hash = const_cast<PBYTE>(Hash.data());
    Require(NCryptSignHash(key, &padding, hash, 32, signature, sizeof signature, &size, BCRYPT_PAD_PKCS1) == 0,
            "NCryptSignHash");
    Require(NCryptVerifySignature(key, &padding, hash, 32, signature, size, BCRYPT_PAD_PKCS1) == 0,
            "NCryptVerifySignature");
}

void BareCryptoApiSignAndVerify(HCRYPTPROV provider, DWORD keySpec, HCRYPTKEY publicKey) {
    CryptHash signHash;
    Require(CryptCreateHash(provider, CALG_SHA_256, 0, 0, signHash.Receive()) != FALSE, "CryptCreateHash");
    // HP_HASHVAL puts the finished hash into the hash object; CryptHashData must not be called, as
    // it would hash these bytes again.
    Require(CryptSetHashParam(signHash.Get(), HP_HASHVAL, Hash.data(), 0) != FALSE, "CryptSetHashParam");
    BYTE signature[256];
    DWORD size = sizeof signature;
    Require(CryptSignHashW(signHash.Get(), keySpec, nullptr, 0, signature, &size) != FALSE, "CryptSignHash");
    CryptHash verifyHash;
    Require(CryptCreateHash(provider, CALG_SHA_256, 0, 0, verifyHash.Receive()) != FALSE, "CryptCreateHash");
    Require(CryptSetHashParam(verifyHash.Get(), HP_HASHVAL, Hash.data(), 0) != FALSE, "CryptSetHashParam");
    Require(CryptVerifySignatureW(verifyHash.Get(), signature, size, publicKey, nullptr, 0) != FALSE,
            "CryptVerifySignature");
}

} // namespace

int main(int argc, char** argv) {
    // The first argument sets the number of iterations for all four measurements.
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 200;
    std::printf("RSA-2048, PKCS#1 v1.5 over SHA-256, %d signatures per figure\n", iterations);
    std::printf("%-10s %14s %18s %8s\n", "path", "SignSha256/s", "bare sign+verify/s", "ratio");

    const RsaPrivateKey cng(Testing::ImportEphemeralCngKey());
    const double cngProduct = PerSecond(iterations, [&] { static_cast<void>(HashSigning::SignSha256(cng, Hash)); });
    // The bare calls use the handle that cng owns, so both figures come from the same key and cng
    // must outlive the measurement.
    const double cngBare = PerSecond(iterations, [&] { BareCngSignAndVerify(cng.CngHandle()); });
    Report("CNG", cngProduct, cngBare);

    // The process id keeps runs at the same time from using the same container name.
    const std::wstring name = L"korvane-pallox-benchmark-" + std::to_wstring(GetCurrentProcessId());
    // This provider type supports SHA-256, which the CALG_SHA_256 hash objects above need.
    const Testing::TestContainer container(name, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_KEYEXCHANGE);
    const Korvane::Pallox::Core::Certificates::Certificate certificate =
        Testing::MakeCertificate(container, container.PublicKeyInfo());
    container.AssociateWith(certificate);
    // The key is found through the certificate, so the container has to be associated with it
    // first.
    const std::optional<RsaPrivateKey> capi = RsaPrivateKey::FromCertificate(certificate);
    Require(capi.has_value(), "open the certificate's key");
    CryptKey publicKey;
    // The public key handle is fetched once, outside the timed operation, so its cost is not
    // counted in the bare figure.
    Require(CryptGetUserKey(container.Provider(), AT_KEYEXCHANGE, publicKey.Receive()) != FALSE, "CryptGetUserKey");
    const double capiProduct = PerSecond(iterations, [&] { static_cast<void>(HashSigning::SignSha256(*capi, Hash)); });
    const double capiBare = PerSecond(
        iterations, [&] { BareCryptoApiSignAndVerify(container.Provider(), AT_KEYEXCHANGE, publicKey.Get()); });
    Report("CryptoAPI", capiProduct, capiBare);
    return 0;
}
