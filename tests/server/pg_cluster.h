// A PostgreSQL cluster of the tests' own: initdb and pg_ctl in a temporary folder, reached through a
// socket in that folder, run as an unprivileged user when the tests run as root, stopped afterwards.
// Nothing depends on a database server of the machine.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <vector>

namespace server_test {

/// The folder of initdb, pg_ctl and postgres, or empty. KORBO_PG_BINDIR overrides the search of
/// /usr/lib/postgresql/*/bin (the newest version wins).
inline std::string postgresql_bindir() {
    namespace fs = std::filesystem;
    auto complete = [](const fs::path& d) {
        return fs::exists(d / "initdb") && fs::exists(d / "pg_ctl") && fs::exists(d / "postgres");
    };
    if (const char* env = std::getenv("KORBO_PG_BINDIR")) return complete(env) ? std::string(env) : std::string();
    std::string best;
    int best_version = -1;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string name = entry.path().filename().string();
        int version = std::atoi(name.c_str());
        if (version > best_version && complete(entry.path() / "bin")) {
            best_version = version;
            best = (entry.path() / "bin").string();
        }
    }
    return best;
}

class PgCluster {
public:
    /// Creates and starts a cluster; throws std::runtime_error with the cluster's log on failure.
    explicit PgCluster(std::string bindir = postgresql_bindir()) : bindir_(std::move(bindir)) {
        if (bindir_.empty()) throw std::runtime_error("no PostgreSQL binaries");
        if (geteuid() == 0) {
            // PostgreSQL refuses to run as root.
            const passwd* pw = getpwnam("nobody");
            if (!pw) throw std::runtime_error("running as root, and there is no user 'nobody' to run PostgreSQL as");
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
        }
        std::string pattern = "/tmp/korbo-pg-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        if (uid_ != static_cast<uid_t>(-1) && ::chown(dir_.c_str(), uid_, gid_) != 0)
            throw std::runtime_error("cannot hand " + dir_ + " to the unprivileged user");
        run({bindir_ + "/initdb", "-D", data(), "-U", "korbo", "--auth=trust", "-E", "UTF8", "--no-locale", "--no-sync"},
            "initdb");
        {
            // Settings for a throwaway cluster: no syncs (the tests kill servers, never the machine),
            // only the socket in the folder, room for several servers' pools.
            std::ofstream conf(data() + "/postgresql.conf", std::ios::app);
            conf << "listen_addresses = ''\nunix_socket_directories = '" << dir_ << "'\nfsync = off\n"
                 << "synchronous_commit = on\nfull_page_writes = off\nmax_connections = 300\nshared_buffers = 64MB\n";
        }
        start();
        start_watchdog();
    }

    ~PgCluster() {
        thaw();
        // The watchdog stops the cluster and removes the folder once its pipe closes.
        if (watch_fd_ >= 0) ::close(watch_fd_);
        if (watchdog_ > 0) waitpid(watchdog_, nullptr, 0);
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    /// Starts a stopped cluster again, on the same socket.
    void start() { run({bindir_ + "/pg_ctl", "-D", data(), "-l", dir_ + "/server.log", "-w", "-t", "60", "start"}, "pg_ctl start"); }
    /// Stops it: connections are closed, and new ones refused until `start`.
    void stop() { run({bindir_ + "/pg_ctl", "-D", data(), "-m", "fast", "-w", "-t", "60", "stop"}, "pg_ctl stop"); }

    /// Freezes the cluster as a host that stops answering would: SIGSTOP to the postmaster and to
    /// every process of it. Connections stay open and take what is sent; nothing answers.
    void freeze() {
        frozen_ = processes();
        for (pid_t p : frozen_) ::kill(p, SIGSTOP);
    }
    /// Lets a frozen cluster run on.
    void thaw() {
        for (pid_t p : frozen_) ::kill(p, SIGCONT);
        frozen_.clear();
    }

    /// A new, empty database; its URI.
    std::string new_database() {
        const std::string name = "t" + std::to_string(++databases_);
        pqxx::connection c(conninfo("postgres"));
        pqxx::nontransaction(c).exec("CREATE DATABASE " + name);
        return uri(name);
    }

    std::string uri(const std::string& dbname) const { return "postgresql:///" + dbname + "?host=" + dir_ + "&user=korbo"; }
    std::string conninfo(const std::string& dbname) const { return "host=" + dir_ + " user=korbo dbname=" + dbname; }
    const std::string& dir() const { return dir_; }

    /// The cluster every test of this process shares, started at first use; null, with the reason in
    /// `unavailable_reason`, when it cannot be had.
    static PgCluster* shared() {
        static std::once_flag once;
        static std::unique_ptr<PgCluster> cluster;
        std::call_once(once, [] {
            if (postgresql_bindir().empty()) {
                reason() = "the PostgreSQL server binaries (initdb, pg_ctl, postgres) are not installed; scripts/setup "
                           "installs them";
                return;
            }
            try {
                cluster = std::make_unique<PgCluster>();
            } catch (const std::exception& e) {
                reason() = std::string("the test cluster did not start: ") + e.what();
            }
        });
        return cluster.get();
    }
    static std::string& reason() {
        static std::string r;
        return r;
    }

private:
    std::string data() const { return dir_ + "/data"; }

    // The postmaster (from its pid file) and its children.
    std::vector<pid_t> processes() const {
        std::vector<pid_t> out;
        std::ifstream pidfile(data() + "/postmaster.pid");
        pid_t master = 0;
        if (!(pidfile >> master) || master <= 0) return out;
        out.push_back(master);
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            const std::string name = e.path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat(e.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == master)
                out.push_back(static_cast<pid_t>(std::stoi(name)));
        }
        return out;
    }

