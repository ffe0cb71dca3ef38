// The working directory: where the settings and level files live, written atomically.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WorkDir {
public:
    /// Uses (and creates) the directory. When it cannot be created or written, `writable()` is
    /// false, `problem()` says why once, and every write fails quietly: the game still runs.
    explicit WorkDir(std::string path);

    /// $XDG_DATA_HOME/korbo, else ~/.local/share/korbo.
    static std::string default_path();

    /// The directory with a trailing '/'; file names are appended to it as they are.
    const std::string& path() const { return path_; }
    bool writable() const { return writable_; }
    const std::string& problem() const { return problem_; }

    std::string full(std::string_view name) const { return path_ + std::string(name); }
    bool exists(std::string_view name) const;
    bool remove(std::string_view name) const;
    std::optional<std::string> read(std::string_view name) const;
    /// Writes through a temporary file, fsync and rename, so a crash leaves the old or the new file.
    bool write_atomic(std::string_view name, std::string_view content) const;
    /// The first line of a file, without its line break.
    std::optional<std::string> read_first_line(std::string_view name) const;

private:
    std::string path_;
    bool writable_ = false;
    std::string problem_;
};

}  // namespace engine
