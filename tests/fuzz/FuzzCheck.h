#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzz run on a broken promise, naming it; libFuzzer keeps the input.
inline void fuzzCheck(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}
