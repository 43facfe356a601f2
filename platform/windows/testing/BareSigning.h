#pragma once

#include "platform/win32/UniqueHandles.h"

#include <cstdint>
#include <span>

// The bare platform sign-then-verify that the benchmarks measure the product's signing against.
namespace Korvane::Pallox::Platform::Windows::Testing {

// Ends the benchmark with one diagnostic line when a platform step fails.
void RequireStep(bool succeeded, const char* what);

void BareCngSignAndVerify(NCRYPT_KEY_HANDLE key, std::span<const std::uint8_t, 32> hash);
void BareCryptoApiSignAndVerify(HCRYPTPROV provider, DWORD keySpec, HCRYPTKEY publicKey,
                                std::span<const std::uint8_t, 32> hash);

} // namespace Korvane::Pallox::Platform::Windows::Testing
