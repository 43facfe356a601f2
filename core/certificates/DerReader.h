#pragma once

#include "core/certificates/WipedBufferArena.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

// Raised when bytes are not the DER or BER structure the reader expects.
class DerFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace DerTag {
inline constexpr std::uint8_t Integer = 0x02;
inline constexpr std::uint8_t OctetString = 0x04;
inline constexpr std::uint8_t Null = 0x05;
inline constexpr std::uint8_t ObjectIdentifier = 0x06;
inline constexpr std::uint8_t BmpString = 0x1E;
inline constexpr std::uint8_t Sequence = 0x30;
inline constexpr std::uint8_t Set = 0x31;
inline constexpr std::uint8_t ContextConstructed0 = 0xA0;
inline constexpr std::uint8_t ContextPrimitive0 = 0x80;
inline constexpr std::uint8_t Constructed = 0x20;
} // namespace DerTag

// One tag-length-value element; the value points into the bytes being read. For an indefinite length
// it is everything between the header and the end-of-contents octets.
struct DerElement {
    std::uint8_t Tag = 0;
    std::span<const std::uint8_t> Value;
    // The whole element, header (and end-of-contents octets) included.
    std::span<const std::uint8_t> Encoding;
};

// Reads consecutive elements from a byte range without copying. Besides DER it takes what BER writers
// produce: indefinite lengths on constructed elements and strings split into segments. Only one-byte
// tags occur in the structures read here; anything else is refused, as is nesting beyond MaxDepth.
class DerReader {
public:
    static constexpr int MaxDepth = 64;

    explicit DerReader(std::span<const std::uint8_t> bytes) noexcept : rest_(bytes) {}

    [[nodiscard]] bool AtEnd() const noexcept { return rest_.empty(); }
    [[nodiscard]] bool NextTagIs(std::uint8_t tag) const noexcept { return !rest_.empty() && rest_[0] == tag; }

    DerElement Read();
    // Reads the next element and refuses it unless it carries the tag.
    DerElement Read(std::uint8_t tag);
    // Reads a string whose primitive form carries the tag (OCTET STRING, or one tagged implicitly) in either
    // form; a segmented one is joined into a buffer of the arena.
    std::span<const std::uint8_t> ReadString(std::uint8_t primitiveTag, WipedBufferArena& arena);
    std::span<const std::uint8_t> ReadOctetString(WipedBufferArena& arena) {
        return ReadString(DerTag::OctetString, arena);
    }
    // Refuses anything left over.
    void ExpectEnd() const;

private:
    std::span<const std::uint8_t> rest_;
};

// The bytes of a string element in either form (see ReadString).
[[nodiscard]] std::span<const std::uint8_t> DerStringValue(const DerElement& element, WipedBufferArena& arena);

// A non-negative INTEGER that fits 64 bits.
[[nodiscard]] std::uint64_t DerUnsigned(const DerElement& integer);

} // namespace Korvane::Pallox::Core::Certificates