    // Runs a PostgreSQL program as the cluster's user and waits for it; throws with its output.
    void run(const std::vector<std::string>& argv, const char* what) const {
        const std::string out_path = dir_ + "/" + std::string(what).substr(0, std::string(what).find(' ')) + ".out";
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            become_owner();
            int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0) dup2(null, STDIN_FILENO);
            if (chdir(dir_.c_str()) != 0) _exit(126);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ifstream in(out_path);
            std::string text(std::istreambuf_iterator<char>(in), {});
            std::ifstream log(dir_ + "/server.log");
            std::string log_text(std::istreambuf_iterator<char>(log), {});
            throw std::runtime_error(std::string(what) + " failed: " + text + log_text);
        }
    }

    // In a child: drops to the cluster's user. Only calls that are safe after fork.
    void become_owner() const {
        if (uid_ == static_cast<uid_t>(-1)) return;
        if (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0) _exit(125);
    }

    // A child that outlives a test process that crashes or is killed: when the pipe to it closes, for
    // whatever reason, it stops the cluster at once and removes the folder.
    void start_watchdog() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        // A cluster left frozen by a test that died is let run first, or it could not stop.
        const std::string script = "read _; pm=$(head -n 1 " + data() + "/postmaster.pid 2>/dev/null); "
                                   "[ -n \"$pm\" ] && kill -CONT $pm $(ps -o pid= --ppid $pm) 2>/dev/null; " +
                                   bindir_ + "/pg_ctl -D " + data() + " -m immediate -w stop >/dev/null 2>&1; rm -rf " + dir_;
        watchdog_ = fork();
        if (watchdog_ < 0) throw std::runtime_error("fork failed");
        if (watchdog_ == 0) {
            setsid();  // away from the test's terminal signals, so that it always gets to clean up
            become_owner();
            dup2(fds[0], STDIN_FILENO);
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[0]);
        watch_fd_ = fds[1];
    }

    std::string bindir_;
    std::string dir_;
    uid_t uid_ = static_cast<uid_t>(-1);
    gid_t gid_ = static_cast<gid_t>(-1);
    pid_t watchdog_ = -1;
    int watch_fd_ = -1;
    int databases_ = 0;
    std::vector<pid_t> frozen_;
};

/// The shared cluster, or a skip (a failure when KORBO_REQUIRE_POSTGRESQL is set, as in CI) that says
/// why there is none. Use at the top of a test: `PgCluster* pg = require_postgresql(); if (!pg) return;`
#define KORBO_REQUIRE_POSTGRESQL(var)                                                                     \
    ::server_test::PgCluster* var = ::server_test::PgCluster::shared();                                   \
    if (!var) {                                                                                           \
        if (std::getenv("KORBO_REQUIRE_POSTGRESQL")) FAIL() << ::server_test::PgCluster::reason();       \
        GTEST_SKIP() << "PostgreSQL tests skipped: " << ::server_test::PgCluster::reason();              \
    }

}  // namespace server_test
