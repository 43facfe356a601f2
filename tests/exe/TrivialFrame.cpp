// The bare baselines of the start-up benchmark: a console program that writes one status frame to its
// standard output and exits. Built a second time with KORVANE_SAME_START, it first does what
// korvane-pallox.exe cannot avoid before its first frame: it imports the DLLs the executable imports
// (CryptoAPI, CNG, the registry, the shell's known folders) and joins the multithreaded apartment.
#include <windows.h>

#include <cstdint>
#include <cstring>

#ifdef KORVANE_SAME_START
#include <bcrypt.h>
#include <ncrypt.h>
#include <objbase.h>
#include <shlobj.h>
#include <wincrypt.h>

// Referenced, so the linker imports them, but never called.
extern "C" {
void* volatile KorvaneImported[] = {
    reinterpret_cast<void*>(&CertOpenStore), reinterpret_cast<void*>(&BCryptOpenAlgorithmProvider),
    reinterpret_cast<void*>(&NCryptOpenStorageProvider), reinterpret_cast<void*>(&RegOpenKeyExW),
    reinterpret_cast<void*>(&SHGetKnownFolderPath)};
}
#endif

int main() {
#ifdef KORVANE_SAME_START
    (void)CoInitializeEx(nullptr, COINIT_MULTITHREADED);
#endif
    static const char payload[] = R"({"version":"1.0.0","protocol":"korvane-pallox/1"})";
    const std::uint32_t length = sizeof(payload) - 1;
    char frame[sizeof(length) + sizeof(payload)];
    std::memcpy(frame, &length, sizeof(length));
    std::memcpy(frame + sizeof(length), payload, length);
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), frame, sizeof(length) + length, &written, nullptr) != FALSE ? 0
                                                                                                                  : 1;
}
