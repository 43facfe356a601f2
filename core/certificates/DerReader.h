#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

// Raised when bytes are not the DER structure the reader expects.
class DerFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace DerTag {
inline constexpr std::uint8_t Integer = 0x02;
inline constexpr std::uint8_t OctetString = 0x04;
inline constexpr std::uint8_t Null = 0x05;
inline constexpr std::uint8_t ObjectIdentifier = 0x06;
inline constexpr std::uint8_t Sequence = 0x30;
inline constexpr std::uint8_t Set = 0x31;
inline constexpr std::uint8_t ContextConstructed0 = 0xA0;
inline constexpr std::uint8_t ContextPrimitive0 = 0x80;
} // namespace DerTag

// One tag-length-value element; the spans point into the bytes being read.
struct DerElement {
    std::uint8_t Tag = 0;
    std::span<const std::uint8_t> Value;
};

// Reads consecutive DER elements from a byte range without copying. Only definite lengths and
// one-byte tags occur in the structures read here; anything else is refused.
class DerReader {
public:
    explicit DerReader(std::span<const std::uint8_t> bytes) noexcept : rest_(bytes) {}

    [[nodiscard]] bool AtEnd() const noexcept { return rest_.empty(); }
    [[nodiscard]] bool NextTagIs(std::uint8_t tag) const noexcept { return !rest_.empty() && rest_[0] == tag; }

    DerElement Read();
    // Reads the next element and refuses it unless it carries the tag.
    DerElement Read(std::uint8_t tag);
    // Refuses anything left over.
    void ExpectEnd() const;

private:
    std::span<const std::uint8_t> rest_;
};

// A non-negative INTEGER that fits 64 bits.
[[nodiscard]] std::uint64_t DerUnsigned(const DerElement& integer);

} // namespace Korvane::Pallox::Core::Certificates
