// Small helpers shared by the level server tests: temporary directories, level texts, an HTTP client.
#pragma once

#include <httplib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_string.h"

namespace server_test {

/// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korbo-levels-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// A valid level of `n` pieces: blocks in a row, then a spawn marker.
inline std::string level_text(int n = 3, double shift = 0) {
    std::vector<level::Piece> pieces;
    for (int i = 0; i + 1 < n; ++i) pieces.push_back({0, 48.0 * (i % 26) + shift, 672.0 - 48.0 * (i / 26 % 14)});
    pieces.push_back({48, 624 + 24, 96});
    return level::write_pieces(pieces);
}

inline int capital_os(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), 'O')); }

struct Answer {
    int status = 0;  ///< -1 when the request failed
    std::string body;
};

/// One kept-alive connection to a server on the loopback.
class Client {
public:
    /// `source`: a loopback address to connect from (all of 127.0.0.0/8 is this machine), so that one
    /// test can be several clients; empty is 127.0.0.1.
    explicit Client(int port, const std::string& source = "") : http_("127.0.0.1", port) {
        if (!source.empty()) http_.set_interface(source);
        http_.set_keep_alive(true);
        // The library sends headers and body in two writes; with Nagle on, the second waits for the
        // server's delayed acknowledgement of the first.
        http_.set_tcp_nodelay(true);
        http_.set_read_timeout(20, 0);
        http_.set_write_timeout(20, 0);
    }
    Answer post(const std::string& path, const std::string& body) {
        auto r = http_.Post(path.c_str(), body, "application/x-www-form-urlencoded");
        if (!r) return {-1, httplib::to_string(r.error())};
        return {r->status, r->body};
    }
    Answer get(const std::string& path) {
        auto r = http_.Get(path.c_str());
        if (!r) return {-1, httplib::to_string(r.error())};
        return {r->status, r->body};
    }

private:
    httplib::Client http_;
};

}  // namespace server_test
