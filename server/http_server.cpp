// cpp-httplib wiring: limits, time-outs, Nagle off, the backlog, routing to the service and the log.
#include "http_server.h"

#include <httplib.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "level_service.h"
#include "request_log.h"

namespace level_server {
namespace {

// When the current request's headers were read; the logger runs on the same worker thread.
thread_local std::chrono::steady_clock::time_point request_start{};

// Reaches the listening socket, which cpp-httplib creates with a backlog of 5 in its compiled part:
// 64 clients connecting at once would overflow it and wait out SYN retransmissions.
class Server : public httplib::Server {
public:
    void raise_backlog() {
        socket_t s = svr_sock_;
        if (s != INVALID_SOCKET) ::listen(s, SOMAXCONN);
    }
    // The library's own stop() does nothing until its accept loop runs; this works at any time.
    void close_listener() {
        socket_t s = svr_sock_.exchange(INVALID_SOCKET);
        if (s != INVALID_SOCKET) {
            ::shutdown(s, SHUT_RDWR);
            ::close(s);
        }
    }
};

std::uint64_t content_length(const httplib::Request& req) {
    if (!req.has_header("Content-Length")) return 0;
    const std::string v = req.get_header_value("Content-Length");
    std::uint64_t n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() ? n : UINT64_MAX;
}

void send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, "text/plain; charset=utf-8");
}

}  // namespace

struct HttpServer::Impl {
    LevelService& service;
    RequestLog& log;
    HttpOptions options;
    Server server;
    std::atomic<bool> stopped{false};

    Impl(LevelService& s, RequestLog& l, HttpOptions o) : service(s), log(l), options(std::move(o)) { configure(); }

    void configure() {
        const int threads = options.threads < 1 ? 1 : options.threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        // Replies go out as a header write and a body write: with Nagle on, the second waits for the
        // client's delayed acknowledgement of the first, some 40 ms on every kept-alive request.
        server.set_tcp_nodelay(true);
        // Only SO_REUSEADDR: the library's default SO_REUSEPORT would let a second server start on the
        // same port and take half of the connections.
        server.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        server.set_read_timeout(options.timeout_seconds, 0);
        server.set_write_timeout(options.timeout_seconds, 0);
        server.set_keep_alive_timeout(options.keep_alive_seconds);
        // The library's default of 5 requests per connection would make every client reconnect
        // constantly; a bound still hands a worker to waiting connections now and then.
        server.set_keep_alive_max_count(1000);
        server.set_payload_max_length(options.body_limit);

        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            request_start = std::chrono::steady_clock::now();
            // Refuse an oversized body before reading it: the library would read and discard all of it.
            if (content_length(req) > options.body_limit) {
                send(res, LevelService::body_too_large(req.path));
                res.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });

        server.Get("/health", [this](const httplib::Request&, httplib::Response& res) { send(res, service.health()); });

        // One pattern for every POST; the service picks the request by its path. A content reader
        // handler, because the library's buffered form reading refuses bodies above 8 KiB, a limit
        // compiled into the shared library that no macro of ours can raise; our own cap applies here.
        server.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) { handle_post(req, res, reader); });

        server.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown exception";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "korbo-levels: error on %s: %s\n", req.path.substr(0, 200).c_str(), what.c_str());
            send(res, LevelService::is_upload_path(req.path) ? Reply{500, "OOOO internal error"}
                                                             : Reply{500, "internal error"});
        });

        server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            double ms = 0;
            if (request_start != std::chrono::steady_clock::time_point{})
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - request_start).count();
            request_start = {};
            log.record(req.method, req.path, res.status, ms);
        });
    }

    void handle_post(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        if (req.is_multipart_form_data()) {
            // Reading multipart through the plain reader is not supported by the library; refuse it
            // and close, since the body stays unread.
            send(res, {415, "send the form as application/x-www-form-urlencoded"});
            res.set_header("Connection", "close");
            return;
        }
        std::string body;
        bool too_large = false;
        // Bodies without a length (chunked) are not capped by the library, so the cap is kept here too.
        bool complete = reader([&](const char* data, size_t n) {
            if (body.size() + n > options.body_limit) {
                too_large = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
        if (!complete) {
            send(res, too_large ? LevelService::body_too_large(req.path) : Reply{400, "incomplete body"});
            res.set_header("Connection", "close");
            return;
        }
        auto reply = service.post(req.path, body, req.remote_addr);
        send(res, reply ? *reply : Reply{404, "unknown path"});
    }
};

HttpServer::HttpServer(LevelService& service, RequestLog& log, HttpOptions options)
    : impl_(std::make_unique<Impl>(service, log, std::move(options))) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind() {
    Impl& m = *impl_;
    int port = m.options.port;
    if (port == 0) {
        port = m.server.bind_to_any_port(m.options.host);
        if (port < 0) throw std::runtime_error("cannot listen on " + m.options.host + ":0");
    } else if (!m.server.bind_to_port(m.options.host, port)) {
        throw std::runtime_error("cannot listen on " + m.options.host + ":" + std::to_string(port) +
                                 " (in use, or not an address of this machine)");
    }
    m.server.raise_backlog();
    return port;
}

void HttpServer::run() {
    if (!impl_->stopped) impl_->server.listen_after_bind();
}

void HttpServer::stop() {
    impl_->stopped = true;
    impl_->server.close_listener();
}

}  // namespace level_server
