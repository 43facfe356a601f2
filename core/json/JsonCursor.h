#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

// A position in the bytes of one JSON text. Every byte counts: there is no terminator, so a NUL byte is
// just a byte that no JSON token allows. Refusals are JsonFormatException with the byte offset.
class JsonCursor {
public:
    explicit JsonCursor(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}

    [[nodiscard]] bool AtEnd() const noexcept { return position_ == bytes_.size(); }
    [[nodiscard]] std::size_t Position() const noexcept { return position_; }
    // The current byte; only meaningful when not at the end.
    [[nodiscard]] std::uint8_t Current() const noexcept { return bytes_[position_]; }
    [[nodiscard]] bool Peek(char byte) const noexcept;
    [[nodiscard]] bool PeekDigit() const noexcept;
    [[nodiscard]] std::string_view Since(std::size_t start) const noexcept;
    // The bytes from the current one on.
    [[nodiscard]] std::span<const std::uint8_t> Rest() const noexcept { return bytes_.subspan(position_); }

    void Advance(std::size_t count = 1) noexcept { position_ += count; }
    // Steps over the byte when it is the current one.
    bool Accept(char byte) noexcept;
    // Steps over the byte, or refuses with what was expected instead.
    void Expect(char byte, std::string_view expected);
    // Space, tab, line feed and carriage return.
    void SkipWhiteSpace() noexcept;

    // "expected <what> at byte offset N, found <the current byte>."
    [[noreturn]] void FailExpecting(std::string_view expected) const;
    // "<fault> at byte offset N."
    [[noreturn]] void Fail(std::string_view fault) const;

private:
    [[nodiscard]] std::string DescribeCurrent() const;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace Korvane::Pallox::Core::Json
