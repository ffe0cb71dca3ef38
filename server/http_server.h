// The HTTP side of the level server: event loops on epoll for the connections, workers for the writes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "client_address.h"
#include "http_request.h"

namespace level_server {

class LevelService;
class LevelChecks;
class LevelPictures;
class RequestLog;

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8088;             ///< 0 picks a free port
    int threads = 128;           ///< workers for the requests that wait for a write to commit
    int timeout_seconds = 5;     ///< a request's body must arrive, and its reply be taken, within this
    int keep_alive_seconds = 5;  ///< how long a connection may wait for its next request
    std::size_t body_limit = 256 * 1024;
    int header_timeout_ms = 5000;  ///< from a request's first byte to the end of its head
    int io_threads = 0;            ///< event loops; 0: one per processor this process may run on, at most 8
    int max_connections = 10000;   ///< open at once; past it the oldest idle one closes, else a newcomer is refused
    int connections_per_client = 64;  ///< open at once from one client address (a trusted proxy's are not
                                      ///< counted); past it a newcomer is refused. 0: no bound
    int read_threads = 8;             ///< workers for downloads that are not in the cache of texts
    int read_wait_ms = 0;             ///< a download queued longer than this is refused unread; 0: waits
    HttpLimits limits{};           ///< its `body` is replaced by `body_limit`
};

/// Connections are watched by a few event loops and never hold a thread while they wait: an idle
/// or half-sent connection costs a buffer, not a worker. Lists, searches, health and downloads from the
/// cache of texts are answered on the loop as soon as their request is complete; a download that must
/// be read goes to the readers, and uploads, plays and ratings go to the workers, which wait for the
/// batch to commit. No event loop ever waits for the database.
class HttpServer {
public:
    HttpServer(LevelService& service, RequestLog& log, HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The proxies whose X-Forwarded-For names the client, for the rate limits and the log; none by
    /// default. Call before `run`.
    void trust_proxies(TrustedProxies proxies);

    /// Serves the levels' pictures from `pictures` beside the pages; none by default. Call before
    /// `run`; `pictures` must outlive `run`, which stops its workers before it returns.
    void serve_pictures(LevelPictures& pictures);

    /// Shows the bots' figures of `checks` on the web pages. Call before `run`; `checks` must
    /// outlive `run`.
    void show_figures(const LevelChecks& checks);

    /// Binds the listening socket; returns the port, or throws std::runtime_error.
    int bind();
    /// Serves until `stop`; the requests under way are answered first. Call after `bind`.
    void run();
    /// Safe from any thread, also before `run` has started serving.
    void stop();

    /// The connection bound in force: the option, lowered to fit the process's file limit.
    int max_connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
