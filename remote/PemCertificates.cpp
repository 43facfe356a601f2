#include "remote/PemCertificates.h"

#include "core/certificates/CryptographicException.h"
#include "core/signing/Base64Decoder.h"

#include <cstdint>

namespace Korvane::Pallox::Remote {

namespace {

constexpr std::string_view BeginLine = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view EndLine = "-----END CERTIFICATE-----";
// CRYPT_E_BAD_ENCODE: what the platform reports for bytes that are not the encoding it expects.
constexpr std::int32_t BadEncoding = static_cast<std::int32_t>(0x80092002U);

CertificateBytes DecodeBlock(std::string_view base64) {
    Core::Base::Text text;
    text.reserve(base64.size());
    for (const char c : base64) {
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    CertificateBytes der(base64.size() / 4 * 3 + 3);
    const auto written = Core::Signing::DecodeBase64(text, der);
    if (!written || *written == 0) {
        throw Core::Certificates::CryptographicException(BadEncoding, "um bloco CERTIFICATE do PEM não é base64");
    }
    der.resize(*written);
    return der;
}

} // namespace

std::vector<CertificateBytes> ReadPemCertificates(std::string_view pem) {
    std::vector<CertificateBytes> certificates;
    for (auto begin = pem.find(BeginLine); begin != std::string_view::npos; begin = pem.find(BeginLine)) {
        pem.remove_prefix(begin + BeginLine.size());
        // Searched only behind the begin line, so a stray end line before it is not taken for this
        // block's.
        const auto end = pem.find(EndLine);
        if (end == std::string_view::npos) {
            throw Core::Certificates::CryptographicException(BadEncoding, "um bloco CERTIFICATE do PEM não termina");
        }
        certificates.push_back(DecodeBlock(pem.substr(0, end)));
        pem.remove_prefix(end + EndLine.size());
    }
    return certificates;
}

} // namespace Korvane::Pallox::Remote
