#pragma once

#include "platform/win32/UniqueHandle.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <bcrypt.h>
#include <ncrypt.h>
#include <objbase.h>
#include <wincrypt.h>

namespace Korvane::Pallox::Platform::Win32 {

// The release calls whose signature is not a plain "release this handle".
namespace HandleRelease {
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
    CoTaskMemFree(memory);
}
} // namespace HandleRelease

using UniqueKernelHandle = UniqueHandle<HandleTraits<HANDLE, &CloseHandle>>;
using UniqueModule = UniqueHandle<HandleTraits<HMODULE, &FreeLibrary>>;
using UniqueCertContext = UniqueHandle<HandleTraits<PCCERT_CONTEXT, &CertFreeCertificateContext>>;
using UniqueCertStore = UniqueHandle<HandleTraits<HCERTSTORE, &HandleRelease::CertStore>>;
using UniqueCertChain = UniqueHandle<HandleTraits<PCCERT_CHAIN_CONTEXT, &CertFreeCertificateChain>>;
using UniqueCertChainEngine = UniqueHandle<HandleTraits<HCERTCHAINENGINE, &CertFreeCertificateChainEngine>>;
using UniqueCryptProvider = UniqueHandle<HandleTraits<HCRYPTPROV, &HandleRelease::CryptProvider>>;
using UniqueCryptKey = UniqueHandle<HandleTraits<HCRYPTKEY, &CryptDestroyKey>>;
using UniqueCryptHash = UniqueHandle<HandleTraits<HCRYPTHASH, &CryptDestroyHash>>;
using UniqueNCryptHandle = UniqueHandle<HandleTraits<NCRYPT_HANDLE, &NCryptFreeObject>>;
using UniqueBCryptAlgorithm = UniqueHandle<HandleTraits<BCRYPT_ALG_HANDLE, &HandleRelease::BCryptAlgorithm>>;
using UniqueBCryptKey = UniqueHandle<HandleTraits<BCRYPT_KEY_HANDLE, &BCryptDestroyKey>>;
using UniqueBCryptHash = UniqueHandle<HandleTraits<BCRYPT_HASH_HANDLE, &BCryptDestroyHash>>;
using UniqueIcon = UniqueHandle<HandleTraits<HICON, &HandleRelease::Icon>>;
using UniqueGdiObject = UniqueHandle<HandleTraits<HGDIOBJ, &HandleRelease::GdiObject>>;
template <typename T> using UniqueLocalMemory = UniqueHandle<HandleTraits<T*, &HandleRelease::LocalMemory<T>>>;
template <typename T> using UniqueCoTaskMemory = UniqueHandle<HandleTraits<T*, &HandleRelease::CoTaskMemory<T>>>;
using UniqueRegistryKey = UniqueHandle<HandleTraits<HKEY, &RegCloseKey>>;
// A single-threaded COM apartment entered by this thread, left when the owner goes; empty when entering
// failed, so nothing is left then.
using UniqueComApartment = UniqueHandle<HandleTraits<bool, &HandleRelease::ComApartment, false>>;

// Enters a single-threaded apartment on the calling thread.
[[nodiscard]] UniqueComApartment EnterSingleThreadedApartment() noexcept;

} // namespace Korvane::Pallox::Platform::Win32
