#include "core/signing/CryptographicErrors.h"

#include "platform/windows/SystemErrorMessage.h"

namespace Korvane::Pallox::Core::Signing {

CryptographicException CryptographicErrorFromHResult(HRESULT hResult) {
    return {static_cast<std::int32_t>(hResult), Platform::Windows::SystemErrorMessage(hResult)};
}

CryptographicException CryptographicErrorFromLastError() {
    return CryptographicErrorFromHResult(HRESULT_FROM_WIN32(GetLastError()));
}

} // namespace Korvane::Pallox::Core::Signing
