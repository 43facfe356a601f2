#pragma once

#include <cstdio>
#include <cstdlib>

namespace Korvane::Pallox::Tests::Fuzz {

// A property that a wrong answer breaks: when it does not hold, the fuzzer stops and keeps the input.
inline void Check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "korvane-pallox: fuzz property broken: %s\n", property);
        std::abort();
    }
}

} // namespace Korvane::Pallox::Tests::Fuzz
