#pragma once

#include <algorithm>
#include <span>

// The code-unit sets of the product's text checks, written out here as ranges: the fuzz targets' reference,
// apart from the product's own tests of them.
namespace Korvane::Pallox::Tests::Fuzz {

struct UnitRange {
    char16_t First;
    char16_t Last;
};

// Controls (C0, DEL, C1); the Arabic letter mark; the left-to-right and right-to-left marks; the line and
// paragraph separators; the embeddings, pop and overrides; the isolates and their pop.
inline constexpr UnitRange UnsafeUnits[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x061C, 0x061C}, {0x200E, 0x200F},
    {0x2028, 0x2029}, {0x202A, 0x202E}, {0x2066, 0x2069},
};

// Unicode's White_Space property within the Basic Multilingual Plane.
inline constexpr UnitRange WhiteSpaceUnits[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

inline bool InRanges(std::span<const UnitRange> ranges, char16_t unit) {
    return std::ranges::any_of(ranges, [unit](UnitRange range) { return unit >= range.First && unit <= range.Last; });
}

inline bool IsListedUnsafe(char16_t unit) {
    return InRanges(UnsafeUnits, unit);
}

inline bool IsListedWhiteSpace(char16_t unit) {
    return InRanges(WhiteSpaceUnits, unit);
}

} // namespace Korvane::Pallox::Tests::Fuzz
