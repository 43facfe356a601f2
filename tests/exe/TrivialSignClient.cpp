// The bare baseline of the sign benchmark (tests/exe/bench_sign.py): replays the requests one sign sent,
// with one WinHTTP session and connection in synchronous mode, the unknown root let through for the one
// certificate the server is known to present and checked in the sending-request callback, and signs the
// same hashes with the bare sign-and-verify loop of the signing benchmark. It prints "[N]" before each step
// and "OK" at the end, as the sign command does, so that the driver times both alike.
//
// Usage: trivial-sign-client SCRIPT, a text file of lines:
//   server HOST PORT        certificate HEX (the server's, DER)
//   p12 PATH                password TEXT
//   step N                  sign HEX (a SHA-256 hash)
//   request METHOD TARGET   header NAME: VALUE      send [HEX (the content)]
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/testing/BareSigning.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>
#include <wincrypt.h>
#include <winhttp.h>

namespace {

using Korvane::Pallox::Platform::Win32::UniqueCertContext;
using Korvane::Pallox::Platform::Win32::UniqueCertStore;
using Korvane::Pallox::Platform::Win32::UniqueCryptHash;
using Korvane::Pallox::Platform::Win32::UniqueCryptKey;
using Korvane::Pallox::Platform::Win32::UniqueCryptProvider;
using Korvane::Pallox::Platform::Windows::Testing::BareCngSignAndVerify;
using Korvane::Pallox::Platform::Windows::Testing::BareCryptoApiSignAndVerify;
using Korvane::Pallox::Platform::Windows::Testing::RequireStep;

// Takes the digits in pairs, so "0aff" gives the two bytes 0x0A and 0xFF. Comparing i + 1 with the
// size, not i with the size less one, keeps the unsigned arithmetic right for empty text, which
// gives an empty vector; a "send" line without content relies on that.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// UTF-8 never takes fewer bytes than the UTF-16 units it stands for, so a buffer of text.size()
// units is enough for a single call, and the result is then cut to the units written: a two-byte
// "é" shrinks from 2 to 1. Empty text makes the call return 0, which leaves an empty string.
std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

using UniqueInternetHandle = Korvane::Pallox::Platform::Win32::UniqueHandle<
    Korvane::Pallox::Platform::Win32::HandleTraits<HINTERNET, &WinHttpCloseHandle>>;

// Joins the null check and the taking of ownership, so that main never holds a raw WinHTTP handle
// and each failure carries the name of its call.
UniqueInternetHandle Required(HINTERNET handle, const char* what) {
    RequireStep(handle != nullptr, what);
    return UniqueInternetHandle(handle);
}

// The one certificate the server may present.
std::vector<std::uint8_t> ExpectedCertificate;

// Runs for each request because main sets it on the session, and handles opened from a session
// inherit its callback. The comparison here makes up for the root check that Send turns off.
void CALLBACK OnStatus(HINTERNET request, DWORD_PTR /*context*/, DWORD status, LPVOID /*information*/,
                       DWORD /*length*/) {
    // WINHTTP_CALLBACK_FLAG_SEND_REQUEST also reports the request-sent status, which comes too
    // late for this check and is passed over.
    if (status != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST) {
        return;
    }
    PCCERT_CONTEXT presented = nullptr;
    DWORD size = sizeof presented;
    RequireStep(WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &presented, &size) != FALSE,
                "the server's certificate");
    // The query hands out a certificate context that the caller must free, so it gets an owner
    // before the comparison.
    const UniqueCertContext server(presented);
    // Length and every byte of the DER encoding must agree. While no "certificate" line has been
    // read the expected bytes are empty and nothing matches, so that line has to come before the
    // first "send".
    RequireStep(std::vector<std::uint8_t>(server.get()->pbCertEncoded,
                                          server.get()->pbCertEncoded + server.get()->cbCertEncoded) ==
                    ExpectedCertificate,
                "the server presents the expected certificate");
}

