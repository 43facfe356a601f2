// The bare baseline of the start-up benchmark: a console program that writes one status frame to its
// standard output and exits.
#include <windows.h>

#include <cstdint>
#include <cstring>

int main() {
    static const char payload[] = R"({"version":"1.0.0","protocol":"korvane-pallox/1"})";
    const std::uint32_t length = sizeof(payload) - 1;
    char frame[sizeof(length) + sizeof(payload)];
    std::memcpy(frame, &length, sizeof(length));
    std::memcpy(frame + sizeof(length), payload, length);
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), frame, sizeof(length) + length, &written, nullptr) != FALSE ? 0
                                                                                                                  : 1;
}
