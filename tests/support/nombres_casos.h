// Test-case names from numbers: a parameterised case is listed as its data, not as its bytes.
#pragma once

#include <cstdio>
#include <string>

namespace korbo_test {

/// A number as a test name can hold it: 245 -> "245", 294.9 -> "294_9", -42 -> "minus42".
inline std::string como_nombre(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v < 0 ? -v : v);
    std::string s = v < 0 ? "minus" : "";
    for (const char* c = b; *c; ++c) s += *c == '.' ? '_' : *c;
    return s;
}

}  // namespace korbo_test
