// The korbo-levels binary run by a test: its port from the listening line, its standard error, its end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server_fixtures.h"

namespace server_test {

// One run of the binary. Standard output is read for the listening line; standard error goes to a file.
class ServerProcess {
public:
    ServerProcess(const TempDir& dir, std::vector<std::string> args) : err_path_(dir.file("stderr-" + std::to_string(++runs_) + ".txt")) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            int err = ::open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out[1], STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            ::close(out[0]);
            // KORBO_LEVELS_BIN in the environment runs another build, such as an older one.
            const char* bin = std::getenv("KORBO_LEVELS_BIN") ? std::getenv("KORBO_LEVELS_BIN") : KORBO_LEVELS_BIN;
            std::vector<char*> argv{const_cast<char*>(bin)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin, argv.data());
            _exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~ServerProcess() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) ::close(out_);
    }

    /// The port from the listening line, or -1 when the process ends (or says nothing for a minute).
    int port() {
        std::string text;
        char buf[256];
        while (true) {
            const std::string marker = "listening on 127.0.0.1:";
            size_t at = text.find(marker);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) return std::stoi(text.substr(at + marker.size()));
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return -1;
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return -1;
            stdout_.append(buf, static_cast<size_t>(n));
            text = stdout_;
        }
    }

    /// Reads standard output to its end (the process must be ending).
    std::string all_stdout() {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out_, buf, sizeof buf)) > 0) stdout_.append(buf, static_cast<size_t>(n));
        return stdout_;
    }

    void signal(int sig) { ::kill(pid_, sig); }
    pid_t pid() const { return pid_; }

    /// The exit status, or 128 + the signal that ended it.
    int wait() {
        if (status_ >= 0) return status_;
        int st = 0;
        waitpid(pid_, &st, 0);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
    }

    std::string stderr_text() const {
        std::ifstream in(err_path_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static inline int runs_ = 0;
    std::string err_path_;
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string stdout_;
};

}  // namespace server_test