// The key of the PKCS#12 file, opened as the platform offers it, and the loop that signs with it.
class BareSigner {
public:
    BareSigner(const std::string& path, const std::string& password) {
        std::ifstream file(path, std::ios::binary);
        std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        CRYPT_DATA_BLOB blob{static_cast<DWORD>(bytes.size()), bytes.data()};
        // PKCS12_NO_PERSIST_KEY keeps the imported keys out of the user's key containers on disk.
        // The temporary wide password lives until the end of this full expression, long enough for
        // the call.
        store_.reset(PFXImportCertStore(&blob, Wide(password).c_str(), PKCS12_NO_PERSIST_KEY));
        RequireStep(static_cast<bool>(store_), "PFXImportCertStore");
        // The enumeration frees the context it is given as the previous one, so certificates whose
        // key does not open need no release of their own.
        for (PCCERT_CONTEXT context = CertEnumCertificatesInStore(store_.get(), nullptr); context != nullptr;
             context = CertEnumCertificatesInStore(store_.get(), context)) {
            BOOL callerFrees = FALSE;
            // CNG is tried before CryptoAPI, and keySpec_ tells afterwards which kind of handle
            // key_ holds. The silent flag makes a key that would need a prompt fail here instead
            // of stopping the run for a dialog.
            if (CryptAcquireCertificatePrivateKey(context,
                                                  CRYPT_ACQUIRE_PREFER_NCRYPT_KEY_FLAG | CRYPT_ACQUIRE_CACHE_FLAG |
                                                      CRYPT_ACQUIRE_SILENT_FLAG,
                                                  nullptr, &key_, &keySpec_, &callerFrees) != FALSE) {
                certificate_.reset(CertDuplicateCertificateContext(context));
                break;
            }
        }
        // Reached with no certificate both when the store is empty and when no key could be
        // opened.
        RequireStep(static_cast<bool>(certificate_), "CryptAcquireCertificatePrivateKey");
        // Only a CryptoAPI key needs this preparation. The provider must be settled first:
        // OpenSha256Provider may replace key_, and the public key has to come from the same
        // provider that makes the hash it verifies.
        if (keySpec_ != CERT_NCRYPT_KEY_SPEC) {
            OpenSha256Provider();
            RequireStep(CryptGetUserKey(key_, keySpec_, publicKey_.put()) != FALSE, "CryptGetUserKey");
        }
    }

    void SignAndVerify(const std::vector<std::uint8_t>& hash) const {
        // The fixed-size span below may only be built over 32 existing bytes, so the length is
        // checked first; a "sign" line of 64 hex digits gives exactly that.
        RequireStep(hash.size() == 32, "a SHA-256 hash");
        const std::span<const std::uint8_t, 32> value(hash.data(), 32);
        if (keySpec_ == CERT_NCRYPT_KEY_SPEC) {
            BareCngSignAndVerify(key_, value);
        } else {
            BareCryptoApiSignAndVerify(key_, keySpec_, publicKey_.get(), value);
        }
    }

private:
    // A CryptoAPI key whose provider cannot hash SHA-256 signs through the same container opened in the
    // provider that can.
    void OpenSha256Provider() {
        // Creating a hash is the test itself: if it works, key_ stays as it is and reopened_ stays
        // empty. The probe is released on return.
        UniqueCryptHash probe;
        if (CryptCreateHash(key_, CALG_SHA_256, 0, 0, probe.put()) != FALSE) {
            return;
        }
        // The first call, without a buffer, only asks for the size, terminating null included; the
        // second fills the string, and c_str() then reads up to that null.
        DWORD size = 0;
        RequireStep(CryptGetProvParam(key_, PP_CONTAINER, nullptr, &size, 0) != FALSE, "CryptGetProvParam");
        std::string container(size, '\0');
        RequireStep(CryptGetProvParam(key_, PP_CONTAINER, reinterpret_cast<BYTE*>(container.data()), &size, 0) != FALSE,
                    "CryptGetProvParam");
        RequireStep(CryptAcquireContextA(reopened_.put(), container.c_str(), MS_ENH_RSA_AES_PROV_A, PROV_RSA_AES, 0) !=
                        FALSE,
                    "CryptAcquireContextA");
        // From here on key_ borrows from reopened_ and no longer from the certificate. keySpec_ is
        // kept, since it names the same key within the same container.
        key_ = reopened_.get();
    }

    UniqueCertStore store_;
    // The key is cached on the certificate and freed with it.
    UniqueCertContext certificate_;
    // Holds a CNG key or a CryptoAPI provider, as keySpec_ says, and does not own it: the owner is
    // the certificate or reopened_.
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE key_ = 0;
    DWORD keySpec_ = 0;
    UniqueCryptProvider reopened_;
    // Declared after reopened_ so that it is destroyed before it: a key handle must go before the
    // provider it came from.
    UniqueCryptKey publicKey_;
};

