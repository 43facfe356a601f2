#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// A buffer for secrets derived from a password (encoded passwords, MAC keys): overwritten with zeros
// when wiped and when destroyed, never copied.
template <typename T> class WipedBuffer {
public:
    WipedBuffer() = default;
    explicit WipedBuffer(std::size_t size) : data_(size) {}
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;
    WipedBuffer(WipedBuffer&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    WipedBuffer& operator=(WipedBuffer&& other) noexcept {
        if (this != &other) {
            Wipe();
            data_ = std::move(other.data_);
            other.data_.clear();
        }
        return *this;
    }
    ~WipedBuffer() { Wipe(); }

    [[nodiscard]] std::span<T> Span() noexcept { return data_; }
    [[nodiscard]] std::span<const T> Span() const noexcept { return data_; }
    [[nodiscard]] T* Data() noexcept { return data_.data(); }
    [[nodiscard]] const T* Data() const noexcept { return data_.data(); }
    [[nodiscard]] std::size_t Size() const noexcept { return data_.size(); }

    // Zeroes every element in place; the size stays.
    void Wipe() noexcept {
        volatile T* data = data_.data();
        for (std::size_t i = 0; i < data_.size(); ++i) {
            data[i] = T{};
        }
    }

private:
    std::vector<T> data_;
};

} // namespace Korvane::Pallox::Core::Certificates
