// The working directory's lock: flock on korbo.lock, never closed, so the kernel ends it with us.
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

bool lock_working_directory(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Close-on-exec: a browser the game opens must not go on holding the lock after the game ends.
    const std::string path = (std::filesystem::path(dir) / "korbo.lock").string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // held until the process ends
    const int why = errno;
    ::close(fd);
    if (why != EWOULDBLOCK) return true;
    error = "Korbo is already running on " + dir + "; close it first, or give this one another --workdir";
    return false;
}
