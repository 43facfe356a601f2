#pragma once

#include <utility>

namespace Korvane::Pallox::Platform::Win32 {

// How one kind of handle is released: its type, the value that owns nothing, and the release call.
template <typename Handle, auto Release, Handle Empty = Handle{}> struct HandleTraits {
    using Type = Handle;
    static constexpr Handle Invalid = Empty;
    static void Close(Handle handle) noexcept { static_cast<void>(Release(handle)); }
};

// Owns one handle of the kind its traits describe and releases it when the owner goes. Movable, never
// copied; every platform resource of the program is held by one of these (see UniqueHandles.h).
template <typename Traits> class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept = default;
    // Takes over a handle the caller already owns.
    explicit UniqueHandle(Type handle) noexcept : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~UniqueHandle() { reset(); }

    [[nodiscard]] Type get() const noexcept { return handle_; }
    [[nodiscard]] explicit operator bool() const noexcept { return handle_ != Traits::Invalid; }

    // Gives the handle up without releasing it.
    [[nodiscard]] Type release() noexcept { return std::exchange(handle_, Traits::Invalid); }
    // Releases the handle held, if any, and holds the new one.
    void reset(Type handle = Traits::Invalid) noexcept {
        const Type old = std::exchange(handle_, handle);
        if (old != Traits::Invalid) {
            Traits::Close(old);
        }
    }
    // Releases the handle held and gives the place where a call may write a new one.
    [[nodiscard]] Type* put() noexcept {
        reset();
        return &handle_;
    }

private:
    Type handle_ = Traits::Invalid;
};

} // namespace Korvane::Pallox::Platform::Win32
