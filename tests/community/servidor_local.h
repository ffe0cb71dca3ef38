// The real korbo-levels on a free loopback port with a throwaway database, for the tests that talk to it.
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/engine_world.h"

namespace korbo_test {

/// korbo-levels on a free loopback port with a database in a temporary directory, stopped when it goes.
class LevelServer {
public:
    explicit LevelServer(const TempDir& dir) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            ::close(out[0]);
            std::string db = dir.file("levels.db");
            execl(KORBO_LEVELS_BIN, KORBO_LEVELS_BIN, "--listen", "127.0.0.1:0", "--db", db.c_str(), "--log", "off",
                  "--upload-limit", "0", "--rating-limit", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        port_ = read_port();
        if (port_ > 0 && !healthy()) port_ = -1;
    }
    ~LevelServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            bool gone = false;
            for (int i = 0; i < 300 && !gone; ++i) {
                gone = waitpid(pid_, &status, WNOHANG) == pid_;
                if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!gone) {
                ::kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        if (out_ >= 0) ::close(out_);
    }
    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

    /// -1 when the server did not come up.
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    /// The port of the "listening on 127.0.0.1:PORT" line the server prints once it listens.
    int read_port() {
        const std::string marker = "listening on 127.0.0.1:";
        std::string text;
        char buf[256];
        while (true) {
            size_t at = text.find(marker);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return std::atoi(text.c_str() + at + marker.size());
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) return -1;
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return -1;
            text.append(buf, static_cast<size_t>(n));
        }
    }
    bool healthy() {
        httplib::Client c("127.0.0.1", port_);
        for (int i = 0; i < 200; ++i) {
            if (auto r = c.Get("/health"); r && r->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = -1;
};

/// A request straight to the server, as another device would send it; the reply's body, or "" on failure.
inline std::string pedir_al_servidor(const LevelServer& s, const std::string& ruta, const std::string& cuerpo) {
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Post(ruta, cuerpo, "application/x-www-form-urlencoded");
    return r ? r->body : std::string();
}

}  // namespace korbo_test
