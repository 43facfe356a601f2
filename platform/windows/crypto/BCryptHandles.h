#pragma once

// clang-format off: bcrypt.h needs windows.h before it.
#include <windows.h>

#include <bcrypt.h>
// clang-format on

#include <memory>
#include <type_traits>

namespace Korvane::Pallox::Platform::Windows {

struct BCryptAlgorithmCloser {
    void operator()(BCRYPT_ALG_HANDLE algorithm) const noexcept { BCryptCloseAlgorithmProvider(algorithm, 0); }
};

struct BCryptKeyDestroyer {
    void operator()(BCRYPT_KEY_HANDLE key) const noexcept { BCryptDestroyKey(key); }
};

// CNG algorithm providers and keys, closed or destroyed when their owner goes.
using BCryptAlgorithm = std::unique_ptr<std::remove_pointer_t<BCRYPT_ALG_HANDLE>, BCryptAlgorithmCloser>;
using BCryptKey = std::unique_ptr<std::remove_pointer_t<BCRYPT_KEY_HANDLE>, BCryptKeyDestroyer>;

} // namespace Korvane::Pallox::Platform::Windows
