#pragma once

#include "core/certificates/DerReader.h"
#include "core/certificates/WipedBuffer.h"
#include "core/certificates/WipedBufferArena.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// Encodes one element with a definite length; its contents are the parts, one after the other. The
// result is wiped like everything a rebuilt PKCS#12 file is made of, since keys may be among it.
[[nodiscard]] WipedBuffer<std::uint8_t> DerEncode(std::uint8_t tag,
                                                  std::initializer_list<std::span<const std::uint8_t>> parts);
[[nodiscard]] WipedBuffer<std::uint8_t> DerEncodeAll(std::uint8_t tag,
                                                     std::span<const WipedBuffer<std::uint8_t>> parts);
[[nodiscard]] WipedBuffer<std::uint8_t> DerEncodeUnsigned(std::uint64_t value);

// An element read from DER or BER, written again with definite lengths only and every segmented
// OCTET STRING joined; DerFormatError beyond DerReader::MaxDepth levels.
[[nodiscard]] WipedBuffer<std::uint8_t> ReencodeDefinite(const DerElement& element, WipedBufferArena& arena);

} // namespace Korvane::Pallox::Core::Certificates
