#include "core/certificates/PfxImport.h"

#include "core/certificates/StoreCertificates.h"
#include "core/certificates/WipedBuffer.h"
#include "platform/windows/SystemErrorMessage.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Certificates {
namespace {

// The password as the platform takes it: zero-terminated wide characters, wiped when it goes.
WipedBuffer<wchar_t> PlatformPassword(const Protocol::SecretText& password) {
    WipedBuffer<wchar_t> buffer(password.Size() + 1);
    std::ranges::transform(password.Units(), buffer.Data(), [](char16_t unit) { return static_cast<wchar_t>(unit); });
    return buffer;
}

} // namespace

std::vector<Certificate> ImportPfx(std::span<const std::uint8_t> data, const Protocol::SecretText* password) {
    WipedBuffer<wchar_t> platformPassword = password == nullptr ? WipedBuffer<wchar_t>() : PlatformPassword(*password);
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(data.size()), const_cast<BYTE*>(data.data())};
    const StoreHandle store(
        PFXImportCertStore(&blob, password == nullptr ? nullptr : platformPassword.Data(), PKCS12_NO_PERSIST_KEY));
    const DWORD error = GetLastError();
    platformPassword.Wipe();
    if (!store) {
        throw PfxImportError(Platform::Windows::SystemErrorMessage(HRESULT_FROM_WIN32(error)));
    }
    return CopyStoreCertificates(store.get());
}

} // namespace Korvane::Pallox::Core::Certificates
