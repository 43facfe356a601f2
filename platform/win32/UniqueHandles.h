#pragma once

#include "platform/win32/Advapi32Methods.h"
#include "platform/win32/BCryptMethods.h"
#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/NCryptMethods.h"
#include "platform/win32/Ole32Methods.h"
#include "platform/win32/UniqueHandle.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

namespace Korvane::Pallox::Platform::Win32 {

// The release calls through the bindings of the libraries the program loads at run time, and those whose
// signature is not a plain "release this handle".
namespace HandleRelease {
// A handle of a library exists only once the library is loaded; should its release function still not
// bind, nothing else could release the handle.
template <typename Call> void Quietly(const Call& call) noexcept {
    try {
        static_cast<void>(call());
    } catch (...) {
        return;
    }
}
template <auto& Release, typename Handle> void Bound(Handle handle) noexcept {
    Quietly([handle] { return Release(handle); });
}
void CertStore(HCERTSTORE store) noexcept;
void CryptProvider(HCRYPTPROV provider) noexcept;
void BCryptAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept;
// Through the user32 and gdi32 bindings, which the program loads at run time.
void Icon(HICON icon) noexcept;
void GdiObject(HGDIOBJ object) noexcept;
void ComApartment(bool entered) noexcept;
template <typename T> void LocalMemory(T* memory) noexcept {
    LocalFree(memory);
}
template <typename T> void CoTaskMemory(T* memory) noexcept {
    Bound<Ole32Methods::CoTaskMemFree>(memory);
}
} // namespace HandleRelease

// A handle released by the one-argument release function of a bound library.
template <typename Handle, auto& Release>
using BoundUniqueHandle = UniqueHandle<HandleTraits<Handle, &HandleRelease::Bound<Release, Handle>>>;

using UniqueKernelHandle = UniqueHandle<HandleTraits<HANDLE, &CloseHandle>>;
using UniqueModule = UniqueHandle<HandleTraits<HMODULE, &FreeLibrary>>;
using UniqueCertContext = BoundUniqueHandle<PCCERT_CONTEXT, Crypt32Methods::CertFreeCertificateContext>;
using UniqueCertStore = UniqueHandle<HandleTraits<HCERTSTORE, &HandleRelease::CertStore>>;
using UniqueCertChain = BoundUniqueHandle<PCCERT_CHAIN_CONTEXT, Crypt32Methods::CertFreeCertificateChain>;
using UniqueCertChainEngine = BoundUniqueHandle<HCERTCHAINENGINE, Crypt32Methods::CertFreeCertificateChainEngine>;
using UniqueCryptProvider = UniqueHandle<HandleTraits<HCRYPTPROV, &HandleRelease::CryptProvider>>;
using UniqueCryptKey = BoundUniqueHandle<HCRYPTKEY, Advapi32Methods::CryptDestroyKey>;
using UniqueCryptHash = BoundUniqueHandle<HCRYPTHASH, Advapi32Methods::CryptDestroyHash>;
using UniqueNCryptHandle = BoundUniqueHandle<NCRYPT_HANDLE, NCryptMethods::NCryptFreeObject>;
using UniqueBCryptAlgorithm = UniqueHandle<HandleTraits<BCRYPT_ALG_HANDLE, &HandleRelease::BCryptAlgorithm>>;
using UniqueBCryptKey = BoundUniqueHandle<BCRYPT_KEY_HANDLE, BCryptMethods::BCryptDestroyKey>;
using UniqueBCryptHash = BoundUniqueHandle<BCRYPT_HASH_HANDLE, BCryptMethods::BCryptDestroyHash>;
using UniqueIcon = UniqueHandle<HandleTraits<HICON, &HandleRelease::Icon>>;
using UniqueGdiObject = UniqueHandle<HandleTraits<HGDIOBJ, &HandleRelease::GdiObject>>;
template <typename T> using UniqueLocalMemory = UniqueHandle<HandleTraits<T*, &HandleRelease::LocalMemory<T>>>;
template <typename T> using UniqueCoTaskMemory = UniqueHandle<HandleTraits<T*, &HandleRelease::CoTaskMemory<T>>>;
using UniqueRegistryKey = BoundUniqueHandle<HKEY, Advapi32Methods::RegCloseKey>;
// A single-threaded COM apartment entered by this thread, left when the owner goes; empty when entering
// failed, so nothing is left then.
using UniqueComApartment = UniqueHandle<HandleTraits<bool, &HandleRelease::ComApartment, false>>;

// Enters a single-threaded apartment on the calling thread.
[[nodiscard]] UniqueComApartment EnterSingleThreadedApartment() noexcept;

} // namespace Korvane::Pallox::Platform::Win32
