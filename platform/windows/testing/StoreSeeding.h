#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvane::Pallox::Platform::Windows::Testing {

// Puts one certificate into the current user's "MY" store for the life of the object and removes it
// again. From a PFX, the key-bearing certificate's key goes into a key container of its own (one import
// replaces the key of the previous one in the platform's shared container), and the stored certificate
// points at that container, so several seeded certificates sign each with its own key.
class SeededStoreCertificate {
public:
    // The first key-bearing certificate of the PFX, with its key.
    SeededStoreCertificate(std::span<const std::uint8_t> pfx, const std::wstring& password);
    // A certificate without any key.
    explicit SeededStoreCertificate(std::span<const std::uint8_t> der);
    SeededStoreCertificate(const SeededStoreCertificate&) = delete;
    SeededStoreCertificate& operator=(const SeededStoreCertificate&) = delete;
    SeededStoreCertificate(SeededStoreCertificate&&) = delete;
    SeededStoreCertificate& operator=(SeededStoreCertificate&&) = delete;
    ~SeededStoreCertificate();

    [[nodiscard]] const std::vector<std::uint8_t>& Der() const noexcept { return der_; }
    // Empty for a certificate without key.
    [[nodiscard]] const std::wstring& ContainerName() const noexcept { return container_; }

private:
    void AddToStore(unsigned keySpec);

    std::vector<std::uint8_t> der_;
    std::wstring container_;
};

} // namespace Korvane::Pallox::Platform::Windows::Testing
