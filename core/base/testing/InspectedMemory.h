#pragma once

#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Base::Testing {

// Memory that records what each block of UTF-16 units held at the moment it was given back: what anyone
// reading freed memory would find there.
class InspectedMemory final : public std::pmr::memory_resource {
public:
    [[nodiscard]] std::vector<std::u16string> Released() const {
        const std::scoped_lock lock(mutex_);
        return released_;
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        {
            const std::scoped_lock lock(mutex_);
            released_.emplace_back(static_cast<const char16_t*>(block), bytes / sizeof(char16_t));
        }
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    }
    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    mutable std::mutex mutex_;
    std::vector<std::u16string> released_;
};

} // namespace Korvane::Pallox::Core::Base::Testing
