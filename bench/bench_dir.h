// A benchmark process's own temporary working folder, so that two benchmarks, or two runs of one, never
// read or write each other's files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

/// A folder of this process's own under the system's temporary folder (`korbo-bench-XXXXXX`), made on
/// first use and removed with everything in it when the process ends.
inline const std::filesystem::path& own_dir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string t = (std::filesystem::temp_directory_path() / "korbo-bench-XXXXXX").string();
            if (mkdtemp(t.data())) path = t;
        }
        ~Dir() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    static Dir dir;
    return dir.path;
}

/// A folder named `name` inside the process's own, made if missing.
inline std::string own_dir(const std::string& name) {
    std::filesystem::path p = own_dir() / name;
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace bench
