/*
 * Builds DER elements with the shortest definite length and rewrites parsed elements in that form.
 * The public encoders hand their parts to Encode, which lays out header and contents in one
 * buffer. Reencode rewrites the children of a constructed element before encoding the parent,
 * because the parent's length depends on theirs.
 */
#include "core/certificates/DerWriter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

template <typename Parts> WipedBuffer<std::uint8_t> Encode(std::uint8_t tag, const Parts& parts) {
    // The parts are walked twice, first to size the buffer and then to fill it. A length of 300
    // (0x012C) takes two length octets, so 82 01 2C follows the tag.
    std::size_t length = 0;
    for (const auto& part : parts) {
        length += std::span<const std::uint8_t>(part).size();
    }
    std::size_t lengthOctets = 0;
    if (length >= 0x80) {
        for (std::size_t rest = length; rest != 0; rest >>= 8U) {
            ++lengthOctets;
        }
    }
    WipedBuffer<std::uint8_t> element(2 + lengthOctets + length);
    auto out = element.Span();
    out[0] = tag;
    if (lengthOctets == 0) {
        out[1] = static_cast<std::uint8_t>(length);
    } else {
        out[1] = static_cast<std::uint8_t>(0x80 | lengthOctets);
        for (std::size_t i = 0; i < lengthOctets; ++i) {
            out[2 + i] = static_cast<std::uint8_t>(length >> (8U * (lengthOctets - 1 - i)));
        }
    }
    std::size_t offset = 2 + lengthOctets;
    for (const auto& part : parts) {
        const std::span<const std::uint8_t> bytes(part);
        std::ranges::copy(bytes, out.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += bytes.size();
    }
    return element;
}

WipedBuffer<std::uint8_t> Reencode(const DerElement& element, WipedBufferArena& arena, int depth) {
    if (depth > DerReader::MaxDepth) {
        throw DerFormatError("elements nested too deeply");
    }
    // Has to come before the general constructed case, which would keep the segments as children.
    // Other constructed tags do go that way, even an implicitly tagged string such as 0xA0, as the
    // tag alone does not tell it from a structure.
    if (element.Tag == (DerTag::OctetString | DerTag::Constructed)) {
        return DerEncode(DerTag::OctetString, {DerStringValue(element, arena)});
    }
    if ((element.Tag & DerTag::Constructed) == 0) {
        return DerEncode(element.Tag, {element.Value});
    }
    std::vector<WipedBuffer<std::uint8_t>> children;
    DerReader reader(element.Value);
    while (!reader.AtEnd()) {
        children.push_back(Reencode(reader.Read(), arena, depth + 1));
    }
    return DerEncodeAll(element.Tag, children);
}

} // namespace

WipedBuffer<std::uint8_t> DerEncode(std::uint8_t tag, std::initializer_list<std::span<const std::uint8_t>> parts) {
    return Encode(tag, parts);
}

WipedBuffer<std::uint8_t> DerEncodeAll(std::uint8_t tag, std::span<const WipedBuffer<std::uint8_t>> parts) {
    std::vector<std::span<const std::uint8_t>> spans;
    spans.reserve(parts.size());
    for (const auto& part : parts) {
        spans.push_back(part.Span());
    }
    return Encode(tag, spans);
}

WipedBuffer<std::uint8_t> DerEncodeUnsigned(std::uint64_t value) {
    std::vector<std::uint8_t> bytes;
    // Runs at least once, so 0 becomes 02 01 00.
    do {
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(value & 0xFFU));
        value >>= 8U;
    } while (value != 0);
    // A set top bit would read as negative, so 128 becomes 02 02 00 80.
    if ((bytes.front() & 0x80U) != 0) {
        bytes.insert(bytes.begin(), 0);
    }
    return DerEncode(DerTag::Integer, {bytes});
}

WipedBuffer<std::uint8_t> ReencodeDefinite(const DerElement& element, WipedBufferArena& arena) {
    return Reencode(element, arena, 0);
}

} // namespace Korvane::Pallox::Core::Certificates
