// Small helpers shared by the level server tests: temporary directories, level texts, an HTTP client.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

/// The status and body of one reply read by `post_from`; status -1 when there was none.
struct Sent {
    int status = -1;
    std::string body;
};

/// One POST on a connection of its own from the loopback address `source` (such as 127.0.0.2, to be
/// another client than 127.0.0.1) to `port`, with an X-Forwarded-For header when one is given.
inline Sent post_from(const char* source, int port, const std::string& path, const std::string& body,
                      const std::string& forwarded = "") {
    Sent out;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return out;
    }
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n";
    if (!forwarded.empty()) request += "X-Forwarded-For: " + forwarded + "\r\n";
    request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    for (size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (reply.rfind("HTTP/1.1 ", 0) != 0) return out;
    out.status = std::stoi(reply.substr(9, 3));
    size_t head_end = reply.find("\r\n\r\n");
    if (head_end != std::string::npos) out.body = reply.substr(head_end + 4);
    return out;
}

}  // namespace server_test
