// Event loops on epoll that read whole requests before anything is done with them, and the workers.
#include "http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level_service.h"
#include "request_log.h"
#include "level/server_paths.h"
#include "web/level_pictures.h"
#include "web_pages.h"

namespace level_server {
namespace {

using Clock = std::chrono::steady_clock;

// Deadlines are kept as milliseconds of the steady clock, so a change of the system time neither
// expires connections early nor keeps them open longer.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string serialize(int status, std::string_view body, bool close, bool head_only, std::string_view allow,
                      std::string_view content_type = {}, std::string_view headers = {}) {
    std::string out;
    out.reserve(128 + headers.size() + body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(status);
    out += ' ';
    out += status_text(status);
    out += "\r\nContent-Type: ";
    out += content_type.empty() ? std::string_view("text/plain; charset=utf-8") : content_type;
    out += "\r\nContent-Length: ";
    out += std::to_string(body.size());
    out += "\r\n";
    out += headers;
    if (!allow.empty()) {
        out += "Allow: ";
        out += allow;
        out += "\r\n";
    }
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    if (!head_only) out += body;
    return out;
}

// What a connection refused at the door is told before anything of its request is known. It reads
// right on every path of the game: four capital O (a refused upload), a '?' pair around nothing (an
// empty level text) and no ';' (an empty list page).
const std::string& full_reply() {
    // Built once, on first use. The accepting thread and the other loops may both ask for it, and
    // the language makes the initialization of a local static thread-safe.
    static const std::string r = serialize(503, "??OOOO too many connections, try again later", true, false, {});
    return r;
}

const std::string& crowded_reply() {
    static const std::string r = serialize(503, "??OOOO too many connections from this address, try again later", true, false, {});
    return r;
}

// Numeric form of the address, with no name lookup. A family other than IPv4 or IPv6 gives an
// empty string.
std::string peer_ip(const sockaddr_storage& a) {
    char host[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, host, sizeof host);
    if (a.ss_family == AF_INET6) inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, host, sizeof host);
    return host;
}

void give_back_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Counts the processors this process may be scheduled on, which can be fewer than the machine has.
// If the affinity mask cannot be read the answer is 2, and it is at least 1 otherwise.
int processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 2;
    return std::max(1, CPU_COUNT(&set));
}

struct Loop;

struct Conn {
    enum class Phase {
        idle,       ///< waiting for the first byte of a request
        head,       ///< the request line and fields are arriving
        body,       ///< the body is arriving
        busy,       ///< a worker has the request
        writing,    ///< the reply is going out
        lingering,  ///< the reply that closes the connection is out; unread input is drained
    };
    int fd = -1;
    std::uint64_t gen = 0;
    std::string ip;
    std::string counted_as;  ///< the client key this connection counts against, empty when not counted
    std::string client;  ///< the current request's client: the peer, or whom a trusted proxy names
    std::string in;
    RequestParser parser;
    std::string out;
    // How much of `out` the socket has taken. Bytes are pending while this is less than
    // out.size().
    std::size_t out_off = 0;
    Phase phase = Phase::idle;
    // In now_ms() time. The sweep closes the connection once this has passed, except in the busy
    // phase, where a worker sets the pace.
    std::int64_t deadline = 0;
    bool close_after_write = false;
    bool continue_sent = false;
    // The client has finished sending, but may still be reading. Whole requests already buffered
    // are still answered, and the connection closes after that.
    bool peer_closed = false;
    bool stalled = false;  ///< input was left in the socket because the buffer was full
    bool in_idle_list = false;
    // Valid just while in_idle_list is true. It lets leave_idle remove the entry without searching
    // the list.
    std::list<Conn*>::iterator idle_it;
    Clock::time_point started;
    // Bytes thrown away while lingering. Past 1 MiB the connection is closed without waiting for
    // the client.
    std::size_t drained = 0;

    explicit Conn(const HttpLimits& limits) : parser(limits) {}
};

struct Job {
    Loop* loop = nullptr;
    int fd = -1;
    std::uint64_t gen = 0;
    std::string method, path, body, ip;
    bool keep_alive = true;
    Clock::time_point started;
    Clock::time_point queued{};
    std::int64_t web_text = 0;  ///< a level's text as a file for a browser, rather than the game's download
    bool head_only = false;
};

Reply from_web(WebReply w) { return Reply{w.status, std::move(w.body), 0, std::move(w.content_type), std::move(w.headers)}; }

std::string download_form(std::int64_t id) { return "id=" + std::to_string(id); }

struct Done {
    int fd = -1;
    std::uint64_t gen = 0;
    Reply reply;
    bool keep_alive = true;
    bool head_only = false;
    std::string method, path;
    Clock::time_point started;
};

}  // namespace

