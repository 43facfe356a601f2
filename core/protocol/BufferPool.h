#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

class BufferPool;

// One buffer on loan from a pool; it goes back when this owner is destroyed, whatever the exit path.
class RentedBuffer {
public:
    RentedBuffer(BufferPool& pool, std::unique_ptr<std::uint8_t[]> storage) noexcept;
    RentedBuffer(const RentedBuffer&) = delete;
    RentedBuffer& operator=(const RentedBuffer&) = delete;
    RentedBuffer(RentedBuffer&&) = delete;
    RentedBuffer& operator=(RentedBuffer&&) = delete;
    ~RentedBuffer();

    [[nodiscard]] std::span<std::uint8_t> Bytes() const noexcept;

private:
    BufferPool& pool_;
    std::unique_ptr<std::uint8_t[]> storage_;
};

// Reusable scratch buffers of BufferSize bytes shared by the whole process, so that discarding large
// inputs never allocates per call. Returned buffers are kept as they are, not cleared.
class BufferPool {
public:
    static constexpr std::size_t BufferSize = 16384;

    [[nodiscard]] static BufferPool& Shared();

    [[nodiscard]] RentedBuffer Rent();

private:
    friend class RentedBuffer;
    void Return(std::unique_ptr<std::uint8_t[]> storage) noexcept;

    std::mutex mutex_;
    std::vector<std::unique_ptr<std::uint8_t[]>> available_;
};

} // namespace Korvane::Pallox::Core::Protocol
