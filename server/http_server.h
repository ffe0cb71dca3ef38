// The HTTP side of the level server: cpp-httplib set up for small form requests on kept-alive connections.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "client_address.h"

namespace level_server {

class LevelService;
class RequestLog;

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8088;             ///< 0 picks a free port
    int threads = 128;           ///< each kept-alive connection holds one while it is open
    int timeout_seconds = 5;     ///< read and write time-out of one socket operation
    int keep_alive_seconds = 5;  ///< how long an idle connection is kept
    std::size_t body_limit = 256 * 1024;
};

class HttpServer {
public:
    HttpServer(LevelService& service, RequestLog& log, HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The proxies whose X-Forwarded-For names the client, for the rate limits and the log; none by
    /// default. Call before `run`.
    void trust_proxies(TrustedProxies proxies);

    /// Binds the listening socket; returns the port, or throws std::runtime_error.
    int bind();
    /// Serves until `stop`; the requests under way are answered first. Call after `bind`.
    void run();
    /// Safe from any thread, also before `run` has started serving.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
