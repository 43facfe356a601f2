// Measures HashSigning::SignSha256 against the bare platform sign-then-verify with the same RSA-2048 key,
// through each signing path, and the time to load a PKCS#12 file of one key pair. Prints signatures per
// second with the ratio of the two times, and milliseconds per load.

#include "core/certificates/Pkcs12LoadResult.h"
#include "core/signing/HashSigning.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"
#include "platform/windows/testing/BareSigning.h"
#include "platform/windows/testing/SigningTestKeys.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core::Signing;
using namespace Korvane::Pallox::Platform::Windows;
using namespace Korvane::Pallox::Platform::Win32;
using Clock = std::chrono::steady_clock;
using Testing::BareCngSignAndVerify;
using Testing::BareCryptoApiSignAndVerify;
constexpr auto Require = Testing::RequireStep;

constexpr Sha256Hash Hash = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                             0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                             0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};

// The first call is not timed, which keeps one-time costs such as loading a provider out of the
// figure. With 200 iterations in 0.4 seconds the result is 500.
double PerSecond(int iterations, const std::function<void()>& operation) {
    operation();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        operation();
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return iterations / elapsed.count();
}

// Both arguments are rates, so dividing the bare one by the product's gives the ratio of the
// times. At 1000 bare and 800 product signatures per second it prints 1.250: SignSha256 takes a
// quarter longer.
void Report(const char* path, double product, double bare) {
    std::printf("%-10s %14.1f %18.1f %8.3f\n", path, product, bare, bare / product);
}

void ReportPkcs12Load(int iterations) {
    using Korvane::Pallox::Core::Certificates::Pkcs12LoadResult;
    using Korvane::Pallox::Core::Certificates::Pkcs12LoadStatus;
    const std::vector<std::uint8_t> file = Korvane::Pallox::Tests::ReadFixture("password.p12");
    const Korvane::Pallox::Core::Base::SecretText password(
        std::u16string_view(Korvane::Pallox::Tests::FixturePassword));
    const WindowsPkcs12Platform platform;
    const double perSecond = PerSecond(iterations, [&] {
        Pkcs12LoadResult result = Pkcs12LoadResult::Load(file, &password, std::nullopt, platform);
        Require(result.Status() == Pkcs12LoadStatus::Ok, "load password.p12");
    });
    std::printf("PKCS#12 load of one key pair (password.p12, %zu bytes): %.2f ms\n", file.size(), 1000.0 / perSecond);
}

} // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 200;
    std::printf("RSA-2048, PKCS#1 v1.5 over SHA-256, %d signatures per figure\n", iterations);
    std::printf("%-10s %14s %18s %8s\n", "path", "SignSha256/s", "bare sign+verify/s", "ratio");

    const std::unique_ptr<CngRsaKey> cng = Testing::ImportEphemeralCngKey();
    const double cngProduct = PerSecond(iterations, [&] { static_cast<void>(HashSigning::SignSha256(*cng, Hash)); });
    const double cngBare = PerSecond(iterations, [&] { BareCngSignAndVerify(cng->Handle(), Hash); });
    Report("CNG", cngProduct, cngBare);

    const std::wstring name = L"korvane-pallox-benchmark-" + std::to_wstring(GetCurrentProcessId());
    const Testing::TestContainer container(name, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, AT_KEYEXCHANGE);
    const auto certificate = Testing::MakeCertificate(container, container.PublicKeyInfo());
    container.AssociateWith(*certificate);
    const auto capi = certificate->OpenRsaPrivateKey(Korvane::Pallox::Core::Certificates::NoPromptWindow);
    Require(capi != nullptr, "open the certificate's key");
    UniqueCryptKey publicKey;
    Require(CryptGetUserKey(container.Provider(), AT_KEYEXCHANGE, publicKey.put()) != FALSE, "CryptGetUserKey");
    const double capiProduct = PerSecond(iterations, [&] { static_cast<void>(HashSigning::SignSha256(*capi, Hash)); });
    const double capiBare = PerSecond(
        iterations, [&] { BareCryptoApiSignAndVerify(container.Provider(), AT_KEYEXCHANGE, publicKey.get(), Hash); });
    Report("CryptoAPI", capiProduct, capiBare);

    ReportPkcs12Load(std::max(1, iterations / 10));
    return 0;
}
