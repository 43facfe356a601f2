// Any text into a buffer of any size from 0 to 63 bytes: the decoder accepts exactly the standard base64
// that fits, gives the bytes the text holds, and those bytes encode back to the text's canonical form. The
// reference: the plain reading of base64 from its rules (Base64Model).
#include "core/signing/Base64Decoder.h"
#include "core/signing/Base64Encoder.h"
#include "tests/fuzz/support/Base64Model.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using Korvane::Pallox::Core::Base::Text;

// Mostly the alphabet, padding and white space, so that the fuzzer meets valid text often.
Text TextOf(const std::uint8_t* data, std::size_t size) {
    constexpr std::u16string_view Alphabet =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/== \t\r\n-_";
    Text text;
    for (std::size_t index = 0; index < size; ++index) {
        const std::uint8_t byte = data[index];
        if (byte < Alphabet.size()) {
            text.push_back(Alphabet[byte]);
        } else if (byte == 0xFF && index + 2 < size) {
            text.push_back(static_cast<char16_t>(data[index + 1] | (data[index + 2] << 8U)));
            index += 2;
        } else {
            text.push_back(byte);
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Core::Signing;
    namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
    if (size == 0) {
        return 0;
    }
    std::vector<std::uint8_t> buffer(data[0] % 64U);
    const Text text = TextOf(data + 1, size - 1);

    const auto written = DecodeBase64(text, buffer);
    const auto reading = Fuzz::ReadBase64(text);
    Fuzz::Check(written.has_value() == (reading && reading->Bytes.size() <= buffer.size()),
                "the decoder accepts exactly the standard base64 that fits the buffer");
    if (!written) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(buffer.data(), *written);
    Fuzz::Check(std::equal(bytes.begin(), bytes.end(), reading->Bytes.begin(), reading->Bytes.end()),
                "the decoder gives the bytes the text holds");
    Fuzz::Check(EncodeBase64(bytes) == reading->Canonical, "the bytes encode back to the text's canonical form");
    return 0;
}