struct HttpServer::Impl {
    LevelService& service;
    RequestLog& log;
    HttpOptions options;
    TrustedProxies trusted_proxies;
    LevelPictures* pictures = nullptr;
    const LevelChecks* checks = nullptr;
    int max_conns = 0;
    // Bound on Conn::in. Eight times the body leaves room for chunk framing: a body sent in
    // one-byte chunks takes 6 bytes for each of its own, namely the size digit, two line ends and
    // the byte. With a 16 KiB head and a 256 KiB body the bound is 2129986 bytes.
    std::size_t input_cap = 0;
    int listen_fd = -1;
    // Set once by stop() and not cleared again, so a stopped server cannot be run a second time.
    std::atomic<bool> stopping{false};

    std::mutex loops_mutex;
    std::vector<std::unique_ptr<Loop>> loops;

    // Open connections per client address, for --connections-per-client.
    std::mutex per_client_mutex;
    std::unordered_map<std::string, int> per_client;

    // Memory given back to the system: event loops count what their closed connections held.
    std::atomic<std::size_t> freed_since_trim{0};

    // Two queues of jobs: writes, whose workers wait for their batch, and reads of level texts.
    struct Jobs {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<Job> queue;
    };
    Jobs writes, reads;
    std::atomic<bool> workers_stop{false};  // set under each queue's mutex, so that no worker misses it

    Impl(LevelService& s, RequestLog& l, HttpOptions o);
    ~Impl() {
        if (listen_fd >= 0) ::close(listen_fd);
    }

    void place(int fd, std::string ip);

    // Counts a connection against its client's bound; false when the bound is reached. `key` is
    // left empty for a connection that is not counted (a trusted proxy's).
    bool admit(const std::string& ip, std::string& key) {
        if (options.connections_per_client <= 0 || trusted_proxies.trusts(ip)) return true;
        std::string k = client_key(ip);
        std::lock_guard g(per_client_mutex);
        int& n = per_client[k];
        if (n >= options.connections_per_client) return false;
        ++n;
        key = std::move(k);
        return true;
    }
    void release(const std::string& key) {
        if (key.empty()) return;
        std::lock_guard g(per_client_mutex);
        auto it = per_client.find(key);
        if (it != per_client.end() && --it->second <= 0) per_client.erase(it);
    }

    // The peer, or behind a trusted proxy the client it forwards for.
    std::string client_of(const std::string& ip, const HttpRequest& req) const {
        // With no trusted proxies the forwarding header is ignored, so a client cannot choose the
        // address it is counted under.
        if (trusted_proxies.empty()) return ip;
        std::string forwarded;
        // A header sent more than once counts as one list, joined in order of arrival: fields "a"
        // and "b, c" become "a,b, c". Reading just the first field would lose the later entries.
        for (const auto& [name, value] : req.headers)
            if (name == "x-forwarded-for") {
                if (!forwarded.empty()) forwarded += ',';
                forwarded += value;
            }
        return trusted_proxies.client(ip, forwarded);
    }

    void submit(Jobs& to, Job job) {
        job.queued = Clock::now();
        {
            std::lock_guard g(to.mutex);
            to.queue.push_back(std::move(job));
        }
        to.ready.notify_one();
    }
    void worker(Jobs& from);
};

namespace {

struct Loop {
    HttpServer::Impl& srv;
    const int index;
    int ep = -1;
    int wake_fd = -1;
    std::unordered_map<int, std::unique_ptr<Conn>> conns;
    std::list<Conn*> idle;  // oldest first
    std::atomic<int> count{0};       // connections owned, those still in the inbox included
    std::atomic<int> idle_count{0};  // the length of `idle`
    std::mutex inbox_mutex;
    struct Arrival {
        int fd;
        std::string ip, key;
        bool evict;
    };
    std::vector<Arrival> arrivals;
    std::vector<Done> finished;
    std::uint64_t next_gen = 1;
    bool listening = false;
    std::int64_t listen_again_at = 0;
    std::int64_t last_sweep = 0;
    std::int64_t stop_deadline = 0;

    Loop(HttpServer::Impl& s, int i) : srv(s), index(i) {
        ep = epoll_create1(EPOLL_CLOEXEC);
        wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (ep < 0 || wake_fd < 0) throw std::runtime_error("cannot create an event loop");
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = wake_fd;
        epoll_ctl(ep, EPOLL_CTL_ADD, wake_fd, &ev);
    }
    ~Loop() {
        for (auto& [fd, c] : conns) ::close(fd);
        ::close(wake_fd);
        ::close(ep);
    }

