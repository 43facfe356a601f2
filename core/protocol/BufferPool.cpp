/*
 * Lends fixed-size byte buffers and takes them back. Rent hands out a kept buffer or allocates a
 * new one, and the RentedBuffer destructor passes it to Return. The list of idle buffers is shared
 * state, touched only under the mutex.
 */
#include "core/protocol/BufferPool.h"

#include <utility>

namespace Korvane::Pallox::Core::Protocol {

RentedBuffer::RentedBuffer(BufferPool& pool, std::unique_ptr<std::uint8_t[]> storage) noexcept
    : pool_(pool), storage_(std::move(storage)) {}

// The pool is held by reference, so it has to outlive every buffer rented from it.
RentedBuffer::~RentedBuffer() {
    pool_.Return(std::move(storage_));
}

std::span<std::uint8_t> RentedBuffer::Bytes() const noexcept {
    return {storage_.get(), BufferPool::BufferSize};
}

BufferPool& BufferPool::Shared() {
    static BufferPool pool;
    return pool;
}

RentedBuffer BufferPool::Rent() {
    {
        const std::scoped_lock lock(mutex_);
        if (!available_.empty()) {
            auto storage = std::move(available_.back());
            available_.pop_back();
            return {*this, std::move(storage)};
        }
    }
    // Reached only with the lock released, so a slow allocation does not block other threads. The
    // new bytes are uninitialized.
    return {*this, std::make_unique_for_overwrite<std::uint8_t[]>(BufferSize)};
}

void BufferPool::Return(std::unique_ptr<std::uint8_t[]> storage) noexcept {
    const std::scoped_lock lock(mutex_);
    try {
        available_.push_back(std::move(storage));
    } catch (const std::bad_alloc&) {
        // The pool could not grow its list; the buffer is simply freed.
    }
}

} // namespace Korvane::Pallox::Core::Protocol
