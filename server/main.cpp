// korbo-levels: start-up checks, serving, and the clean stop on SIGTERM or SIGINT.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#include "admin.h"
#include "http_server.h"
#include "web/level_checks.h"
#include "web/level_pictures.h"
#include "level_service.h"
#include "options.h"
#include "request_log.h"
#include "storage_open.h"
#include "storage_postgres.h"

using namespace level_server;

namespace {

int open_log(const std::string& target) {
    if (target == "-") return STDERR_FILENO;
    if (target == "off") return -1;
    return ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
}

int serve(const Options& o) {
    // Signals are taken by one thread with sigwait, so they never interrupt a worker mid-request.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-reply is the worker's error, not the process's end

    int log_fd = open_log(o.log);
    if (o.log != "-" && o.log != "off" && log_fd < 0) {
        std::fprintf(stderr, "korbo-levels: cannot open the log %s: %s\n", o.log.c_str(), std::strerror(errno));
        return 1;
    }

    int status = 0;
    try {
        // SQLite: a reader for each worker and each event loop, so that a download never waits for
        // another's connection. PostgreSQL: a pool, since every connection is a process on the
        // database's host.
        const bool postgres = is_postgresql_uri(o.db);
        auto storage = open_storage(o.db, postgres ? o.db_connections : o.threads + (o.io_threads > 0 ? o.io_threads : 8),
                                    StoreUser::server, o.db_timeout_seconds);
        ServiceOptions service_options{o.upload_limit, o.rating_limit, 100, {},
                                       static_cast<std::size_t>(o.text_cache_mb) << 20};
        service_options.play_limit = o.play_limit;
        service_options.play_window_seconds = o.play_window_seconds;
        service_options.limit_clients = static_cast<std::size_t>(o.limit_clients);
        service_options.play_window_entries = static_cast<std::size_t>(o.play_window_clients);
        service_options.write_wait_seconds = o.db_timeout_seconds;
        LevelService service(*storage, service_options);
        RequestLog log(log_fd);
        HttpOptions http_options{o.host, o.port, o.threads, o.timeout_seconds, o.keep_alive_seconds, 256 * 1024};
        http_options.header_timeout_ms = o.header_timeout_seconds * 1000;
        http_options.io_threads = o.io_threads;
        http_options.max_connections = o.max_connections;
        http_options.connections_per_client = o.connections_per_client;
        http_options.read_wait_ms = o.db_timeout_seconds * 1000;
        http_options.read_threads = postgres ? o.db_connections : 8;
        HttpServer http(service, log, http_options);
        http.trust_proxies(TrustedProxies(o.trusted_proxies));
        PictureOptions picture_options;
        picture_options.draw_threads = o.draw_threads;
        picture_options.picture_cache_bytes = static_cast<std::size_t>(o.picture_cache_mb) << 20;
        LevelPictures pictures(service, *storage, picture_options);
        http.serve_pictures(pictures);
        LevelCheckOptions check_options;
        check_options.threads = o.check_threads;
        std::unique_ptr<LevelChecks> checks;
        if (o.check_threads > 0) {
            checks = std::make_unique<LevelChecks>(service, *storage, check_options);
            http.show_figures(*checks);
        }
        int port;
        try {
            port = http.bind();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korbo-levels: %s\n", e.what());
            return 1;
        }
        std::fprintf(stderr, "korbo-levels: %s holds %zu levels\n", postgres ? postgresql_label(o.db).c_str() : o.db.c_str(),
                     service.lists().size());
        if (service.play_window().enabled())
            std::fprintf(stderr, "korbo-levels: the play window of %d s remembers %zu of at most %d plays (about %d MB when full)\n",
                         o.play_window_seconds, service.play_window().tracked(), o.play_window_clients,
                         static_cast<int>((static_cast<long long>(o.play_window_clients) * 85 + (1 << 20) - 1) >> 20));
        const bool v6 = o.host.find(':') != std::string::npos;
        std::printf("korbo-levels: listening on %s%s%s:%d\n", v6 ? "[" : "", o.host.c_str(), v6 ? "]" : "", port);
        std::fflush(stdout);

        std::atomic<bool> signalled{false};
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stop_signals, &sig);
            if (!signalled.exchange(true)) {
                std::fprintf(stderr, "korbo-levels: %s, stopping\n", strsignal(sig));
                http.stop();
            }
        });
        http.run();
        // run() returns after stop(); should it end on its own, wake the waiter so it can be joined.
        if (!signalled.exchange(true)) pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        // Leaving the scope stops the server, commits queued writes, flushes the log, closes the database.
    } catch (const StorageError& e) {
        std::fprintf(stderr, "korbo-levels: %s\n", e.what());
        status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korbo-levels: %s\n", e.what());
        status = 1;
    }
    if (log_fd > STDERR_FILENO) ::close(log_fd);
    if (status == 0) std::fprintf(stderr, "korbo-levels: stopped cleanly\n");
    return status;
}

}  // namespace

// In a sanitizer build: libpqxx loses the result libpq made for a statement sent on a connection the
// database has just closed, inside the library; the leak checker is told to overlook that one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpqxx-6.4.so\n"; }

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Request buffers of 64 KiB and more are mapped on their own and unmapped when freed, whatever
    // sizes came before (the allocator would otherwise raise this bound as large blocks are freed,
    // and keep later ones in its heaps after their connections closed).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "admin") {
        signal(SIGPIPE, SIG_IGN);
        return run_admin(std::vector<std::string>(args.begin() + 1, args.end()), stdout, stderr);
    }
    auto parsed = parse_options(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "korbo-levels: %s\ntry korbo-levels --help\n", error->c_str());
        return 2;
    }
    const Options& o = std::get<Options>(parsed);
    if (o.help) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    return serve(o);
}
