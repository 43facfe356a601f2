/*
 * Splits DER or BER bytes into tag-length-value elements whose spans point into the input.
 * ParseElement decodes one header and checks its length against the bytes it was given. Read then
 * cuts the returned Encoding off the reader's remaining range, and nested structures are walked by
 * opening a new reader on an element's Value. Strings split into segments are measured by
 * JoinedSize, then copied by JoinInto into one arena buffer. Malformed input ends in
 * DerFormatError.
 */
#include "core/certificates/DerReader.h"

#include <algorithm>
#include <cstddef>

namespace Korvane::Pallox::Core::Certificates {
namespace {

// The element at the start of bytes. An indefinite length is resolved by reading its inner elements up
// to the end-of-contents octets; depth counts the indefinite elements being resolved at once.
DerElement ParseElement(std::span<const std::uint8_t> bytes, int depth) {
    if (depth > DerReader::MaxDepth) {
        throw DerFormatError("elements nested too deeply");
    }
    if (bytes.size() < 2) {
        throw DerFormatError("truncated element");
    }
    const std::uint8_t tag = bytes[0];
    if ((tag & 0x1F) == 0x1F) {
        throw DerFormatError("multi-byte tags are not supported");
    }
    if (tag == 0) {
        throw DerFormatError("end-of-contents out of place");
    }
    std::size_t offset = 2;
    std::size_t length = bytes[1];
    if (length == 0x80) {
        if ((tag & DerTag::Constructed) == 0) {
            throw DerFormatError("indefinite length on a primitive element");
        }
        std::size_t end = offset;
        // Each turn steps over one whole inner element, so zeros inside a value are not taken for
        // the end. For 30 80 02 01 05 00 00, end moves from 2 to 5, giving a 3-byte Value and a
        // 7-byte Encoding.
        for (;;) {
            if (bytes.size() - end < 2) {
                throw DerFormatError("missing end-of-contents");
            }
            if (bytes[end] == 0 && bytes[end + 1] == 0) {
                break;
            }
            end += ParseElement(bytes.subspan(end), depth + 1).Encoding.size();
        }
        return {tag, bytes.subspan(offset, end - offset), bytes.first(end + 2)};
    }
    if (length > 0x80) {
        const std::size_t octets = length & 0x7F;
        // Limiting the octets to the width of std::size_t keeps the shifts below from losing high
        // bits; 82 01 00 gives 256.
        if (octets > sizeof(std::size_t) || bytes.size() < offset + octets) {
            throw DerFormatError("bad length");
        }
        length = 0;
        for (std::size_t i = 0; i < octets; ++i) {
            length = (length << 8U) | bytes[offset + i];
        }
        offset += octets;
    }
    // Compared by subtraction because offset + length could wrap for a huge length; offset is at
    // most bytes.size() here.
    if (length > bytes.size() - offset) {
        throw DerFormatError("element longer than its container");
    }
    return {tag, bytes.subspan(offset, length), bytes.first(offset + length)};
}

bool IsConstructed(const DerElement& element) noexcept {
    return (element.Tag & DerTag::Constructed) != 0;
}

// The segments of a constructed string are OCTET STRINGs, themselves primitive or constructed.
std::size_t JoinedSize(const DerElement& element, int depth) {
    if (!IsConstructed(element)) {
        return element.Value.size();
    }
    if (depth > DerReader::MaxDepth) {
        throw DerFormatError("string segments nested too deeply");
    }
    std::size_t size = 0;
    DerReader segments(element.Value);
    while (!segments.AtEnd()) {
        const DerElement segment = segments.Read();
        if ((segment.Tag & ~DerTag::Constructed) != DerTag::OctetString) {
            throw DerFormatError("a string segment is not an OCTET STRING");
        }
        size += JoinedSize(segment, depth + 1);
    }
    return size;
}

// Needs a JoinedSize pass over the same element first: that pass checks segment tags and depth and
// sizes the destination, and nothing here repeats it.
std::size_t JoinInto(const DerElement& element, std::span<std::uint8_t> destination) {
    if (!IsConstructed(element)) {
        std::ranges::copy(element.Value, destination.begin());
        return element.Value.size();
    }
    std::size_t written = 0;
    DerReader segments(element.Value);
    while (!segments.AtEnd()) {
        written += JoinInto(segments.Read(), destination.subspan(written));
    }
    return written;
}

} // namespace

DerElement DerReader::Read() {
    // rest_ moves only after the parse succeeds, so a throw leaves the reader at the same element.
    DerElement element = ParseElement(rest_, 0);
    rest_ = rest_.subspan(element.Encoding.size());
    return element;
}

DerElement DerReader::Read(std::uint8_t tag) {
    if (!NextTagIs(tag)) {
        throw DerFormatError("unexpected element");
    }
    return Read();
}

std::span<const std::uint8_t> DerReader::ReadString(std::uint8_t primitiveTag, WipedBufferArena& arena) {
    if (!NextTagIs(primitiveTag) && !NextTagIs(static_cast<std::uint8_t>(primitiveTag | DerTag::Constructed))) {
        throw DerFormatError("unexpected element");
    }
    return DerStringValue(Read(), arena);
}

void DerReader::ExpectEnd() const {
    if (!AtEnd()) {
        throw DerFormatError("unexpected data after the structure");
    }
}

std::span<const std::uint8_t> DerStringValue(const DerElement& element, WipedBufferArena& arena) {
    if (!IsConstructed(element)) {
        // A primitive string is returned as a view of the input, a joined one as a view of the
        // arena, so callers have to keep both alive.
        return element.Value;
    }
    const std::span<std::uint8_t> joined = arena.Allocate(JoinedSize(element, 0));
    JoinInto(element, joined);
    return joined;
}

std::uint64_t DerUnsigned(const DerElement& integer) {
    auto value = integer.Value;
    if (integer.Tag != DerTag::Integer || value.empty() || (value[0] & 0x80) != 0) {
        throw DerFormatError("not a non-negative integer");
    }
    // A leading zero keeps the sign bit clear: 00 80 is 128, and nine bytes starting with 00 still
    // fit 64 bits.
    if (value.size() > 1 && value[0] == 0) {
        value = value.subspan(1);
    }
    if (value.size() > sizeof(std::uint64_t)) {
        throw DerFormatError("integer too large");
    }
    std::uint64_t result = 0;
    for (const std::uint8_t byte : value) {
        result = (result << 8U) | byte;
    }
    return result;
}

} // namespace Korvane::Pallox::Core::Certificates
