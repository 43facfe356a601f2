#include "core/certificates/DerReader.h"

#include <cstddef>

namespace Korvane::Pallox::Core::Certificates {

DerElement DerReader::Read() {
    if (rest_.size() < 2) {
        throw DerFormatError("truncated element");
    }
    const std::uint8_t tag = rest_[0];
    if ((tag & 0x1F) == 0x1F) {
        throw DerFormatError("multi-byte tags are not supported");
    }
    std::size_t offset = 2;
    std::size_t length = rest_[1];
    if (length == 0x80) {
        throw DerFormatError("indefinite lengths are not DER");
    }
    if (length > 0x80) {
        const std::size_t octets = length & 0x7F;
        if (octets > sizeof(std::size_t) || rest_.size() < offset + octets) {
            throw DerFormatError("bad length");
        }
        length = 0;
        for (std::size_t i = 0; i < octets; ++i) {
            length = (length << 8U) | rest_[offset + i];
        }
        offset += octets;
    }
    if (length > rest_.size() - offset) {
        throw DerFormatError("element longer than its container");
    }
    DerElement element{tag, rest_.subspan(offset, length)};
    rest_ = rest_.subspan(offset + length);
    return element;
}

DerElement DerReader::Read(std::uint8_t tag) {
    if (!NextTagIs(tag)) {
        throw DerFormatError("unexpected element");
    }
    return Read();
}

void DerReader::ExpectEnd() const {
    if (!AtEnd()) {
        throw DerFormatError("unexpected data after the structure");
    }
}

std::uint64_t DerUnsigned(const DerElement& integer) {
    auto value = integer.Value;
    if (integer.Tag != DerTag::Integer || value.empty() || (value[0] & 0x80) != 0) {
        throw DerFormatError("not a non-negative integer");
    }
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
