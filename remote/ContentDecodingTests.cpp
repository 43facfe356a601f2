#include "remote/ContentDecoding.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace Korvane::Pallox::Remote {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// windowBits picks the wrapper: 15 + 16 writes a gzip header and trailer, 15 the zlib ones, and
// -15 none at all. A single deflate call with Z_FINISH has to write the whole stream, so the
// buffer is sized with deflateBound first.
Bytes Deflated(const Bytes& input, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&stream, static_cast<uLong>(input.size())) + 32);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case. Left uncut, its unused zeros would count as bytes
    // after the end of the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes Gzip(const Bytes& input) {
    return Deflated(input, 15 + 16);
}
Bytes Zlib(const Bytes& input) {
    return Deflated(input, 15);
}
Bytes RawDeflate(const Bytes& input) {
    return Deflated(input, -15);
}

Bytes Brotli(const Bytes& input) {
    std::size_t size = BrotliEncoderMaxCompressedSize(input.size()) + 16;
    Bytes out(size);
    // size goes in as the room in out and comes back as the length written, which the resize below
    // relies on.
    EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, input.size(),
                                      input.data(), &size, out.data()));
    out.resize(size);
    return out;
}

Bytes Concatenated(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// 2^30 bytes, far more than the bodies here decode to, so the limit plays no part in a test that
// passes it.
constexpr std::size_t Unlimited = 1U << 30U;

TEST(ContentDecodingTest, EveryOfferedEncodingDecodes) {
    // Large and repetitive, so that the output spans several decoder chunks.
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "{\"hash\":" + std::to_string(i) + "},";
    }
    const Bytes plain = BytesOf(text);
    // "gzip, br" is built with gzip first and Brotli around it, in the order the list names them,
    // so the decoder has to undo br before gzip. "deflate" comes twice, once zlib-wrapped and once
    // raw.
    const std::pair<std::string, Bytes> cases[] = {
        {"", plain},
        {"identity", plain},
        {"gzip", Gzip(plain)},
        {"GZIP", Gzip(plain)},
        {"deflate", Zlib(plain)},
        {"deflate", RawDeflate(plain)},
        {"br", Brotli(plain)},
        {"gzip, br", Brotli(Gzip(plain))},
        {" br ,identity, ", Brotli(plain)},
    };
    for (const auto& [encoding, body] : cases) {
        EXPECT_EQ(DecodeContent(encoding, body, Unlimited), plain) << encoding;
    }
    EXPECT_EQ(DecodeContent("gzip", Concatenated(Gzip(BytesOf("ab")), Gzip(BytesOf("cd"))), Unlimited),
              BytesOf("abcd"));
    EXPECT_EQ(DecodeContent("gzip", {}, Unlimited), Bytes());
}

TEST(ContentDecodingTest, BodiesThatDoNotDecodeAsClaimedAreRefused) {
    const Bytes plain = BytesOf(std::string(5000, 'a') + "tail");
    Bytes truncated = Gzip(plain);
    // A gzip stream ends with eight bytes of checksum and length, so cutting five leaves the
    // compressed data whole and only the trailer short.
    truncated.resize(truncated.size() - 5);
    Bytes corrupted = Brotli(plain);
    // XOR with a mask that is not zero is sure to change the byte.
    corrupted[corrupted.size() / 2] ^= 0x55U;
    const std::pair<std::string, Bytes> cases[] = {
        {"gzip", plain},
        {"gzip", truncated},
        {"gzip", Concatenated(Gzip(plain), BytesOf("junk"))},
        {"deflate", plain},
        {"deflate", Concatenated(Zlib(plain), BytesOf("x"))},
        {"br", plain},
        {"br", corrupted},
        {"br", Concatenated(Brotli(plain), BytesOf("x"))},
        {"br", Gzip(plain)},
        {"compress", plain},
        {"gzip, zstd", Gzip(plain)},
    };
    for (const auto& [encoding, body] : cases) {
        EXPECT_THROW((void)DecodeContent(encoding, body, Unlimited), ContentDecodingException) << encoding;
    }
}

TEST(ContentDecodingTest, TheLimitBoundsTheDecodedBody) {
    const Bytes plain(100000, 'z');
    EXPECT_EQ(DecodeContent("gzip", Gzip(plain), plain.size()).size(), plain.size());
    for (const auto& [encoding, body] : {std::pair<std::string, Bytes>{"gzip", Gzip(plain)},
                                         {"deflate", Zlib(plain)},
                                         {"br", Brotli(plain)},
                                         {"", plain}}) {
        EXPECT_THROW((void)DecodeContent(encoding, body, plain.size() - 1), ContentTooLargeException) << encoding;
    }
}

} // namespace
} // namespace Korvane::Pallox::Remote
