// Working-directory files with atomic replacement.
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Keeps files in one directory, which the constructor creates level by level and then probes once
// for write access. That result decides whether write_atomic does anything; reading, exists and
// remove go ahead regardless. File names are joined to the stored path as plain text. A write
// fills a temporary file completely and syncs it before renaming it over the target.
bool make_dirs(const std::string& path, std::string& error) {
    std::string partial;
    for (size_t i = 0; i < path.size(); ++i) {
        partial += path[i];
        if ((path[i] == '/' && i > 0) || i + 1 == path.size()) {
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                error = partial + ": " + std::strerror(errno);
                return false;
            }
        }
    }
    return true;
}

// write may take only part of the data, so the loop drops what was taken and sends the rest; an
// interrupting signal just means another try.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

WorkDir::WorkDir(std::string path) : path_(std::move(path)) {
    if (path_.empty()) path_ = ".";
    if (path_.back() != '/') path_ += '/';
    std::string error;
    if (!make_dirs(path_, error)) {
        problem_ = "cannot create the working directory " + error;
    } else if (access(path_.c_str(), W_OK | X_OK) != 0) {
        // A read-only directory that already exists passes make_dirs, hence the separate access
        // test.
        problem_ = "the working directory " + path_ + " is not writable: " + std::strerror(errno);
    } else {
        writable_ = true;
    }
}

std::string WorkDir::default_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/korbo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/korbo";
}

bool WorkDir::exists(std::string_view name) const {
    struct stat st {};
    return stat(full(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WorkDir::remove(std::string_view name) const { return ::unlink(full(name).c_str()) == 0; }

std::optional<std::string> WorkDir::read(std::string_view name) const {
    std::ifstream in(full(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string; nullopt means the file could not be opened.
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> WorkDir::read_first_line(std::string_view name) const {
    auto text = read(name);
    if (!text) return std::nullopt;
    size_t end = text->find_first_of("\r\n");
    if (end != std::string::npos) text->resize(end);
    return text;
}

bool WorkDir::write_atomic(std::string_view name, std::string_view content) const {
    if (!writable_) return false;
    std::string target = full(name);
    // The temporary file sits beside its target because rename replaces atomically only within one
    // filesystem.
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    // close stands before ok so that the descriptor is released even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the directory makes the rename itself durable.
    int dir = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
