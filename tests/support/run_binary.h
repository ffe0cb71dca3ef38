// Runs the game's own binary, as a player or a script would, for the tests of the program as a whole.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/engine_world.h"

#ifndef KORBO_BINARY
#error "a test that runs the game defines KORBO_BINARY as the path of the korbo binary (see tests/app/CMakeLists.txt)"
#endif

namespace korbo_test {

/// How a run of the binary ended: its exit status (-1 when it did not exit by itself) and all it
/// wrote to standard output and standard error.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs `korbo ARGS` (a shell command line: quote what needs quoting) and waits for it to end.
inline Outcome run_korbo(const std::string& args) {
    Outcome r;
    TempDir errors;
    std::string cmd = std::string(KORBO_BINARY) + " " + args + " 2>" + errors.file("stderr");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 65536> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = errors.read("stderr");
    return r;
}

}  // namespace korbo_test
