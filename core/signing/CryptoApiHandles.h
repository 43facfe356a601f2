#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <utility>
#include <wincrypt.h>

namespace Korvane::Pallox::Core::Signing {

// A CryptoAPI provider handle; released at the end only when this object owns it, since a provider
// that came with a certificate may belong to someone else.
class CryptProvider {
public:
    CryptProvider() noexcept = default;
    CryptProvider(HCRYPTPROV handle, bool owned) noexcept : handle_(handle), owned_(owned) {}
    CryptProvider(const CryptProvider&) = delete;
    CryptProvider& operator=(const CryptProvider&) = delete;
    CryptProvider(CryptProvider&& other) noexcept
        : handle_(std::exchange(other.handle_, 0)), owned_(std::exchange(other.owned_, false)) {}
    CryptProvider& operator=(CryptProvider&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, 0);
            owned_ = std::exchange(other.owned_, false);
        }
        return *this;
    }
    ~CryptProvider() { Reset(); }

    [[nodiscard]] HCRYPTPROV Get() const noexcept { return handle_; }
    [[nodiscard]] explicit operator bool() const noexcept { return handle_ != 0; }

private:
    void Reset() noexcept {
        if (handle_ != 0 && owned_) {
            CryptReleaseContext(handle_, 0);
        }
        handle_ = 0;
        owned_ = false;
    }

    HCRYPTPROV handle_ = 0;
    bool owned_ = false;
};

// A CryptoAPI key or hash object, always owned.
template <typename Handle, BOOL(WINAPI* Destroy)(Handle)> class CryptObject {
public:
    CryptObject() noexcept = default;
    explicit CryptObject(Handle handle) noexcept : handle_(handle) {}
    CryptObject(const CryptObject&) = delete;
    CryptObject& operator=(const CryptObject&) = delete;
    CryptObject(CryptObject&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    CryptObject& operator=(CryptObject&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, 0);
        }
        return *this;
    }
    ~CryptObject() { Reset(); }

    [[nodiscard]] Handle Get() const noexcept { return handle_; }
    [[nodiscard]] Handle* Receive() noexcept {
        Reset();
        return &handle_;
    }

private:
    void Reset() noexcept {
        if (handle_ != 0) {
            Destroy(handle_);
            handle_ = 0;
        }
    }

    Handle handle_ = 0;
};

using CryptKey = CryptObject<HCRYPTKEY, CryptDestroyKey>;
using CryptHash = CryptObject<HCRYPTHASH, CryptDestroyHash>;

} // namespace Korvane::Pallox::Core::Signing
