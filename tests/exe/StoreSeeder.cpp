// Keeps the first key-bearing certificate of a PKCS#12 file, or a DER certificate without key, in the current
// user's personal store for as long as its standard input stays open, then removes it. Prints "seeded" once
// the certificate is there.
// Usage: store-seeder PFX_PATH PASSWORD | store-seeder DER_PATH
#include "platform/windows/testing/StoreSeeding.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3) {
        return 2;
    }
    try {
        std::ifstream file(argv[1], std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        using Korvane::Pallox::Platform::Windows::Testing::SeededStoreCertificate;
        const SeededStoreCertificate seeded =
            argc == 3 ? SeededStoreCertificate(bytes, argv[2]) : SeededStoreCertificate(bytes);
        std::fputs("seeded\n", stdout);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "korvane-pallox: store-seeder: %s\n", failure.what());
        return 1;
    }
}
