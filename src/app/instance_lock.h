// One game per working directory: a lock on a file there, held for the process's whole life.
#pragma once

#include <string>

/// Takes the lock of the working directory `dir` (its file korbo.lock, made when missing). The
/// kernel lets it go when the process ends, however it ends. False, with the reason, when another
/// game holds it; true also when the directory cannot hold a lock file, since such a game writes
/// nothing there.
bool lock_working_directory(const std::string& dir, std::string& error);