    // Adds one to the eventfd counter, which makes epoll_wait return. Several wakes before the
    // loop gets round to it merge into one, which is enough because drain_inbox takes everything
    // waiting.
    void wake() {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_fd, &one, sizeof one);
    }

    // Level-triggered, unlike the connections: epoll reports the socket again as long as the
    // backlog is not empty, so accept_some may stop after a batch. If registering fails,
    // `listening` stays false and a later sweep tries again.
    void listen_on(int fd) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        listening = epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev) == 0;
    }

    // Called from any thread.
    void adopt(int fd, std::string ip, std::string key, bool evict) {
        {
            std::lock_guard g(inbox_mutex);
            arrivals.push_back(Arrival{fd, std::move(ip), std::move(key), evict});
        }
        wake();
    }
    void complete(Done d) {
        {
            std::lock_guard g(inbox_mutex);
            finished.push_back(std::move(d));
        }
        wake();
    }

    void run() {
        epoll_event events[256];
        last_sweep = now_ms();
        while (true) {
            // The stop is begun here, on the loop's own thread, since begin_stop closes
            // connections. The 100 ms limit on epoll_wait means that the flag is noticed soon even
            // without a wake.
            if (srv.stopping && !stop_deadline) begin_stop();
            // `count` also covers sockets still in the inbox, so the loop does not leave while one
            // of them waits to be taken in.
            if (stop_deadline && conns.empty() && count == 0) break;
            if (stop_deadline && now_ms() >= stop_deadline) break;
            int n = epoll_wait(ep, events, 256, 100);
            for (int i = 0; i < n; ++i) {
                const int fd = events[i].data.fd;
                if (fd == wake_fd) {
                    std::uint64_t v;
                    [[maybe_unused]] ssize_t r = ::read(wake_fd, &v, sizeof v);
                    drain_inbox();
                } else if (listening && fd == srv.listen_fd) {  // only the first loop listens
                    accept_some();
                } else {
                    // An earlier event of the same batch may have closed this connection, so it is
                    // looked up by descriptor and not through a stored pointer.
                    auto it = conns.find(fd);
                    if (it != conns.end()) on_event(*it->second, events[i].events);
                }
            }
            const std::int64_t now = now_ms();
            if (now - last_sweep >= 100) {
                last_sweep = now;
                sweep(now);
            }
        }
        std::vector<Conn*> all;
        for (auto& [fd, c] : conns) all.push_back(c.get());
        // What is left when the deadline passes is closed even if a worker still has its request.
        // That worker's complete() then adds to the inbox of a Loop that still exists, since the
        // loops live as long as Impl.
        for (Conn* c : all) close_conn(*c);
        // By now `stopping` is set, so sockets that arrived late are refused and closed here
        // instead of being left open.
        drain_inbox();
    }

    void begin_stop() {
        // Replies under way get timeout_seconds to finish, and at least one second.
        stop_deadline = now_ms() + 1000LL * std::max(1, srv.options.timeout_seconds);
        if (index == 0 && srv.listen_fd >= 0) {
            if (listening) epoll_ctl(ep, EPOLL_CTL_DEL, srv.listen_fd, nullptr);
            listening = false;
            ::close(srv.listen_fd);
            srv.listen_fd = -1;
        }
        // A connection between requests or in the middle of sending one has nothing to be answered.
        std::vector<Conn*> quiet;
        // Gathered first and closed afterwards, because close_conn erases from the map this loop
        // walks. Busy and writing connections are left to get their replies out.
        for (auto& [fd, c] : conns)
            if (c->phase == Conn::Phase::idle || c->phase == Conn::Phase::head || c->phase == Conn::Phase::body ||
                c->phase == Conn::Phase::lingering)
                quiet.push_back(c.get());
        for (Conn* c : quiet) close_conn(*c);
    }

    void accept_some() {
        // At most 256 accepts in one go, so that a burst of new connections does not hold up those
        // the loop already serves.
        for (int k = 0; k < 256; ++k) {
            sockaddr_storage addr{};
            socklen_t len = sizeof addr;
            int fd = accept4(srv.listen_fd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // These concern a single attempt: a signal came in, or the client gave up while
                // queued. The next connection may be fine.
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    // Out of descriptors: stop listening for a moment rather than spin on the backlog.
                    epoll_ctl(ep, EPOLL_CTL_DEL, srv.listen_fd, nullptr);
                    listening = false;
                    listen_again_at = now_ms() + 100;
                }
                return;
            }
            srv.place(fd, peer_ip(addr));
        }
    }

    void drain_inbox() {
        std::vector<Arrival> arrived;
        std::vector<Done> done;
        {
            std::lock_guard g(inbox_mutex);
            arrived.swap(arrivals);
            done.swap(finished);
        }
        for (Arrival& a : arrived) add_conn(a.fd, std::move(a.ip), std::move(a.key), a.evict);
        for (Done& d : done) {
            auto it = conns.find(d.fd);
            if (it == conns.end() || it->second->gen != d.gen || it->second->phase != Conn::Phase::busy) continue;
            Conn& c = *it->second;
            send_reply(c, d.reply, d.keep_alive, d.head_only, {}, d.method, d.path, d.started);
            if (conns.count(d.fd) && c.phase == Conn::Phase::idle) resume(c);
        }
    }

    void add_conn(int fd, std::string ip, std::string key, bool evict) {
        if (srv.stopping || (evict && !evict_oldest_idle())) {
            // At the bound with nobody idle: refused at once, not queued.
            ::send(fd, full_reply().data(), full_reply().size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            srv.release(key);
            --count;
            return;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Conn>(srv.options.limits);
        c->fd = fd;
        c->gen = next_gen++;
        c->ip = std::move(ip);
        c->counted_as = std::move(key);
        Conn& ref = *c;
        conns.emplace(fd, std::move(c));
        enter_idle(ref);
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        ev.data.fd = fd;
        if (epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev) != 0) close_conn(ref);
    }

    bool evict_oldest_idle() {
        if (idle.empty()) return false;
        close_conn(*idle.front());
        return true;
    }

    void enter_idle(Conn& c) {
        // A lingering connection joins the list too, so it can be evicted when room is short, but
        // it keeps its phase and its shorter deadline.
        if (c.phase != Conn::Phase::lingering) {
            c.phase = Conn::Phase::idle;
            c.deadline = now_ms() + 1000LL * srv.options.keep_alive_seconds;
        }
        if (!c.in_idle_list) {
            // Added at the back, so the front is the one that has waited longest and is evicted
            // first.
            c.idle_it = idle.insert(idle.end(), &c);
            c.in_idle_list = true;
            idle_count = static_cast<int>(idle.size());
        }
    }
    void leave_idle(Conn& c) {
        if (!c.in_idle_list) return;
        idle.erase(c.idle_it);
        c.in_idle_list = false;
        idle_count = static_cast<int>(idle.size());
    }

    void close_conn(Conn& c) {
        leave_idle(c);
        const int fd = c.fd;
        ::close(fd);
        srv.release(c.counted_as);
        srv.freed_since_trim += c.in.capacity() + c.out.capacity() + c.parser.request().body.capacity();
        conns.erase(fd);  // destroys c
        --count;
    }

    void on_event(Conn& c, std::uint32_t events) {
        const int fd = c.fd;
        if (events & EPOLLERR) {
            close_conn(c);
            return;
        }
        // A hang-up also goes through reading, so requests sent before the client closed its side
        // are still found and answered.
        if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) {
            pump(c);
            if (!conns.count(fd)) return;
        }
        if (events & EPOLLOUT) on_writable(c);
    }

    // Reads what the socket holds, then answers every whole request of it; again while input was
    // left in the socket because the buffer was full.
    void pump(Conn& c) {
        const int fd = c.fd;
        do {
            read_in(c);
            if (!conns.count(fd)) return;
        } while (process(c) && conns.count(fd));
    }

    void read_in(Conn& c) {
        static thread_local char scratch[64 * 1024];
        while (true) {
            if (c.phase == Conn::Phase::lingering) {
                ssize_t n = ::recv(c.fd, scratch, sizeof scratch, 0);
                if (n > 0) {
                    c.drained += static_cast<std::size_t>(n);
                    if (c.drained > (1u << 20)) return close_conn(c);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
                return close_conn(c);
            }
            // Input beyond one whole request is left in the socket until this one is answered.
            if (c.in.size() >= srv.input_cap) {
                c.stalled = true;
                return;
            }
            const std::size_t room = std::min(sizeof scratch, srv.input_cap - c.in.size());
            ssize_t n = ::recv(c.fd, scratch, room, 0);
            if (n > 0) {
                // The buffer grows with what has arrived, by half again at most, never to a body's
                // declared length before it is sent, nor past one request's bound.
                const std::size_t needed = c.in.size() + static_cast<std::size_t>(n);
                if (needed > c.in.capacity())
                    c.in.reserve(std::min(srv.input_cap, std::max(needed, c.in.capacity() + c.in.capacity() / 2)));
                c.in.append(scratch, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                c.peer_closed = true;
                return;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            return close_conn(c);
        }
    }

    void on_writable(Conn& c) {
        // Edge-triggered events report writability even when nothing is pending, for one right
        // after registration.
        if (c.out_off >= c.out.size()) return;
        const int fd = c.fd;
        flush(c);
        if (conns.count(fd) && c.phase == Conn::Phase::idle) resume(c);
    }

    // Goes on with the input after a reply went out.
    void resume(Conn& c) {
        const int fd = c.fd;
        // When process() asks for more input, pump() goes back to the socket: bytes left there by
        // a full buffer may not raise another event.
        if (process(c) && conns.count(fd)) pump(c);
    }

    // Reads requests from the buffered input and answers them in order, one at a time. True when it
    // stopped for want of input that the socket may still hold.
    bool process(Conn& c) {
        const int fd = c.fd;
        while (true) {
            if (c.phase == Conn::Phase::busy || c.phase == Conn::Phase::writing || c.phase == Conn::Phase::lingering)
                return false;
            if (c.phase == Conn::Phase::idle) {
                if (c.in.empty()) {
                    if (std::exchange(c.stalled, false)) return true;
                    if (c.peer_closed) close_conn(c);
                    return false;
                }
                leave_idle(c);
                c.phase = Conn::Phase::head;
                c.deadline = now_ms() + srv.options.header_timeout_ms;
                c.started = Clock::now();
            }
            auto state = c.parser.advance(c.in);
            if (state == RequestParser::State::body) {
                if (c.phase == Conn::Phase::head) {
                    c.phase = Conn::Phase::body;
                    c.deadline = now_ms() + 1000LL * srv.options.timeout_seconds;
                }
                // A client that waits for the interim reply before its body gets it at once.
                if (c.parser.request().expect_continue && !c.continue_sent) {
                    c.continue_sent = true;
                    c.out += "HTTP/1.1 100 Continue\r\n\r\n";
                    flush(c);
                    if (!conns.count(fd)) return false;
                }
            }
            if (state == RequestParser::State::head || state == RequestParser::State::body) {
                if (std::exchange(c.stalled, false)) return true;
                if (c.peer_closed) close_conn(c);
                return false;
            }
            if (state == RequestParser::State::refused) {
                const HttpRequest& r = c.parser.request();
                // A request refused at its first line has no path yet; its refusal must still read
                // right in the game on the game's paths.
                const std::string path = r.path.empty() ? std::string(raw_request_path(c.in)) : r.path;
                Reply reply = LevelService::refusal(path, c.parser.status(), c.parser.reason());
                send_reply(c, reply, false, false, {}, r.method, path, c.started);
                return false;
            }
            HttpRequest request = std::move(c.parser.request());
            c.in.erase(0, c.parser.consumed());
            c.parser.reset();
            c.continue_sent = false;
            if (c.in.capacity() > (64u << 10) && c.in.size() < (16u << 10)) c.in.shrink_to_fit();
            handle(c, std::move(request));
            if (!conns.count(fd)) return false;
        }
    }

    void handle(Conn& c, HttpRequest req) {
        c.client = srv.client_of(c.ip, req);
        const bool keep = req.keep_alive && !c.peer_closed && !srv.stopping;
        const bool is_head = req.method == "HEAD";
        if (req.path == "/health") {
            if (req.method == "GET" || is_head)
                return send_reply(c, srv.service.health(), keep, is_head, {}, req.method, req.path, c.started);
            return send_reply(c, {405, "only get and head are allowed here"}, keep, false, "GET, HEAD", req.method,
                              req.path, c.started);
        }
        if (srv.pictures && LevelPictures::is_picture_path(req.path)) return picture(c, std::move(req), keep, is_head);
        if (is_web_path(req.path)) {
            if (req.method != "GET" && !is_head)
                return send_reply(c, {405, "only get and head are allowed here"}, keep, false, "GET, HEAD", req.method, req.path,
                                  c.started);
            if (auto id = web_text_id(req.path)) {
                if (auto answer = srv.service.download_from_memory(download_form(*id)))
                    return send_reply(c, from_web(web_text(*id, answer->status, answer->body)), keep, is_head, {}, req.method,
                                      req.path, c.started);
                c.phase = Conn::Phase::busy;
                Job job{this, c.fd, c.gen, std::move(req.method), std::move(req.path), {}, c.client, keep, c.started};
                job.web_text = *id;
                job.head_only = is_head;
                srv.submit(srv.reads, std::move(job));
                return;
            }
            const size_t q = req.target.find('?');
            const std::string_view query = q == std::string::npos ? std::string_view() : std::string_view(req.target).substr(q + 1);
            return send_reply(c, from_web(web_page(srv.service.lists(), req.path, query, srv.checks)), keep, is_head, {}, req.method, req.path,
                              c.started);
        }
        if (!LevelService::is_game_path(req.path))
            return send_reply(c, {404, "unknown path"}, keep, is_head, {}, req.method, req.path, c.started);
        if (req.method != "POST")
            return send_reply(c, LevelService::refusal(req.path, 405, "only post is allowed here"), keep, is_head, "POST",
                              req.method, req.path, c.started);
        if (const std::string* type = req.header("content-type");
            type && type->size() >= 19 && std::equal(type->begin(), type->begin() + 19, "multipart/form-data",
                                                      [](char a, char b) { return std::tolower(a) == b; }))
            return send_reply(c, LevelService::refusal(req.path, 415, "send the form as application/x-www-form-urlencoded"),
                              keep, false, {}, req.method, req.path, c.started);
        if (LevelService::is_write_path(req.path)) {
            c.phase = Conn::Phase::busy;
            srv.submit(srv.writes, Job{this, c.fd, c.gen, std::move(req.method), std::move(req.path), std::move(req.body),
                                       c.client, keep, c.started});
            return;
        }
        if (LevelService::is_download_path(req.path)) {
            if (auto answer = srv.service.download_from_memory(req.body))
                return send_reply(c, *answer, keep, false, {}, req.method, req.path, c.started);
            // A text to read from the store: never on the loop, which must go on answering the others.
            c.phase = Conn::Phase::busy;
            srv.submit(srv.reads, Job{this, c.fd, c.gen, std::move(req.method), std::move(req.path), std::move(req.body),
                                      c.client, keep, c.started});
            return;
        }
        Reply reply;
        try {
            auto r = srv.service.post(req.path, req.body, c.client);
            reply = r ? std::move(*r) : Reply{404, "unknown path"};
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korbo-levels: error on %s: %s\n", req.path.c_str(), e.what());
            reply = LevelService::refusal(req.path, 500, "internal error");
        }
        send_reply(c, reply, keep, false, {}, req.method, req.path, c.started);
    }

    // A level's picture: from the site's memory, or drawn by its workers, never here.
    void picture(Conn& c, HttpRequest req, bool keep, bool is_head) {
        std::optional<Reply> now;
        try {
            now = srv.pictures->answer(req);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korbo-levels: error on %s: %s\n", req.path.c_str(), e.what());
            now = Reply{500, "internal error"};
        }
        if (now) return send_reply(c, *now, keep, is_head, {}, req.method, req.path, c.started);
        c.phase = Conn::Phase::busy;
        srv.pictures->later(req, [this, fd = c.fd, gen = c.gen, keep, is_head, method = req.method, path = req.path,
                              started = c.started](Reply r) {
            complete(Done{fd, gen, std::move(r), keep, is_head, method, path, started});
        });
    }

    void send_reply(Conn& c, const Reply& reply, bool keep, bool head_only, std::string_view allow,
                    std::string_view method, std::string_view path, Clock::time_point started) {
        keep = keep && !srv.stopping;  // a stop closes every connection once its reply is out
        srv.log.record(method, path, reply.status, started == Clock::time_point{} ? 0 : ms_since(started),
                       c.client.empty() ? c.ip : c.client, reply.level_id);
        c.client.clear();
        c.out += serialize(reply.status, reply.body, !keep, head_only, allow, reply.content_type, reply.headers);
        c.close_after_write = !keep;
        c.phase = Conn::Phase::writing;
        c.deadline = now_ms() + 1000LL * srv.options.timeout_seconds;
        flush(c);
    }

    // Sends what is pending; the rest waits for the socket to be writable. Once a reply is out the
    // connection waits for its next request, or closes.
    void flush(Conn& c) {
        while (c.out_off < c.out.size()) {
            ssize_t n = ::send(c.fd, c.out.data() + c.out_off, c.out.size() - c.out_off, MSG_NOSIGNAL);
            if (n > 0) {
                c.out_off += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The socket is full. The phase stays as it is, and the next EPOLLOUT event brings
            // on_writable back here.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            return close_conn(c);
        }
        c.out.clear();
        c.out_off = 0;
        // clear() keeps the allocation, so a buffer grown past 64 KiB is replaced to return its
        // memory.
        if (c.out.capacity() > (64u << 10)) std::string().swap(c.out);
        // Just an interim 100 reply has gone out, and the request is still being read.
        if (c.phase != Conn::Phase::writing) return;
        if (!c.close_after_write) return enter_idle(c);
        if (c.peer_closed || srv.stopping) return close_conn(c);
        // The reply is out; what the client still sends is read and dropped until it closes, so that
        // the reply is not lost to a reset caused by unread input.
        ::shutdown(c.fd, SHUT_WR);
        c.phase = Conn::Phase::lingering;
        // Two seconds, or timeout_seconds if that is shorter, for the client to take the reply and
        // close.
        c.deadline = now_ms() + std::min(2000, 1000 * srv.options.timeout_seconds);
        c.in.clear();
        std::string().swap(c.in);
        enter_idle(c);
        // Input may already be waiting, and with edge-triggered events it would not be reported
        // again, so draining starts now.
        read_in(c);
    }

    void sweep(std::int64_t now) {
        if (!listening && index == 0 && srv.listen_fd >= 0 && !srv.stopping && now >= listen_again_at) listen_on(srv.listen_fd);
        // Buffers of closed connections go back to the system, not only to the allocator: a crowd of
        // large requests must not leave the process holding their memory once they are gone.
        if (index == 0 && srv.freed_since_trim.load() > (8u << 20)) {
            srv.freed_since_trim = 0;
            give_back_memory();
        }
        std::vector<Conn*> late;
        for (auto& [fd, c] : conns)
            if (c->phase != Conn::Phase::busy && now >= c->deadline) late.push_back(c.get());
        for (Conn* c : late) {
            if (c->phase == Conn::Phase::head || c->phase == Conn::Phase::body) {
                // Too slow a request: told so if the socket takes it at once, and closed.
                const HttpRequest& r = c->parser.request();
                const std::string path = r.path.empty() ? std::string(raw_request_path(c->in)) : r.path;
                Reply reply = LevelService::refusal(path, 408, "the request took too long");
                srv.log.record(r.method, path, 408, ms_since(c->started), c->ip);
                std::string text = serialize(408, reply.body, true, false, {});
                ::send(c->fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            close_conn(*c);
        }
    }
};

}  // namespace

HttpServer::Impl::Impl(LevelService& s, RequestLog& l, HttpOptions o) : service(s), log(l), options(std::move(o)) {
    // Must come before the first Conn is made, since each connection's parser copies these limits.
    options.limits.body = options.body_limit;
    if (options.threads < 1) options.threads = 1;
    if (options.io_threads <= 0) options.io_threads = std::min(8, processors());
    if (options.header_timeout_ms < 1) options.header_timeout_ms = 1;
    // The whole of one request, chunk framing included, fits; nothing more is buffered per connection.
    input_cap = options.limits.head_bytes + 2 + options.limits.body * 8 + options.limits.head_bytes + 64;
    // Every connection is a descriptor: take what the system allows and keep a margin for the
    // database, the log and the loops.
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    // Raises the soft limit to the hard one, which needs no privilege. The limit is then read
    // again, so the sums below use what was really granted.
    if (lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
        getrlimit(RLIMIT_NOFILE, &lim);
    }
    // With a limit of 1024, 4 threads and 2 io_threads the reserve is 64 + 16 + 8 = 88, which
    // leaves room for 936 connections. A max_connections of 2000 would then be cut to 936. A cut
    // does not go below 16.
    const long long reserve = 64 + 4LL * options.threads + 4LL * options.io_threads;
    const long long room = static_cast<long long>(lim.rlim_cur) - reserve;
    max_conns = options.max_connections;
    if (room < max_conns) {
        max_conns = static_cast<int>(std::max(16LL, room));
        std::fprintf(stderr, "korbo-levels: the file limit (%llu) allows %d open connections, not %d\n",
                     static_cast<unsigned long long>(lim.rlim_cur), max_conns, options.max_connections);
    }
}

void HttpServer::Impl::place(int fd, std::string ip) {
    std::string key;
    if (!admit(ip, key)) {
        // One address holding too many connections (a crowd of stalled uploads) is refused at once:
        // each of them may hold a whole request's buffer.
        ::send(fd, crowded_reply().data(), crowded_reply().size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        return;
    }
    int total = 0;
    Loop* fewest = nullptr;
    Loop* most_idle = nullptr;
    for (auto& l : loops) {
        total += l->count;
        if (!fewest || l->count < fewest->count) fewest = l.get();
        if (!most_idle || l->idle_count > most_idle->idle_count) most_idle = l.get();
    }
    if (total >= max_conns) {
        if (!most_idle || most_idle->idle_count == 0) {
            ::send(fd, full_reply().data(), full_reply().size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            release(key);
            return;
        }
        ++most_idle->count;
        most_idle->adopt(fd, std::move(ip), std::move(key), true);
        return;
    }
    ++fewest->count;
    fewest->adopt(fd, std::move(ip), std::move(key), false);
}

void HttpServer::Impl::worker(Jobs& from) {
    while (true) {
        Job job;
        {
            std::unique_lock g(from.mutex);
            from.ready.wait(g, [&] { return workers_stop || !from.queue.empty(); });
            if (from.queue.empty()) return;
            job = std::move(from.queue.front());
            from.queue.pop_front();
        }
        Done d;
        d.fd = job.fd;
        d.gen = job.gen;
        d.keep_alive = job.keep_alive;
        d.started = job.started;
        try {
            // A read that waited past the database's deadline behind others (the database stopped
            // answering) is refused unread: its reader would only wait as long again.
            d.head_only = job.head_only;
            if (&from == &reads && options.read_wait_ms > 0 &&
                Clock::now() - job.queued > std::chrono::milliseconds(options.read_wait_ms)) {
                d.reply = job.web_text ? from_web(web_text(job.web_text, 503, {}))
                                       : LevelService::refusal(job.path, 503, "the level store did not answer in time, try again later");
            } else if (job.web_text) {
                Reply r;
                try {
                    r = *service.post(level::paths::download, download_form(job.web_text), job.ip);
                } catch (const std::exception&) {
                    r.status = 503;
                }
                d.reply = from_web(web_text(job.web_text, r.status, r.body));
            } else {
                auto r = service.post(job.path, job.body, job.ip);
                d.reply = r ? std::move(*r) : Reply{404, "unknown path"};
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korbo-levels: error on %s: %s\n", job.path.c_str(), e.what());
            d.reply = LevelService::refusal(job.path, 500, "internal error");
        }
        d.method = std::move(job.method);
        d.path = std::move(job.path);
        job.loop->complete(std::move(d));
    }
}

HttpServer::HttpServer(LevelService& service, RequestLog& log, HttpOptions options)
    : impl_(std::make_unique<Impl>(service, log, std::move(options))) {}

// stop() does not wait for the threads. run() must have returned before the server is destroyed,
// because the loops and workers use *impl_.
HttpServer::~HttpServer() { stop(); }

// To be called before run(): the loops read the list without a lock.
void HttpServer::trust_proxies(TrustedProxies proxies) { impl_->trusted_proxies = std::move(proxies); }

void HttpServer::serve_pictures(LevelPictures& pictures) { impl_->pictures = &pictures; }

void HttpServer::show_figures(const LevelChecks& checks) { impl_->checks = &checks; }

// The bound in force, which may be lower than the option when the file limit is tight.
int HttpServer::max_connections() const { return impl_->max_conns; }

int HttpServer::bind() {
    Impl& m = *impl_;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port_text = std::to_string(m.options.port);
    const std::string where = m.options.host + ":" + port_text;
    if (getaddrinfo(m.options.host.c_str(), port_text.c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error("cannot listen on " + where + " (not an address of this machine)");
    int fd = -1;
    // Tries the addresses the host name gives, in order, and keeps the first that can be bound and
    // listened on. The socket is non-blocking so that accept_some gets an error, not a wait, when
    // the backlog is empty.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Only SO_REUSEADDR: SO_REUSEPORT would let a second server take half of the connections.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) throw std::runtime_error("cannot listen on " + where + " (in use, or not an address of this machine)");
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // Asks the system for the port, because with port 0 it picks a free one and the caller learns
    // it from the return value.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(addr).sin6_port)
                                          : ntohs(reinterpret_cast<sockaddr_in&>(addr).sin_port);
    m.listen_fd = fd;
    return port;
}

void HttpServer::run() {
    Impl& m = *impl_;
    {
        std::lock_guard g(m.loops_mutex);
        if (m.stopping || m.listen_fd < 0) {
            if (m.listen_fd >= 0) ::close(m.listen_fd);
            m.listen_fd = -1;
            return;
        }
        for (int i = 0; i < m.options.io_threads; ++i) m.loops.push_back(std::make_unique<Loop>(m, i));
        m.loops[0]->listen_on(m.listen_fd);
    }
    std::vector<std::thread> workers;
    for (int i = 0; i < m.options.threads; ++i) workers.emplace_back([&m] { m.worker(m.writes); });
    for (int i = 0; i < std::max(1, m.options.read_threads); ++i) workers.emplace_back([&m] { m.worker(m.reads); });
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < m.loops.size(); ++i) others.emplace_back([&m, i] { m.loops[i]->run(); });
    m.loops[0]->run();
    for (auto& t : others) t.join();
    for (Impl::Jobs* q : {&m.writes, &m.reads}) {
        std::lock_guard g(q->mutex);
        m.workers_stop = true;
    }
    m.writes.ready.notify_all();
    m.reads.ready.notify_all();
    for (auto& t : workers) t.join();
    if (m.pictures) m.pictures->stop();
}

// May be called from another thread, more than once, and before run(). It sets the flag and wakes
// the loops, then returns without waiting for them. Because it takes a mutex it does not belong in
// a signal handler.
void HttpServer::stop() {
    Impl& m = *impl_;
    std::lock_guard g(m.loops_mutex);
    m.stopping = true;
    for (auto& l : m.loops) l->wake();
}

}  // namespace level_server
