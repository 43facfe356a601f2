#pragma once

#include "platform/win32/NativeLibrary.h"

#include <atomic>

namespace Korvane::Pallox::Platform::Win32 {

template <typename Pointer> class BoundFunction;

// A function of a library, looked up at its first call and called directly after that. Pointer is the
// type of a pointer to the SDK prototype, so arguments and result pass through unchanged.
template <typename Result, typename... Args> class BoundFunction<Result (*)(Args...)> {
public:
    using Pointer = Result (*)(Args...);

    constexpr BoundFunction(NativeLibrary& library, const char* name) noexcept : library_(&library), name_(name) {}
    BoundFunction(const BoundFunction&) = delete;
    BoundFunction& operator=(const BoundFunction&) = delete;

    // Throws NativeLoadException when the function cannot be bound; the next call tries again.
    Result operator()(Args... args) { return Address()(args...); }

    [[nodiscard]] bool IsBound() const noexcept { return address_.load(std::memory_order_acquire) != nullptr; }

private:
    Pointer Address() {
        Pointer address = address_.load(std::memory_order_acquire);
        if (address == nullptr) {
            // Through the generic function pointer type, which GCC accepts for any function signature.
            address = reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(library_->Resolve(name_)));
            address_.store(address, std::memory_order_release);
        }
        return address;
    }

    NativeLibrary* library_;
    const char* name_;
    std::atomic<Pointer> address_{nullptr};
};

} // namespace Korvane::Pallox::Platform::Win32
