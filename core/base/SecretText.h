#pragma once

#include <cstddef>
#include <memory_resource>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Base {

// A password as UTF-16 code units that is overwritten with zeros when wiped and when destroyed.
// Copies are not allowed, so no stray copy of a secret is left behind; moving leaves the source empty.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::span<const char16_t> units) : SecretText(units, std::pmr::new_delete_resource()) {}
    // The units kept in the given memory, which a test lends to see the bytes the secret leaves behind.
    SecretText(std::span<const char16_t> units, std::pmr::memory_resource* memory)
        : units_(units.begin(), units.end(), memory) {}
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept : units_(std::move(other.units_)) { other.units_.clear(); }
    SecretText& operator=(SecretText&& other) noexcept {
        if (this != &other) {
            Wipe();
            if (units_.get_allocator() == other.units_.get_allocator()) {
                units_ = std::move(other.units_);
            } else {
                // Units in another memory are copied over, so the source's copy is wiped here.
                units_.assign(other.units_.begin(), other.units_.end());
                other.Wipe();
            }
            other.units_.clear();
        }
        return *this;
    }
    ~SecretText() { Wipe(); }

    [[nodiscard]] std::span<const char16_t> Units() const noexcept { return units_; }
    [[nodiscard]] std::size_t Size() const noexcept { return units_.size(); }
    [[nodiscard]] bool Empty() const noexcept { return units_.empty(); }

    // Zeroes every unit in place (the length stays, so a caller can check the wipe).
    void Wipe() noexcept {
        volatile char16_t* data = units_.data();
        for (std::size_t i = 0; i < units_.size(); ++i) {
            data[i] = 0;
        }
    }

private:
    std::pmr::vector<char16_t> units_{std::pmr::new_delete_resource()};
};

} // namespace Korvane::Pallox::Core::Base
