// The baseline of the browser benchmark: the least a native-messaging host can be. It writes the status
// frame, then sends every frame it reads straight back, and exits at the end of its input.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool ReadAll(HANDLE input, void* buffer, DWORD size) {
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
        DWORD read = 0;
        if (ReadFile(input, at, size, &read, nullptr) == FALSE || read == 0) {
            return false;
        }
        at += read;
        size -= read;
    }
    return true;
}

bool WriteFrame(HANDLE output, const char* payload, std::uint32_t length) {
    std::vector<char> frame(sizeof(length) + length);
    std::memcpy(frame.data(), &length, sizeof(length));
    std::memcpy(frame.data() + sizeof(length), payload, length);
    DWORD written = 0;
    return WriteFile(output, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr) != FALSE &&
           written == frame.size();
}

} // namespace

int main() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    static const char status[] = R"({"version":"1.0.0","protocol":"korvane-pallox/1"})";
    if (!WriteFrame(output, status, sizeof(status) - 1)) {
        return 1;
    }
    std::uint32_t length = 0;
    std::vector<char> payload;
    while (ReadAll(input, &length, sizeof(length))) {
        payload.resize(length);
        if (!ReadAll(input, payload.data(), length) || !WriteFrame(output, payload.data(), length)) {
            break;
        }
    }
    return 0;
}
