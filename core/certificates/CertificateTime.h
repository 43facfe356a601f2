#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <ratio>

namespace Korvane::Pallox::Core::Certificates {

// A moment of a certificate's validity, in whole 100-nanosecond ticks since 1601-01-01 UTC: the platform's
// own unit, whose range holds every date a certificate can carry (years 1601 to 9999), where the system
// clock's nanoseconds only reach from 1677 to 2262. Any moment of the system clock converts into it, and
// nothing converts back, so a far date is never pressed into the system clock's range.
class CertificateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    constexpr CertificateTime() noexcept = default;
    // A moment of the system clock at any precision, cut to the tick at or before it. Implicit, since every
    // moment of the system clock fits.
    template <class Duration>
    constexpr CertificateTime(std::chrono::sys_time<Duration> time) noexcept
        : sinceEpoch_(std::chrono::floor<Ticks>(time.time_since_epoch()) + UnixEpoch) {}

    [[nodiscard]] static constexpr CertificateTime FromTicksSince1601(std::int64_t ticks) noexcept {
        return CertificateTime{Ticks(ticks)};
    }

    // The UTC calendar day the moment falls on.
    [[nodiscard]] constexpr std::chrono::year_month_day UtcDate() const noexcept {
        return {std::chrono::floor<std::chrono::days>(std::chrono::sys_time<Ticks>(sinceEpoch_ - UnixEpoch))};
    }

    constexpr bool operator==(const CertificateTime&) const noexcept = default;
    constexpr std::strong_ordering operator<=>(const CertificateTime& other) const noexcept {
        return sinceEpoch_.count() <=> other.sinceEpoch_.count();
    }

    friend constexpr CertificateTime operator+(CertificateTime time, Ticks offset) noexcept {
        return CertificateTime(time.sinceEpoch_ + offset);
    }
    friend constexpr CertificateTime operator-(CertificateTime time, Ticks offset) noexcept {
        return CertificateTime(time.sinceEpoch_ - offset);
    }
    friend constexpr Ticks operator-(CertificateTime later, CertificateTime earlier) noexcept {
        return later.sinceEpoch_ - earlier.sinceEpoch_;
    }

private:
    // 1970-01-01 UTC, the system clock's epoch, counted from 1601-01-01.
    static constexpr Ticks UnixEpoch{116'444'736'000'000'000};

    constexpr explicit CertificateTime(Ticks sinceEpoch) noexcept : sinceEpoch_(sinceEpoch) {}

    Ticks sinceEpoch_{};
};

} // namespace Korvane::Pallox::Core::Certificates
