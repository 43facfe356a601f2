#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane::Pallox::Tests {

// The folder made by tests/fixtures/make-fixtures.sh, as CTest passes it in KORVANE_FIXTURES.
inline std::string FixturePath(const std::string& name) {
    const char* folder = std::getenv("KORVANE_FIXTURES");
    if (folder == nullptr || *folder == '\0') {
        throw std::runtime_error("KORVANE_FIXTURES is not set; run the test through ctest");
    }
#ifdef _WIN32
    return std::string(folder) + "\\" + name;
#else
    return std::string(folder) + "/" + name;
#endif
}

inline std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(FixturePath(name), std::ios::binary);
    if (!file) {
        throw std::runtime_error("missing fixture " + name);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The password of every password-protected PKCS#12 fixture.
inline constexpr char16_t FixturePassword[] = u"Korvane-Test-1";

} // namespace Korvane::Pallox::Tests
