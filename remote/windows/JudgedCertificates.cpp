/*
 * Keeps at most one certificate per server in a flat list searched front to back: Remember drops
 * the old entry before appending.
 */
#include "remote/windows/JudgedCertificates.h"

#include <algorithm>

namespace Korvane::Pallox::Remote {

const Remote::CertificateBytes* JudgedCertificates::Find(const HttpOrigin& origin) const {
    const auto found = std::ranges::find(judged_, origin, &decltype(judged_)::value_type::first);
    // Points into the vector, so a later Remember or Forget can invalidate it.
    return found == judged_.end() ? nullptr : &found->second;
}

void JudgedCertificates::Remember(const HttpOrigin& origin, Remote::CertificateBytes certificate) {
    Forget(origin);
    judged_.emplace_back(origin, std::move(certificate));
}

void JudgedCertificates::Forget(const HttpOrigin& origin) {
    std::erase_if(judged_, [&](const auto& entry) { return entry.first == origin; });
}

} // namespace Korvane::Pallox::Remote
