#pragma once

#include "core/certificates/WipedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// Owns the bytes a PKCS#12 walk has to assemble (segmented strings, decrypted contents): each buffer
// keeps its place while the arena lives, so spans into it stay valid, and every one is wiped at the end.
class WipedBufferArena {
public:
    WipedBufferArena() = default;
    WipedBufferArena(const WipedBufferArena&) = delete;
    WipedBufferArena& operator=(const WipedBufferArena&) = delete;
    ~WipedBufferArena() = default;

    [[nodiscard]] std::span<std::uint8_t> Allocate(std::size_t size) { return buffers_.emplace_back(size).Span(); }
    // Takes a buffer over; its bytes stay where they are.
    [[nodiscard]] std::span<const std::uint8_t> Keep(WipedBuffer<std::uint8_t> buffer) {
        return buffers_.emplace_back(std::move(buffer)).Span();
    }

private:
    std::deque<WipedBuffer<std::uint8_t>> buffers_;
};

} // namespace Korvane::Pallox::Core::Certificates
