#pragma once

#include <cstdio>
#include <cstdlib>

// A harness states an invariant with FUZZ_CHECK; breaking it is a finding, so the process aborts
// and libFuzzer keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
