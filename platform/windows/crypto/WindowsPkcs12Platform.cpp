#include "platform/windows/crypto/WindowsPkcs12Platform.h"

#include "platform/win32/MultithreadedApartment.h"
#include "platform/windows/crypto/PfxImport.h"

namespace Korvane::Pallox::Platform::Windows {

std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
WindowsPkcs12Platform::ImportPfx(std::span<const std::uint8_t> data, const Core::Base::SecretText* password) const {
    // An imported certificate leads to its key, whose provider may make COM calls on the caller's thread.
    Win32::JoinMultithreadedApartment();
    return Windows::ImportPfx(data, password);
}

} // namespace Korvane::Pallox::Platform::Windows
