#include "remote/ContentDecoding.h"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <memory>
#include <string>
#include <zlib.h>

namespace Korvane::Pallox::Remote {

namespace {

constexpr std::size_t ChunkBytes = std::size_t{64} * 1024;

void AppendChecked(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t size, std::size_t maxBytes) {
    if (size > maxBytes - out.size()) {
        throw ContentTooLargeException("o corpo descodificado excede " + std::to_string(maxBytes) + " bytes");
    }
    out.insert(out.end(), data, data + size);
}

// One zlib inflate stream with the given window bits; gives how many input bytes it took.
class Inflater {
public:
    explicit Inflater(int windowBits) {
        if (inflateInit2(&stream_, windowBits) != Z_OK) {
            throw ContentDecodingException("o descodificador não arrancou");
        }
    }
    // A copied stream would share the internal state that inflateEnd frees, and it would be freed
    // twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    Inflater(Inflater&&) = delete;
    Inflater& operator=(Inflater&&) = delete;
    ~Inflater() { inflateEnd(&stream_); }

    // Inflates one stream from the start of input; false when the bytes are not such a stream.
    bool InflateOne(const std::vector<std::uint8_t>& input, std::size_t from, std::vector<std::uint8_t>& out,
                    std::size_t maxBytes, std::size_t& consumed) {
        std::array<std::uint8_t, ChunkBytes> chunk{};
        // zlib's interface takes a non-const pointer but does not write through it.
        stream_.next_in = const_cast<Bytef*>(input.data() + from); // NOLINT(cppcoreguidelines-pro-type-const-cast)
        stream_.avail_in = static_cast<uInt>(std::min<std::size_t>(input.size() - from, UINT32_MAX));
        int result = Z_OK;
        do {
            stream_.next_out = chunk.data();
            stream_.avail_out = static_cast<uInt>(chunk.size());
            result = inflate(&stream_, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) {
                return false;
            }
            AppendChecked(out, chunk.data(), chunk.size() - stream_.avail_out, maxBytes);
            // Free room in the chunk shows that inflate had nothing more to give. With a full
            // chunk and no input left, output may still be pending inside zlib, so the loop must
            // call again.
            if (result == Z_OK && stream_.avail_in == 0 && stream_.avail_out != 0) {
                // The input ended inside the stream.
                return false;
            }
        } while (result != Z_STREAM_END);
        // Bytes after the end of the stream are left to the caller: of 100 bytes, started at 40
        // with 15 unread, 45 were consumed.
        consumed = input.size() - from - stream_.avail_in;
        return true;
    }

    // Makes the stream ready for another member with the same window bits, without allocating its
    // state again.
    void Reset() { inflateReset(&stream_); }

private:
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own
    // allocator.
    z_stream stream_{};
};

std::vector<std::uint8_t> DecodeGzip(const std::vector<std::uint8_t>& body, std::size_t maxBytes) {
    // 15 is zlib's largest window, and adding 16 makes it accept a gzip wrapper only.
    constexpr int GzipWindow = 15 + 16;
    Inflater inflater(GzipWindow);
    std::vector<std::uint8_t> out;
    std::size_t from = 0;
    // A gzip body may hold several members one after the other.
    while (from < body.size()) {
        std::size_t consumed = 0;
        // All members append to the same out, so maxBytes limits their sum. Trailing bytes that
        // are no gzip member make the whole body fail.
        if (!inflater.InflateOne(body, from, out, maxBytes, consumed)) {
            throw ContentDecodingException("o corpo não é gzip");
        }
        from += consumed;
        inflater.Reset();
    }
    return out;
}

std::vector<std::uint8_t> DecodeDeflate(const std::vector<std::uint8_t>& body, std::size_t maxBytes) {
    constexpr int ZlibWindow = 15;
    constexpr int RawWindow = -15;
    // Senders use "deflate" both for zlib-wrapped and for bare data, so the wrapped form is tried
    // first and then the raw one, which negative window bits select. Each try has its own stream
    // and output, so nothing from a failed one remains. An exceeded limit throws out of the loop
    // without a second try.
    for (const int windowBits : {ZlibWindow, RawWindow}) {
        Inflater inflater(windowBits);
        std::vector<std::uint8_t> out;
        std::size_t consumed = 0;
        // Bytes left over after the stream also count as a failed try.
        if (inflater.InflateOne(body, 0, out, maxBytes, consumed) && consumed == body.size()) {
            return out;
        }
    }
    throw ContentDecodingException("o corpo não é deflate");
}

struct BrotliDecoderDeleter {
    void operator()(BrotliDecoderState* state) const noexcept { BrotliDecoderDestroyInstance(state); }
};

std::vector<std::uint8_t> DecodeBrotli(const std::vector<std::uint8_t>& body, std::size_t maxBytes) {
    const std::unique_ptr<BrotliDecoderState, BrotliDecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        throw ContentDecodingException("o descodificador não arrancou");
    }
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, ChunkBytes> chunk{};
    // The decoder moves this pointer and the count below itself, so the next round goes on where
    // the last one stopped.
    const std::uint8_t* nextIn = body.data();
    std::size_t availableIn = body.size();
    while (true) {
        std::uint8_t* nextOut = chunk.data();
        std::size_t availableOut = chunk.size();
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        // Appended before the result is examined, because the call that finishes the stream can
        // still deliver output.
        AppendChecked(out, chunk.data(), chunk.size() - availableOut, maxBytes);
        if (result == BROTLI_DECODER_RESULT_SUCCESS && availableIn == 0) {
            return out;
        }
        // The whole body was offered at the start, so a request for more input means it is cut
        // short. Success with input left over ends here too.
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            throw ContentDecodingException("o corpo não é br");
        }
    }
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    std::string lower(text.substr(first, last - first + 1));
    // Only ASCII letters change, whatever the locale, so " GZip " becomes "gzip" and matches the
    // names compared later.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::vector<std::string> EncodingList(std::string_view header) {
    std::vector<std::string> encodings;
    while (true) {
        const auto comma = header.find(',');
        // Empty items and "identity" need no decoding and are dropped: ", gzip, identity,BR" gives
        // gzip and br. When no comma is left, substr takes the rest of the header.
        if (std::string encoding = Trimmed(header.substr(0, comma)); !encoding.empty() && encoding != "identity") {
            encodings.push_back(std::move(encoding));
        }
        if (comma == std::string_view::npos) {
            return encodings;
        }
        header.remove_prefix(comma + 1);
    }
}

} // namespace

std::vector<std::uint8_t> DecodeContent(std::string_view contentEncoding, std::vector<std::uint8_t> body,
                                        std::size_t maxBytes) {
    if (body.empty()) {
        return body;
    }
    // The last encoding applied is the first undone.
    std::vector<std::string> encodings = EncodingList(contentEncoding);
    std::reverse(encodings.begin(), encodings.end());
    for (const std::string& encoding : encodings) {
        if (encoding == "gzip") {
            body = DecodeGzip(body, maxBytes);
        } else if (encoding == "deflate") {
            body = DecodeDeflate(body, maxBytes);
        } else if (encoding == "br") {
            body = DecodeBrotli(body, maxBytes);
        } else {
            throw ContentDecodingException("a codificação " + encoding + " não foi oferecida pelo pedido");
        }
    }
    if (body.size() > maxBytes) {
        throw ContentTooLargeException("o corpo excede " + std::to_string(maxBytes) + " bytes");
    }
    return body;
}

} // namespace Korvane::Pallox::Remote
