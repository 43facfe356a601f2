#include "remote/Punycode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Korvane::Pallox::Remote {

namespace {

// The parameters RFC 3492 fixes for Punycode. Encoder and decoder must share them, so a changed
// value yields names that others decode differently.
constexpr std::uint64_t Base = 36;
constexpr std::uint64_t TMin = 1;
constexpr std::uint64_t TMax = 26;
constexpr std::uint64_t Skew = 38;
constexpr std::uint64_t Damp = 700;
constexpr std::uint64_t InitialBias = 72;
constexpr char32_t InitialN = 0x80;

// 0 to 25 give a to z and 26 to 35 give 0 to 9; the value must be below Base.
char Digit(std::uint64_t value) noexcept {
    return value < 26 ? static_cast<char>('a' + value) : static_cast<char>('0' + (value - 26));
}

// Gives the bias for the next number from the size of the last. The first delta is damped far more
// strongly than later ones: 745 with 6 points becomes 1, and the bias 36 * 1 / 39 = 0.
std::uint64_t Adapt(std::uint64_t delta, std::uint64_t points, bool first) noexcept {
    delta = first ? delta / Damp : delta / 2;
    delta += delta / points;
    std::uint64_t k = 0;
    while (delta > ((Base - TMin) * TMax) / 2) {
        delta /= Base - TMin;
        k += Base;
    }
    return k + (Base - TMin + 1) * delta / (delta + Skew);
}

std::vector<char32_t> CodePoints(Core::Base::TextView text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10U) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
        }
    }
    return points;
}

std::string EncodeLabel(const std::vector<char32_t>& label) {
    std::string output;
    for (const char32_t c : label) {
        if (c < InitialN) {
            output += static_cast<char>(c);
        }
    }
    const std::uint64_t basic = output.size();
    // A label of ASCII only goes out without prefix. So does an empty one, which keeps the final
    // dot of "example.".
    if (basic == label.size()) {
        return output;
    }
    if (basic > 0) {
        output += '-';
    }
    char32_t n = InitialN;
    std::uint64_t delta = 0;
    std::uint64_t bias = InitialBias;
    for (std::uint64_t handled = basic; handled < label.size(); ++delta, ++n) {
        // Starts at the highest code point, so the minimum finds the smallest one not yet written.
        char32_t next = U'\U0010FFFF';
        for (const char32_t c : label) {
            if (c >= n) {
                next = std::min(next, c);
            }
        }
        // Skipping a code point passes over every place it could have been inserted, which is
        // handled + 1 places each.
        delta += static_cast<std::uint64_t>(next - n) * (handled + 1);
        n = next;
        for (const char32_t c : label) {
            if (c < n) {
                ++delta;
            }
            if (c != n) {
                continue;
            }
            // For "bücher" delta is 124 * 6 = 744, plus 1 for the b before the ü. 745 is written
            // as k, v, a, and the label becomes "xn--bcher-kva".
            std::uint64_t q = delta;
            for (std::uint64_t k = Base;; k += Base) {
                const std::uint64_t t = k <= bias ? TMin : (k >= bias + TMax ? TMax : k - bias);
                // A digit below its threshold marks the end of the number, which is why the
                // remainder is written after the loop.
                if (q < t) {
                    break;
                }
                output += Digit(t + (q - t) % (Base - t));
                q = (q - t) / (Base - t);
            }
            output += Digit(q);
            bias = Adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
    }
    return "xn--" + output;
}

} // namespace

std::string AsciiHostName(Core::Base::TextView host) {
    std::string ascii;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find(u'.', start);
        const auto label = host.substr(start, dot == Core::Base::TextView::npos ? host.size() - start : dot - start);
        ascii += EncodeLabel(CodePoints(label));
        if (dot == Core::Base::TextView::npos) {
            return ascii;
        }
        ascii += '.';
        start = dot + 1;
    }
}

} // namespace Korvane::Pallox::Remote
