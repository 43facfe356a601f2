#include "remote/ContentDecoding.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <brotli/encode.h>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include <zlib.h>

// The first byte picks the encodings and the compression levels; the rest is the body. Any body decodes or
// is refused with ContentDecodingException, and the result never passes the limit. And the rest, compressed
// by zlib and the Brotli encoder (the reference) in the encodings' order, decodes to exactly itself.
namespace {

namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t Limit = 1U << 20U;

// Content-Encoding lists, each naming the encodings in the order they were applied.
constexpr std::string_view Encodings[] = {"gzip", "deflate", "br", "gzip, br", "br, deflate", "identity"};

// zlib's own stream: gzip (window bits 31), zlib-wrapped (15) or, for odd levels, raw deflate (-15).
Bytes Deflate(const Bytes& plain, int windowBits, int level) {
    z_stream stream{};
    Fuzz::Check(deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK, "deflateInit2");
    Bytes packed(deflateBound(&stream, static_cast<uLong>(plain.size())) + 32);
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    Fuzz::Check(deflate(&stream, Z_FINISH) == Z_STREAM_END, "zlib compresses in one call");
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

Bytes BrotliCompress(const Bytes& plain, int quality) {
    Bytes packed(BrotliEncoderMaxCompressedSize(plain.size()) + 16);
    std::size_t size = packed.size();
    Fuzz::Check(BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(), plain.data(),
                                      &size, packed.data()) == BROTLI_TRUE,
                "the Brotli encoder compresses");
    packed.resize(size);
    return packed;
}

Bytes Compress(std::string_view encodings, Bytes body, int level) {
    while (!encodings.empty()) {
        const std::size_t comma = encodings.find(", ");
        const std::string_view name = encodings.substr(0, comma);
        encodings = comma == std::string_view::npos ? std::string_view() : encodings.substr(comma + 2);
        if (name == "gzip") {
            body = Deflate(body, 31, level);
        } else if (name == "deflate") {
            body = Deflate(body, level % 2 == 0 ? 15 : -15, level);
        } else if (name == "br") {
            body = BrotliCompress(body, level % 5);
        }
    }
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Remote;
    if (size == 0) {
        return 0;
    }
    const std::string_view encoding = Encodings[data[0] % std::size(Encodings)];
    const int level = 1 + static_cast<int>((data[0] / std::size(Encodings)) % 9);
    const Bytes body(data + 1, data + size);
    try {
        const auto decoded = DecodeContent(encoding, body, Limit);
        Fuzz::Check(decoded.size() <= Limit, "a decoded body never passes the limit");
    } catch (const ContentDecodingException&) {
        // A refusal is the other allowed outcome.
    }
    Fuzz::Check(DecodeContent(encoding, Compress(encoding, body, level), Limit) == body,
                "what zlib and Brotli compressed decodes to exactly the original");
    return 0;
}
