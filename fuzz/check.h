// What every fuzz target shares: a check that stops the run with the input's fault named.
#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the fuzzer with a message when a property of a reader does not hold; libFuzzer then keeps
/// the input that broke it as a crash file.
#define FUZZ_CHECK(cond, what)                                                               \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, \
                         what, #cond);                                                       \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
