#include "platform/win32/UniqueHandles.h"

#include "platform/win32/NativeMethods.h"

namespace Korvane::Pallox::Platform::Win32 {

void HandleRelease::CertStore(HCERTSTORE store) noexcept {
    CertCloseStore(store, 0);
}

void HandleRelease::CryptProvider(HCRYPTPROV provider) noexcept {
    CryptReleaseContext(provider, 0);
}

void HandleRelease::BCryptAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept {
    BCryptCloseAlgorithmProvider(algorithm, 0);
}

void HandleRelease::Icon(HICON icon) noexcept {
    try {
        NativeMethods::DestroyIcon(icon);
    } catch (...) {
        // Without user32 no icon was ever made; nothing is left to destroy.
        return;
    }
}

void HandleRelease::GdiObject(HGDIOBJ object) noexcept {
    try {
        NativeMethods::DeleteObject(object);
    } catch (...) {
        // Without gdi32 no object was ever made.
        return;
    }
}

void HandleRelease::ComApartment(bool /*entered*/) noexcept {
    CoUninitialize();
}

UniqueComApartment EnterSingleThreadedApartment() noexcept {
    return UniqueComApartment(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
}

} // namespace Korvane::Pallox::Platform::Win32
