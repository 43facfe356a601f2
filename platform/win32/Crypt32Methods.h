/*
 * Makes the crypt32 calls for certificates, stores, chains and public keys available as callable
 * objects, all bound to one shared NativeLibrary. A call goes through BoundFunction, which asks
 * that library for the export the first time and keeps the address for later calls. In each entry
 * decltype fixes the signature while the string picks the export; the compiler cannot compare the
 * two, so both must name the same function.
 */
#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <wincrypt.h>

namespace Korvane::Pallox::Platform::Win32 {

// The certificate and PKCS#12 functions of crypt32, looked up at their first call so that the program starts without
// the library and loads it only when a command first needs it (see NativeMethods). Each has the SDK prototype of the
// same name.
class Crypt32Methods {
public:
    static inline constinit NativeLibrary Crypt32{L"crypt32.dll"};

    static inline constinit BoundFunction<decltype(&::CertAddEncodedCertificateToStore)>
        CertAddEncodedCertificateToStore{Crypt32, "CertAddEncodedCertificateToStore"};
    static inline constinit BoundFunction<decltype(&::CertCloseStore)> CertCloseStore{Crypt32, "CertCloseStore"};
    static inline constinit BoundFunction<decltype(&::CertComparePublicKeyInfo)> CertComparePublicKeyInfo{
        Crypt32, "CertComparePublicKeyInfo"};
    static inline constinit BoundFunction<decltype(&::CertCreateCertificateChainEngine)>
        CertCreateCertificateChainEngine{Crypt32, "CertCreateCertificateChainEngine"};
    static inline constinit BoundFunction<decltype(&::CertCreateCertificateContext)> CertCreateCertificateContext{
        Crypt32, "CertCreateCertificateContext"};
    static inline constinit BoundFunction<decltype(&::CertDuplicateCertificateContext)> CertDuplicateCertificateContext{
        Crypt32, "CertDuplicateCertificateContext"};
    // Frees the context passed in as the previous one, so a loop that runs to the end has nothing
    // left to free. A caller that stops early frees the last context itself, and one that keeps a
    // context duplicates it first.
    static inline constinit BoundFunction<decltype(&::CertEnumCertificatesInStore)> CertEnumCertificatesInStore{
        Crypt32, "CertEnumCertificatesInStore"};
    // The result points into the extension array passed in, so it is not freed and lasts only as
    // long as the certificate that holds the array.
    static inline constinit BoundFunction<decltype(&::CertFindExtension)> CertFindExtension{Crypt32,
                                                                                            "CertFindExtension"};
    static inline constinit BoundFunction<decltype(&::CertFreeCertificateChain)> CertFreeCertificateChain{
        Crypt32, "CertFreeCertificateChain"};
    static inline constinit BoundFunction<decltype(&::CertFreeCertificateChainEngine)> CertFreeCertificateChainEngine{
        Crypt32, "CertFreeCertificateChainEngine"};
    static inline constinit BoundFunction<decltype(&::CertFreeCertificateContext)> CertFreeCertificateContext{
        Crypt32, "CertFreeCertificateContext"};
    // Success means only that a chain was built; whether it is acceptable stands in the trust
    // status of the returned context.
    static inline constinit BoundFunction<decltype(&::CertGetCertificateChain)> CertGetCertificateChain{
        Crypt32, "CertGetCertificateChain"};
    static inline constinit BoundFunction<decltype(&::CertGetCertificateContextProperty)>
        CertGetCertificateContextProperty{Crypt32, "CertGetCertificateContextProperty"};
    static inline constinit BoundFunction<decltype(&::CertGetNameStringW)> CertGetNameStringW{Crypt32,
                                                                                              "CertGetNameStringW"};
    static inline constinit BoundFunction<decltype(&::CertOpenStore)> CertOpenStore{Crypt32, "CertOpenStore"};
    // Returns TRUE when the policy could be checked at all; the verdict is the dwError field of
    // the status structure.
    static inline constinit BoundFunction<decltype(&::CertVerifyCertificateChainPolicy)>
        CertVerifyCertificateChainPolicy{Crypt32, "CertVerifyCertificateChainPolicy"};
    // Reports through an output flag whether the caller must free the key; a CNG key then goes to
    // NCryptFreeObject.
    static inline constinit BoundFunction<decltype(&::CryptAcquireCertificatePrivateKey)>
        CryptAcquireCertificatePrivateKey{Crypt32, "CryptAcquireCertificatePrivateKey"};
    static inline constinit BoundFunction<decltype(&::CryptDecodeObjectEx)> CryptDecodeObjectEx{Crypt32,
                                                                                                "CryptDecodeObjectEx"};
    static inline constinit BoundFunction<decltype(&::CryptExportPublicKeyInfoEx)> CryptExportPublicKeyInfoEx{
        Crypt32, "CryptExportPublicKeyInfoEx"};
    static inline constinit BoundFunction<decltype(&::CryptHashCertificate2)> CryptHashCertificate2{
        Crypt32, "CryptHashCertificate2"};
    // Yields a BCrypt key handle, which BCryptDestroyKey releases, not a function of this library.
    static inline constinit BoundFunction<decltype(&::CryptImportPublicKeyInfoEx2)> CryptImportPublicKeyInfoEx2{
        Crypt32, "CryptImportPublicKeyInfoEx2"};
    static inline constinit BoundFunction<decltype(&::PFXImportCertStore)> PFXImportCertStore{Crypt32,
                                                                                              "PFXImportCertStore"};
};

} // namespace Korvane::Pallox::Platform::Win32
