// The operator's tools: korbo-levels admin remove ID | list-recent N | stats, against either backend.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace level_server {

/// Runs `korbo-levels admin ARGS...` (ARGS without the word "admin"); prints to `out`, errors to
/// `err`. Returns the exit status: 0 done, 1 the level or the database was not found or failed, 2 a
/// bad command line.
int run_admin(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

/// The text of `korbo-levels admin --help`.
extern const char* const admin_usage_text;

}  // namespace level_server
