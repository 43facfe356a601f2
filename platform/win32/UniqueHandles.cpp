#include "platform/win32/UniqueHandles.h"

#include "platform/win32/NativeMethods.h"

namespace Korvane::Pallox::Platform::Win32 {

void HandleRelease::CertStore(HCERTSTORE store) noexcept {
    Quietly([store] { return Crypt32Methods::CertCloseStore(store, 0); });
}

void HandleRelease::CryptProvider(HCRYPTPROV provider) noexcept {
    Quietly([provider] { return Advapi32Methods::CryptReleaseContext(provider, 0); });
}

void HandleRelease::BCryptAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept {
    Quietly([algorithm] { return BCryptMethods::BCryptCloseAlgorithmProvider(algorithm, 0); });
}

// Without user32 no icon was ever made; nothing is left to destroy.
void HandleRelease::Icon(HICON icon) noexcept {
    Quietly([icon] { return NativeMethods::DestroyIcon(icon); });
}

// Without gdi32 no object was ever made.
void HandleRelease::GdiObject(HGDIOBJ object) noexcept {
    Quietly([object] { return NativeMethods::DeleteObject(object); });
}

void HandleRelease::ComApartment(bool /*entered*/) noexcept {
    Quietly([] { Ole32Methods::CoUninitialize(); });
}

UniqueComApartment EnterSingleThreadedApartment() noexcept {
    try {
        return UniqueComApartment(SUCCEEDED(Ole32Methods::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    } catch (const NativeLoadException&) {
        // Without ole32 there is no apartment to enter, and none to leave.
        return UniqueComApartment();
    }
}

} // namespace Korvane::Pallox::Platform::Win32
