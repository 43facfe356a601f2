/*
 * Imports a PKCS#12 file through the Windows certificate API. ImportPfx converts the password,
 * opens the file as a certificate store and collects the store's certificates; a refused import
 * becomes a PfxImportError carrying the system's text for the error code.
 */
#include "core/certificates/PfxImport.h"

#include "core/certificates/WipedBuffer.h"
#include "core/protocol/Text.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Korvane::Pallox::Core::Certificates {
namespace {

struct StoreCloser {
    void operator()(void* store) const noexcept { CertCloseStore(store, 0); }
};

// The password as the platform takes it: zero-terminated wide characters, wiped when it goes.
WipedBuffer<wchar_t> PlatformPassword(const Protocol::SecretText& password) {
    // The extra element is the terminator. The transform leaves it untouched, so this relies on
    // the buffer starting out zeroed.
    WipedBuffer<wchar_t> buffer(password.Size() + 1);
    std::ranges::transform(password.Units(), buffer.Data(), [](char16_t unit) { return static_cast<wchar_t>(unit); });
    return buffer;
}

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to its own buffer, hence
    // the cast and the LocalFree; on failure length is 0 and the message is empty.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message(text, text + length);
    LocalFree(text);
    while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' ')) {
        message.pop_back();
    }
    return Protocol::Utf8FromUtf16(message);
}

} // namespace

std::vector<Certificate> ImportPfx(std::span<const std::uint8_t> data, const Protocol::SecretText* password) {
    WipedBuffer<wchar_t> platformPassword = password == nullptr ? WipedBuffer<wchar_t>() : PlatformPassword(*password);
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(data.size()), const_cast<BYTE*>(data.data())};
    const std::unique_ptr<void, StoreCloser> store(
        PFXImportCertStore(&blob, password == nullptr ? nullptr : platformPassword.Data(), PKCS12_NO_PERSIST_KEY));
    // Read at once, before another call can overwrite the thread's last error; it matters only if
    // the import failed.
    const DWORD error = GetLastError();
    platformPassword.Wipe();
    if (!store) {
        throw PfxImportError(SystemMessage(error));
    }
    std::vector<Certificate> certificates;
    for (PCCERT_CONTEXT context = CertEnumCertificatesInStore(store.get(), nullptr); context != nullptr;
         context = CertEnumCertificatesInStore(store.get(), context)) {
        // The next CertEnumCertificatesInStore call frees this context, so the raw pointer must
        // not be kept past this turn.
        certificates.push_back(Certificate::Duplicate(context));
    }
    return certificates;
}

} // namespace Korvane::Pallox::Core::Certificates
