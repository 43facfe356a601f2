#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Korvane::Pallox::Remote {

// The encodings every request announces in Accept-Encoding.
inline constexpr std::string_view AcceptedContentEncodings = "gzip, deflate, br";

// A body that claims an encoding and does not decode as it, or decodes to more than the limit.
class ContentDecodingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decoded body would pass the limit: raised as soon as the decoder's output does, so a small
// compressed body never expands in memory beyond the limit.
class ContentTooLargeException : public ContentDecodingException {
public:
    using ContentDecodingException::ContentDecodingException;
};

// Undoes the Content-Encoding list (comma-separated, applied in order, so undone from the last; names
// without regard to case; "identity" and empty entries change nothing): gzip (one or more members),
// deflate (zlib-wrapped, or raw as some servers send it) and br. An empty body stays empty. Raises
// ContentDecodingException for any other encoding, for bytes that are not a whole stream of the claimed
// encoding (trailing bytes included); ContentTooLargeException for a result longer than maxBytes.
[[nodiscard]] std::vector<std::uint8_t> DecodeContent(std::string_view contentEncoding, std::vector<std::uint8_t> body,
                                                      std::size_t maxBytes);

} // namespace Korvane::Pallox::Remote