// Carries one request through to the end of its answer, blocking at each call. The security flags
// and headers must be set before the send, because they apply to it.
void Send(HINTERNET request, const std::wstring& headers, std::vector<std::uint8_t> content) {
    DWORD security = 0;
    DWORD size = sizeof security;
    // The current flags are read and one is added, so the others stay as they were. Only the
    // unknown root is let through; a wrong host name or an expired certificate still fails the
    // send.
    RequireStep(WinHttpQueryOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &security, &size) != FALSE,
                "WinHttpQueryOption");
    security |= SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    RequireStep(WinHttpSetOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &security, sizeof security) != FALSE,
                "WinHttpSetOption");
    if (!headers.empty()) {
        RequireStep(WinHttpAddRequestHeaders(request, headers.c_str(), static_cast<DWORD>(headers.size()),
                                             WINHTTP_ADDREQ_FLAG_ADD) != FALSE,
                    "WinHttpAddRequestHeaders");
    }
    // The length is passed twice, as the part given now and as the total, so the whole content
    // goes out with this call and no separate write follows.
    const auto length = static_cast<DWORD>(content.size());
    RequireStep(WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                   content.empty() ? nullptr : content.data(), length, length, 0) != FALSE,
                "WinHttpSendRequest");
    RequireStep(WinHttpReceiveResponse(request, nullptr) != FALSE, "WinHttpReceiveResponse");
    DWORD status = 0;
    // size served the option query above and has to state the buffer's size again. The status is
    // compared only once the query has succeeded.
    size = sizeof status;
    RequireStep(WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                    WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) != FALSE &&
                    status == 200,
                "an answer of status 200");
    std::array<std::uint8_t, 16384> buffer{};
    // read starts at 1 only to enter the loop; WinHttpReadData sets it to 0 at the end of the
    // answer. The content is dropped, but reading all of it lets the connection be used again for
    // the next request.
    for (DWORD read = 1; read != 0;) {
        RequireStep(WinHttpReadData(request, buffer.data(), static_cast<DWORD>(buffer.size()), &read) != FALSE,
                    "WinHttpReadData");
    }
}

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    // Output to a pipe is buffered in full, so without the flush the driver would see the step
    // marks late and time them wrongly.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    RequireStep(argc == 2, "usage: trivial-sign-client SCRIPT");
    std::ifstream script(argv[1]);
    // The whole script is read before the first step, which keeps file access out of the time
    // between the printed marks.
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);) {
        lines.push_back(line);
    }
    RequireStep(!lines.empty(), "read the script");

    const UniqueInternetHandle session = Required(
        WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0),
        "WinHttpOpen");
    // Must come before the connection and requests are opened, as they take over the callback at
    // their creation. Success returns the previous callback, which is null here, so failure is
    // told by the special invalid value.
    RequireStep(WinHttpSetStatusCallback(session.get(), &OnStatus, WINHTTP_CALLBACK_FLAG_SEND_REQUEST, 0) !=
                    WINHTTP_INVALID_STATUS_CALLBACK,
                "WinHttpSetStatusCallback");
    // These variables carry state from one script line to the next, so the order of the lines
    // matters. Request, connection and session are destroyed in that order, children before
    // parents.
    UniqueInternetHandle connection;
    std::unique_ptr<BareSigner> signer;
    std::string p12;
    UniqueInternetHandle request;
    std::wstring headers;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::string rest;
        // Everything after the verb stays together, inner blanks included: "header Accept:
        // text/html" gives the verb "header" and the rest "Accept: text/html".
        std::getline(words >> std::ws, rest);
        if (verb == "server") {
            std::istringstream parts(rest);
            std::string host;
            INTERNET_PORT port = 0;
            parts >> host >> port;
            connection = Required(WinHttpConnect(session.get(), Wide(host).c_str(), port, 0), "WinHttpConnect");
        } else if (verb == "certificate") {
            ExpectedCertificate = FromHex(rest);
        } else if (verb == "p12") {
            p12 = rest;
        } else if (verb == "password") {
            // The signer is built at once from the path read so far, so the "p12" line has to come
            // first.
            signer = std::make_unique<BareSigner>(p12, rest);
        } else if (verb == "step") {
            Print("[" + rest + "]");
        } else if (verb == "sign") {
            RequireStep(signer != nullptr, "a key before the hashes");
            signer->SignAndVerify(FromHex(rest));
        } else if (verb == "request") {
            RequireStep(static_cast<bool>(connection), "a server before the requests");
            // The first blank parts method and target: "POST /a/b" gives "POST" and "/a/b". The
            // escape flags below send the target as the script has it, without escaping it again.
            const std::size_t blank = rest.find(' ');
            request = Required(WinHttpOpenRequest(connection.get(), Wide(rest.substr(0, blank)).c_str(),
                                                  Wide(rest.substr(blank + 1)).c_str(), nullptr, WINHTTP_NO_REFERER,
                                                  WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                  WINHTTP_FLAG_SECURE | WINHTTP_FLAG_ESCAPE_DISABLE |
                                                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY),
                               "WinHttpOpenRequest");
            headers.clear();
        } else if (verb == "header") {
            headers += Wide(rest) + L"\r\n";
        } else if (verb == "send") {
            RequireStep(static_cast<bool>(request), "a request before its sending");
            Send(request.get(), headers, FromHex(rest));
            // Closes the request but keeps the connection. A second "send" without a new "request"
            // line then fails the check above.
            request.reset();
        } else {
            // A blank line leaves the verb empty and is passed over; an unknown verb ends the run.
            RequireStep(verb.empty(), "a known line in the script");
        }
    }
    Print("OK");
    return 0;
}
