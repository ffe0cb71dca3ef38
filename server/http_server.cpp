// cpp-httplib wiring: limits, time-outs, Nagle off, the backlog, routing to the service and the log.
#include "http_server.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "level_service.h"
#include "request_log.h"

namespace level_server {
namespace {

// When the current request's headers were read; the logger runs on the same worker thread.
thread_local std::chrono::steady_clock::time_point request_start{};

// Who sent the current request, and the level its upload stored, for the logger.
thread_local std::string request_client;
thread_local std::int64_t request_level_id = 0;

// Set by a handler that answers before reading the whole body: the rest of it cannot be told apart
// from a next request, so the connection ends with this reply.
thread_local bool close_after_reply = false;

// One connection's socket as the library's request parser sees it. Reads go through a buffer, since
// the parser takes the request line and headers a byte at a time; writes are gathered and sent in one
// go once the reply is complete, so a reply is one TCP segment instead of a header write and a body
// write, and no readiness poll precedes every write. Output still pending when the parser wants to
// read goes out first: that is how "100 Continue" reaches a client that waits for it.
// Every wait on the socket is bounded by the time-out, per operation as in the library.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, int timeout_ms) : sock_(sock), timeout_ms_(timeout_ms) {}

    bool is_readable() const override { return pos_ < len_ || wait(POLLIN, timeout_ms_); }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override {
        if (pos_ == len_) {
            if (!out_.empty() && !flush()) return -1;
            if (size >= sizeof in_) return receive(ptr, size);
            ssize_t n = receive(in_, sizeof in_);
            if (n <= 0) return n;
            pos_ = 0;
            len_ = static_cast<size_t>(n);
        }
        size_t n = std::min(size, len_ - pos_);
        std::memcpy(ptr, in_ + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        if (!remote_.known) remote_ = address(false);
        ip = remote_.ip;
        port = remote_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        if (!local_.known) local_ = address(true);
        ip = local_.ip;
        port = local_.port;
    }
    socket_t socket() const override { return sock_; }

    /// Sends everything written so far.
    bool flush() {
        size_t off = 0;
        while (off < out_.size()) {
            ssize_t n = ::send(sock_, out_.data() + off, out_.size() - off, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!wait(POLLOUT, timeout_ms_)) return false;
                continue;
            }
            if (n <= 0) return false;
            off += static_cast<size_t>(n);
        }
        out_.clear();
        if (out_.capacity() > (1u << 20)) std::string().swap(out_);
        return true;
    }

    /// Waits up to `idle_ms` for the next request, looking every 100 ms whether the server stops.
    bool next_request(int idle_ms, const std::atomic<socket_t>& listener) const {
        if (pos_ < len_) return true;
        for (int waited = 0; waited < idle_ms; waited += 100) {
            if (listener == INVALID_SOCKET) return false;
            if (wait(POLLIN, std::min(100, idle_ms - waited))) return true;
        }
        return false;
    }

private:
    struct Address {
        bool known = false;
        std::string ip;
        int port = 0;
    };

    Address address(bool local) const {
        Address a;
        a.known = true;
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        int rc = local ? getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                       : getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
        if (rc != 0) return a;
        char host[NI_MAXHOST];
        if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0) a.ip = host;
        if (addr.ss_family == AF_INET) a.port = ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
        if (addr.ss_family == AF_INET6) a.port = ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
        return a;
    }

    bool wait(short events, int ms) const {
        pollfd p{sock_, events, 0};
        int r;
        do {
            r = ::poll(&p, 1, ms);
        } while (r < 0 && errno == EINTR);
        return r > 0 && (p.revents & (events | POLLHUP | POLLERR));
    }

    // The socket is non-blocking: wait only when nothing is there, and at most the time-out.
    ssize_t receive(char* ptr, size_t size) {
        for (;;) {
            ssize_t n = ::recv(sock_, ptr, size, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            if (!wait(POLLIN, timeout_ms_)) return -1;
        }
    }

    socket_t sock_;
    int timeout_ms_;
    char in_[4096];
    size_t pos_ = 0, len_ = 0;
    std::string out_;
    mutable Address remote_, local_;
};

class Server : public httplib::Server {
public:
    int timeout_ms = 5000;

    // cpp-httplib creates the listening socket with a backlog of 5 in its compiled part: 64 clients
    // connecting at once would overflow it and wait out SYN retransmissions.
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

private:
    // The keep-alive loop of one connection, in place of the library's: requests are parsed, routed
    // and answered by the library, over the stream above. An idle connection notices a stop within
    // 100 ms rather than at the end of its keep-alive time.
    bool process_and_close_socket(socket_t sock) override {
        int one = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK);
        ConnectionStream stream(sock, timeout_ms);
        bool ok = false;
        const int idle_ms = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            if (!stream.next_request(idle_ms, svr_sock_)) break;
            bool closed = false;
            close_after_reply = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!stream.flush()) ok = false;
            if (!ok || closed || close_after_reply) break;
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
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
    TrustedProxies trusted_proxies;
    Server server;
    std::atomic<bool> stopped{false};

    Impl(LevelService& s, RequestLog& l, HttpOptions o) : service(s), log(l), options(std::move(o)) { configure(); }

    void configure() {
        const int threads = options.threads < 1 ? 1 : options.threads;
        server.timeout_ms = options.timeout_seconds * 1000;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        // Nagle off (here and on every accepted socket, below): a reply of more than one segment, or
        // one that follows "100 Continue", would otherwise wait for the client's delayed
        // acknowledgement, some 40 ms on a kept-alive connection.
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
                close_after_reply = true;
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
            log.record(req.method, req.path, res.status, ms, request_client.empty() ? client_of(req) : request_client,
                       request_level_id);
            request_client.clear();
            request_level_id = 0;
        });
    }

    void handle_post(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        if (req.is_multipart_form_data()) {
            // Reading multipart through the plain reader is not supported by the library; refuse it
            // and close, since the body stays unread.
            send(res, {415, "send the form as application/x-www-form-urlencoded"});
            res.set_header("Connection", "close");
            close_after_reply = true;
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
            close_after_reply = true;
            return;
        }
        request_client = client_of(req);
        auto reply = service.post(req.path, body, request_client);
        if (reply) request_level_id = reply->level_id;
        send(res, reply ? *reply : Reply{404, "unknown path"});
    }

    // The peer, or behind a trusted proxy the client it forwards for.
    std::string client_of(const httplib::Request& req) const {
        if (trusted_proxies.empty()) return req.remote_addr;
        std::string forwarded;
        const size_t n = req.get_header_value_count("X-Forwarded-For");
        for (size_t i = 0; i < n; ++i) {
            if (i) forwarded += ',';
            forwarded += req.get_header_value("X-Forwarded-For", i);
        }
        return trusted_proxies.client(req.remote_addr, forwarded);
    }
};

HttpServer::HttpServer(LevelService& service, RequestLog& log, HttpOptions options)
    : impl_(std::make_unique<Impl>(service, log, std::move(options))) {}

HttpServer::~HttpServer() { stop(); }

void HttpServer::trust_proxies(TrustedProxies proxies) { impl_->trusted_proxies = std::move(proxies); }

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
