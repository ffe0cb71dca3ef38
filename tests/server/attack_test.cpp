// korbo-levels under attack on the loopback: slow and idle clients, oversized heads, smuggling after a
// refusal, ambiguous framing, address floods against the limits, stuffed plays and ratings, odd level
// texts. Every loop is bounded in count, and every wait has a guard far above what it needs.
#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "server_fixtures.h"
#include "server_process.h"
#include "level/level_string.h"

using server_test::Answer;
using server_test::capital_os;
using server_test::Client;
using server_test::level_text;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

const std::string newest = "/korbo_recibir_niveles_nuevos.php";
const std::string most_played = "/korbo_recibir_niveles_masjugados.php";
const std::string best = "/korbo_recibir_niveles_mejores.php";
const std::string searched = "/korbo_recibir_niveles_buscados.php";
const std::string download = "/korbo_recibir_datos.php";
const std::string upload = "/korbo_enviar_nivel.php";
const std::string played = "/korbo_enviar_jugado.php";
const std::string rate = "/korbo_enviar_puntuacion.php";

std::string upload_body(const std::string& name, const std::string& text) {
    return "nombre=" + name + "&fondo=2&puntuacion=0&jugado=1&datos=" + text;
}

std::string post_request(const std::string& path, const std::string& body, const std::string& extra_headers = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" + extra_headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The descriptors of the tests' own sockets: a flood of a thousand connections needs more than some
// systems give by default.
void raise_file_limit() {
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
}

// A socket driven by hand, optionally from another loopback address (the whole of 127.0.0.0/8 is this
// machine), for what a client library will not send.
class Raw {
public:
    explicit Raw(int port, const std::string& source = "") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!source.empty()) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            inet_pton(AF_INET, source.c_str(), &from.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Raw() {
        if (sender_.joinable()) {
            ::shutdown(fd_, SHUT_RDWR);
            sender_.join();
        }
        ::close(fd_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    /// Sends all of `data` now; false once the server stopped taking it.
    bool send(const std::string& data) {
        for (size_t sent = 0; sent < data.size();) {
            ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    /// Sends on a thread of its own, for more than the server will read.
    void send_in_background(std::string data) {
        sender_ = std::thread([this, data = std::move(data)] { send(data); });
    }

    /// Everything until the server closes, or what came within `guard_ms` of silence.
    std::string read_to_end(int guard_ms = 10000) {
        std::string out;
        char buf[16384];
        while (true) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, guard_ms) <= 0) break;
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    /// One reply: its head and a body of its Content-Length.
    std::string reply(int guard_ms = 10000) {
        char buf[16384];
        size_t wanted = std::string::npos;
        while (true) {
            size_t end = in_.find("\r\n\r\n");
            if (wanted == std::string::npos && end != std::string::npos) {
                size_t at = in_.find("Content-Length: ");
                wanted = end + 4 + (at != std::string::npos && at < end ? std::stoul(in_.substr(at + 16)) : 0);
            }
            if (in_.size() >= wanted) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, guard_ms) <= 0) break;
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            in_.append(buf, static_cast<size_t>(n));
        }
        std::string out = in_.substr(0, wanted);
        in_.erase(0, out.size());
        return out;
    }
    /// Whether the server has closed its side (an end of stream or a reset) within `guard_ms`;
    /// whatever it said before is kept in `said`.
    bool closed_by_server(int guard_ms, std::string* said = nullptr) {
        char buf[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guard_ms);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return true;
            if (said) said->append(buf, static_cast<size_t>(n));
        }
        return false;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string in_;
    std::thread sender_;
};

int status_of(const std::string& reply) { return reply.size() >= 12 ? std::atoi(reply.c_str() + 9) : 0; }
std::string body_of(const std::string& reply) {
    size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? "" : reply.substr(at + 4);
}

long rss_kb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int open_sockets(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            char target[64] = "";
            ssize_t len = readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (len > 0 && std::string(target, static_cast<size_t>(len)).rfind("socket:", 0) == 0) ++n;
        }
        closedir(d);
    }
    return n;
}

class Attack : public ::testing::Test {
protected:
    void SetUp() override { raise_file_limit(); }

    /// Starts the binary with the limits off unless `extra` sets them, and a logless run.
    int start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", dir_.file("levels.db"), "--log", "off"};
        bool limits_set = false;
        for (const auto& a : extra) limits_set = limits_set || a == "--upload-limit";
        if (!limits_set) args.insert(args.end(), {"--upload-limit", "0", "--rating-limit", "0"});
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<ServerProcess>(dir_, args);
        port_ = server_->port();
        return port_;
    }

    Answer post(const std::string& path, const std::string& body) {
        if (!client_) client_ = std::make_unique<Client>(port_);
        return client_->post(path, body);
    }

    TempDir dir_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<Client> client_;
    int port_ = 0;
};

// Slow clients that keep a request's head coming a byte at a time used to hold a worker each; now
// they cost a buffer, and each is closed once its head is late, however steadily it drips.
TEST_F(Attack, SlowClientsHoldNoWorkerAndAreClosedWhenTheirHeadIsLate) {
    ASSERT_GT(start({"--threads", "2", "--io-threads", "2", "--header-timeout", "1", "--keep-alive", "2", "--timeout", "2",
                     "--connections-per-client", "1000"}),
              0);
    ASSERT_EQ(capital_os(post(upload, upload_body("Castle", level_text())).body), 1);
    client_.reset();
    constexpr int slow = 300;
    std::vector<std::unique_ptr<Raw>> drips;
    for (int i = 0; i < slow; ++i) {
        drips.push_back(std::make_unique<Raw>(port_));
        ASSERT_TRUE(drips.back()->connected());
        drips.back()->send("POST " + newest + " HTTP/1.1\r\nX-Slow: ");
    }
    std::vector<bool> refused(slow, false);
    // 12 rounds of 250 ms: three times the head's deadline. A list asked for in every round is served.
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < slow; ++i)
            if (!refused[i]) refused[i] = !drips[i]->send("a");
        Client fresh(port_);
        Answer page = fresh.post(newest, "cantidad=8&pagina=1");
        ASSERT_EQ(page.status, 200) << "round " << round << ": a list request went unanswered beside slow clients";
        EXPECT_EQ(page.body, "1.2,0:1_Castle;");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    int closed = 0;
    for (int i = 0; i < slow; ++i) closed += refused[i] || drips[i]->closed_by_server(3000);
    EXPECT_EQ(closed, slow) << "a client dripping its head outlived the head's deadline";
}

// Past the bound of open connections the oldest idle one makes room; a crowd of idle connections
// neither grows the server's descriptors past the bound nor keeps a newcomer out.
TEST_F(Attack, AnIdleFloodIsBoundedAndTheOldestIdleMakeRoom) {
    ASSERT_GT(start({"--max-connections", "200", "--keep-alive", "60", "--io-threads", "2", "--connections-per-client", "2000"}), 0);
    std::vector<std::unique_ptr<Raw>> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(std::make_unique<Raw>(port_));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    Client fresh(port_);
    EXPECT_EQ(fresh.get("/health").status, 200) << "a newcomer was kept out by idle connections";
    // The listening socket and the bound; the test's own client is among the 200.
    EXPECT_LE(open_sockets(server_->pid()), 201);
    EXPECT_TRUE(idle.front()->closed_by_server(5000)) << "the oldest idle connection was kept";
    EXPECT_FALSE(idle.back()->closed_by_server(200)) << "the newest idle connection was closed before older ones";
}

// When every connection is in the middle of a request, none is idle to make room: a newcomer is
// refused at once with a reply the game reads as a failure on every path, not queued.
TEST_F(Attack, AtTheBoundWithNobodyIdleANewcomerIsRefusedAtOnce) {
    ASSERT_GT(start({"--max-connections", "20", "--header-timeout", "2", "--io-threads", "1"}), 0);
    std::vector<std::unique_ptr<Raw>> busy;
    for (int i = 0; i < 20; ++i) {
        busy.push_back(std::make_unique<Raw>(port_));
        busy.back()->send("POST " + newest + " HTTP/1.1\r\nX-Half: ");
    }
    // The server reads the half heads before the newcomer's connection is accepted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Raw newcomer(port_);
    std::string reply = newcomer.read_to_end(5000);
    EXPECT_EQ(status_of(reply), 503) << reply;
    EXPECT_EQ(capital_os(body_of(reply)), 4) << "an upload must show its error";
    EXPECT_EQ(body_of(reply).rfind("??", 0), 0u) << "a download must read an empty level";
    EXPECT_EQ(body_of(reply).find(';'), std::string::npos) << "a list must read an empty page";
    // Once the half heads are late and closed, there is room again.
    for (auto& b : busy) EXPECT_TRUE(b->closed_by_server(6000));
    Client later(port_);
    EXPECT_EQ(later.get("/health").status, 200);
}

struct HeadCase {
    const char* name;
    std::string request;
    int status;
};

// The request line, each field, the count of fields and the whole head are capped; a head over a cap
// is refused as soon as the cap is passed, not read to its end, and the connection closes.
TEST_F(Attack, HeadsAreBounded) {
    ASSERT_GT(start(), 0);
    std::string fields64, fields65;
    for (int i = 0; i < 64; ++i) fields64 += "X-F" + std::to_string(i) + ": v\r\n";
    fields65 = fields64 + "X-One-Too-Many: v\r\n";
    // 62 fields besides Host and Content-Length: exactly at the bound.
    std::string fields62;
    for (int i = 0; i < 61; ++i) fields62 += "X-F" + std::to_string(i) + ": v\r\n";
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "X-L" + std::to_string(i) + ": " + std::string(8000, 'l') + "\r\n";
    const HeadCase cases[] = {
        {"a request line of 9000 bytes", "POST /" + std::string(9000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"a field of 16 MB", "POST " + newest + " HTTP/1.1\r\nX-Big: " + std::string(16 << 20, 'b') + "\r\n\r\n", 431},
        {"16 MB in 8 KB fields", "POST " + newest + " HTTP/1.1\r\n" + lines + "\r\n", 431},
        {"65 fields", "POST " + newest + " HTTP/1.1\r\n" + fields65 + "Content-Length: 0\r\n\r\n", 431},
        {"64 fields", post_request(newest, "cantidad=8&pagina=1", fields62), 200},
        {"an upload with a field of 1 MB", "POST " + upload + " HTTP/1.1\r\nX-Big: " + std::string(1 << 20, 'b') + "\r\n\r\n", 431},
    };
    for (const HeadCase& c : cases) {
        Raw conn(port_);
        conn.send_in_background(c.request);
        std::string reply = conn.reply();
        EXPECT_EQ(status_of(reply), c.status) << c.name << ": " << reply.substr(0, 200);
        if (c.status == 200) continue;
        EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos) << c.name;
        EXPECT_TRUE(conn.closed_by_server(5000)) << c.name << ": the connection stayed open after a refused head";
        if (std::string(c.name).find("upload") != std::string::npos) {
            EXPECT_EQ(capital_os(body_of(reply)), 4) << c.name << ": " << body_of(reply);
        }
    }
}

// Oversized heads used to be read whole and leave their memory behind: a thousand of them now leave
// the server's resident memory where it was.
TEST_F(Attack, AThousandOversizedHeadsLeaveMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__) || defined(KORBO_SANITIZED)
    // The sanitizer sets freed memory aside to catch late uses; without that it is reused as in a
    // plain build, which is what this measures.
    const char* given = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(given ? given : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
#endif
    ASSERT_GT(start({"--io-threads", "1"}), 0);
    std::string head = "POST " + newest + " HTTP/1.1\r\n";
    for (int i = 0; i < 8; ++i) head += "X-L" + std::to_string(i) + ": " + std::string(8000, 'l') + "\r\n";
    head += "\r\n";
    auto refuse_one = [&] {
        Raw conn(port_);
        conn.send_in_background(head);
        return status_of(conn.reply());
    };
    for (int i = 0; i < 50; ++i) ASSERT_EQ(refuse_one(), 431);
    const long before = rss_kb(server_->pid());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(refuse_one(), 431) << i;
    const long after = rss_kb(server_->pid());
    ASSERT_GT(before, 0);
    EXPECT_LT(after - before, 8 * 1024) << "resident memory grew from " << before << " kB to " << after << " kB";
}

// Stalled uploads, each with most of a large body sent, from one address: past the address's bound of
// connections a newcomer is refused at once and holds nothing, so the server's memory stays bounded
// however many it opens; another address is served meanwhile; and once the stalled ones close, what
// their buffers held goes back to the system.
TEST_F(Attack, StalledUploadsFromOneAddressAreBoundedAndTheirMemoryReturns) {
#if defined(__SANITIZE_ADDRESS__) || defined(KORBO_SANITIZED)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory by design";
#endif
    ASSERT_GT(start({"--io-threads", "2", "--timeout", "60", "--header-timeout", "60", "--max-connections", "20000"}), 0);
    ASSERT_EQ(post(upload, upload_body("Castle", level_text())).status, 200);
    client_.reset();
    const std::string body(200000, 'x');
    const std::string head = "POST " + upload + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size() + 1) + "\r\n\r\n";
    const long before = rss_kb(server_->pid());
    ASSERT_GT(before, 0);
    // One address: 9,000 tries; the first 64 (the default bound) are taken and stall.
    int refused = 0, kept = 0;
    {
        std::vector<std::unique_ptr<Raw>> stalled;
        for (int i = 0; i < 9000; ++i) {
            auto conn = std::make_unique<Raw>(port_, "127.0.0.5");
            ASSERT_TRUE(conn->connected()) << i;
            if (stalled.size() < 64) {
                conn->send(head + body);
                stalled.push_back(std::move(conn));
                continue;
            }
            std::string reply = conn->read_to_end(2000);
            if (status_of(reply) == 503 && capital_os(body_of(reply)) == 4 && body_of(reply).rfind("??", 0) == 0)
                ++refused;
            else if (++kept > 5)
                break;  // not refused at once: the bound does not hold, and waiting for each would take hours
        }
        EXPECT_EQ(refused, 9000 - 64) << "connections past the address's bound were not refused at once";
        for (auto& s : stalled) EXPECT_FALSE(s->closed_by_server(10)) << "a stalled upload within the bound was closed";
        Client other(port_, "127.0.0.6");
        EXPECT_EQ(other.post(newest, "cantidad=8&pagina=1").body, "1.2,0:1_Castle;") << "another address was kept out";
        const long crowded = rss_kb(server_->pid());
        EXPECT_LT(crowded - before, 64 * 1024) << "stalled uploads from one address took the server from " << before
                                               << " kB to " << crowded << " kB";
    }
    // Rounds of stalled uploads from many addresses, then closed: the memory goes back.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<Raw>> stalled;
        for (int i = 0; i < 500; ++i) {
            stalled.push_back(std::make_unique<Raw>(port_, "127.2." + std::to_string(round * 2 + i / 250) + "." + std::to_string(1 + i % 250)));
            stalled.back()->send(head + body);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    long after = 0;
    for (int wait = 0; wait < 30; ++wait) {  // the trim runs in the next sweep, every 100 ms
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        after = rss_kb(server_->pid());
        if (after - before < 16 * 1024) break;
    }
    EXPECT_LT(after - before, 16 * 1024) << "after 1,500 stalled uploads closed the server held " << after << " kB, from "
                                         << before << " kB";
    Client later(port_, "127.0.0.5");
    EXPECT_EQ(later.get("/health").status, 200) << "the address's connections were not counted down as they closed";
}

// Bytes after a refused request are never read as a request: a play hidden behind a refusal is not
// counted, whatever the refusal was.
TEST_F(Attack, NothingAfterARefusalIsRead) {
    ASSERT_GT(start(), 0);
    ASSERT_EQ(capital_os(post(upload, upload_body("Target", level_text())).body), 1);
    const std::string hidden = post_request(played, "id=1");
    const HeadCase cases[] = {
        {"an oversized field", "POST " + newest + " HTTP/1.1\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", 431},
        {"a length that is no number", "POST " + played + " HTTP/1.1\r\nContent-Length: 4x\r\n\r\nid=1", 400},
        {"two lengths", "POST " + played + " HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 0\r\n\r\nid=1", 400},
        {"a length beside chunked", "POST " + played + " HTTP/1.1\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"a body too large", "POST " + played + " HTTP/1.1\r\nContent-Length: 300000\r\n\r\n", 413},
        {"a bare line feed", "POST " + played + " HTTP/1.1\nContent-Length: 4\n\nid=1", 400},
    };
    for (const HeadCase& c : cases) {
        Raw conn(port_);
        conn.send(c.request + hidden + hidden);
        std::string all = conn.read_to_end();
        EXPECT_EQ(status_of(all), c.status) << c.name << ": " << all.substr(0, 200);
        EXPECT_EQ(all.find("HTTP/1.1", 8), std::string::npos) << c.name << ": a second reply came: " << all;
    }
    EXPECT_EQ(post(most_played, "cantidad=8&pagina=1").body, "1.2,0:1_Target;") << "a hidden play was counted";
}

// One request, one framing: anything two readers could split differently is refused with 400 (501 for
// a coding this server does not take, 505 for another version), and the connection closes.
TEST_F(Attack, AmbiguousFramingIsRefusedAndClosesTheConnection) {
    ASSERT_GT(start(), 0);
    ASSERT_EQ(capital_os(post(upload, upload_body("Target", level_text())).body), 1);
    const std::string p = "POST " + played + " HTTP/1.1\r\nHost: x\r\n";
    const HeadCase cases[] = {
        {"Content-Length: 4x", p + "Content-Length: 4x\r\n\r\nid=1", 400},
        {"Content-Length: abc", p + "Content-Length: abc\r\n\r\nid=1", 400},
        {"Content-Length: -4", p + "Content-Length: -4\r\n\r\nid=1", 400},
        {"Content-Length: 4, 4", p + "Content-Length: 4, 4\r\n\r\nid=1", 400},
        {"Content-Length of 20 digits", p + "Content-Length: 00000000000000000004\r\n\r\nid=1", 400},
        {"two different lengths", p + "Content-Length: 4\r\nContent-Length: 5\r\n\r\nid=1", 400},
        {"two equal lengths", p + "Content-Length: 4\r\nContent-Length: 4\r\n\r\nid=1", 400},
        {"a length and chunked", p + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nid=1\r\n0\r\n\r\n", 400},
        {"chunked twice", p + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nid=1\r\n0\r\n\r\n", 400},
        {"another coding", p + "Transfer-Encoding: gzip, chunked\r\n\r\n4\r\nid=1\r\n0\r\n\r\n", 501},
        {"chunked in HTTP/1.0", "POST " + played + " HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nid=1\r\n0\r\n\r\n", 400},
        {"a chunk extension", p + "Transfer-Encoding: chunked\r\n\r\n4;x=y\r\nid=1\r\n0\r\n\r\n", 400},
        {"a chunk size that is no number", p + "Transfer-Encoding: chunked\r\n\r\n4x\r\nid=1\r\n0\r\n\r\n", 400},
        {"a chunk without its line end", p + "Transfer-Encoding: chunked\r\n\r\n4\r\nid=1XX0\r\n\r\n", 400},
        {"a blank before the colon", p + "Content-Length : 4\r\n\r\nid=1", 400},
        {"a folded field", p + "X-A: b\r\n c\r\nContent-Length: 4\r\n\r\nid=1", 400},
        {"a bare line feed", "POST " + played + " HTTP/1.1\r\nHost: x\nContent-Length: 4\r\n\r\nid=1", 400},
        {"a bare carriage return", "POST " + played + " HTTP/1.1\r\nHost: x\rContent-Length: 4\r\n\r\nid=1", 400},
        {"a target that is no path", "POST http://x" + played + " HTTP/1.1\r\nContent-Length: 4\r\n\r\nid=1", 400},
        {"HTTP/2.0", "POST " + played + " HTTP/2.0\r\nContent-Length: 4\r\n\r\nid=1", 505},
        {"two blanks in the request line", "POST  " + played + " HTTP/1.1\r\nContent-Length: 4\r\n\r\nid=1", 400},
        {"an expectation other than continue", p + "Expect: 200-ok\r\nContent-Length: 4\r\n\r\nid=1", 417},
        {"an upload with a length that is no number", "POST " + upload + " HTTP/1.1\r\nContent-Length: abc\r\n\r\n", 400},
    };
    for (const HeadCase& c : cases) {
        Raw conn(port_);
        conn.send(c.request);
        std::string reply = conn.reply();
        EXPECT_EQ(status_of(reply), c.status) << c.name << ": " << reply.substr(0, 300);
        conn.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
        std::string after;
        EXPECT_TRUE(conn.closed_by_server(5000, &after)) << c.name << ": the connection stayed open";
        EXPECT_EQ(after, "") << c.name << ": a request after a refusal was answered";
        if (std::string(c.name).find("upload") != std::string::npos) {
            EXPECT_EQ(capital_os(body_of(reply)), 4) << c.name;
        }
    }
    // Plain framings still work: a length, chunks, and a length with blanks around it.
    const HeadCase good[] = {
        {"a length", p + "Content-Length: 4\r\n\r\nid=1", 200},
        {"chunks", p + "Transfer-Encoding: chunked\r\n\r\n2\r\nid\r\n2\r\n=1\r\n0\r\n\r\n", 200},
        {"chunks with a trailer", p + "Transfer-Encoding: Chunked\r\n\r\n4\r\nid=1\r\n0\r\nX-T: 1\r\n\r\n", 200},
        {"a length in blanks", p + "Content-Length:   4  \r\n\r\nid=1", 200},
    };
    for (const HeadCase& c : good) {
        Raw conn(port_);
        conn.send(c.request);
        std::string reply = conn.reply();
        EXPECT_EQ(status_of(reply), c.status) << c.name << ": " << reply;
    }
}

// A request refused before its line is read still names a path, and on the game's paths its refusal
// reads right in the game: four capital O on the upload, "??" first on the download, no ';' on a list.
TEST_F(Attack, RefusalsAtTheRequestLineReadRightInTheGame) {
    ASSERT_GT(start({"--header-timeout", "1"}), 0);
    struct LineCase {
        const char* name;
        std::string (*request)(const std::string& path);
        int status;
    };
    const LineCase cases[] = {
        {"a bare line feed after the request line",
         [](const std::string& path) { return "POST " + path + " HTTP/1.1\nHost: x\r\nContent-Length: 0\r\n\r\n"; }, 400},
        {"a request line of 9000 bytes",
         [](const std::string& path) { return "POST " + path + "?" + std::string(9000, 'q') + " HTTP/1.1\r\n\r\n"; }, 414},
        {"HTTP/2.0", [](const std::string& path) { return "POST " + path + " HTTP/2.0\r\nContent-Length: 0\r\n\r\n"; }, 505},
        {"HTTP/1.1 without its line end",
         [](const std::string& path) { return "POST " + path + " HTTP/1.1"; }, 408},
    };
    for (const LineCase& c : cases)
        for (const std::string& path : {upload, download, newest}) {
            Raw conn(port_);
            conn.send_in_background(c.request(path));
            std::string reply = conn.reply(5000);
            const std::string body = body_of(reply);
            EXPECT_EQ(status_of(reply), c.status) << c.name << " on " << path << ": " << reply.substr(0, 200);
            if (path == upload) {
                EXPECT_EQ(capital_os(body), 4) << c.name << ": " << body;
            }
            if (path == download) {
                EXPECT_EQ(body.rfind("??", 0), 0u) << c.name << ": " << body;
            }
            EXPECT_EQ(body.find(';'), std::string::npos) << c.name << ": " << body;
        }
}

// A client address of its own for each n: 127.1.0.1 onwards, all of it this machine.
std::string address(int n) { return "127.1." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250); }

// One request from `source` on a connection of its own; the status.
int post_from(int port, const std::string& source, const std::string& path, const std::string& body) {
    Raw conn(port, source);
    if (!conn.connected()) return -1;
    conn.send(post_request(path, body, "Connection: close\r\n"));
    return status_of(conn.reply());
}

// Limits are per client address and charged only by good requests. A flood of addresses, with bad
// requests or good ones, neither spends nor resets another client's limit. A full table makes room
// with a client that is not being limited, so newcomers are served; only when every tracked client is
// out of tokens do they wait.
TEST_F(Attack, AnAddressFloodNeitherResetsNorSpendsALimit) {
    ASSERT_GT(start({"--upload-limit", "1:3", "--rating-limit", "0", "--limit-clients", "1000"}), 0);
    const std::string good = upload_body("Mine", level_text());
    const std::string a = "127.0.0.2";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(post_from(port_, a, upload, upload_body("Bad;Name", level_text())), 400);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post_from(port_, a, upload, good), 200) << "bad uploads spent the quota";
    EXPECT_EQ(post_from(port_, a, upload, good), 429);

    constexpr int flood = 1500;
    std::atomic<int> stored{0}, limited{0}, other{0};
    auto run = [&](int first, int count, const std::string& body, bool expect_bad) {
        stored = limited = other = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t)
            threads.emplace_back([&, t] {
                for (int i = t; i < count; i += 16) {
                    int status = post_from(port_, address(first + i), upload, body);
                    if (status == 200) ++stored;
                    else if (status == 429) ++limited;
                    else if (!(expect_bad && status == 400)) ++other;
                }
            });
        for (auto& t : threads) t.join();
    };
    run(0, flood, upload_body("Bad;Name", level_text()), true);
    EXPECT_EQ(stored + limited + other, 0) << "refused uploads reached the limits";
    EXPECT_EQ(post_from(port_, a, upload, good), 429) << "a flood of refused uploads reset a limit";
    // Each newcomer spends one of its three tokens and is not limited: the next one may take its place.
    run(flood, flood, good, false);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(stored.load(), flood) << "a full table of clients that are not limited refused newcomers";
    EXPECT_EQ(limited.load(), 0);
    EXPECT_EQ(post_from(port_, a, upload, good), 429) << "a flood of addresses reset a limit";

    // Bursts of one: a client is limited from its first upload, so a table of 1,000 of them is a table
    // of clients that are all being limited, and a newcomer waits.
    server_->signal(SIGTERM);
    ASSERT_EQ(server_->wait(), 0);
    ASSERT_GT(start({"--upload-limit", "1:1", "--rating-limit", "0", "--limit-clients", "1000"}), 0);
    run(3 * flood, 1000, good, false);
    EXPECT_EQ(stored.load(), 1000);
    EXPECT_EQ(limited + other, 0);
    EXPECT_EQ(post_from(port_, address(4 * flood), upload, good), 429)
        << "a newcomer took the place of a client that is being limited";
    EXPECT_EQ(post_from(port_, address(3 * flood), upload, good), 429) << "a limited client got a fresh burst";
}

// The table at its default size of limits: a thousand clients uploading once each, none of them
// limited, leave room for the next newcomer's first upload.
TEST_F(Attack, AFullTableOfClientsThatAreNotLimitedServesANewcomer) {
    ASSERT_GT(start({"--upload-limit", "6:10", "--limit-clients", "1000"}), 0);
    std::atomic<int> stored{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < 1000; i += 16) stored += post_from(port_, address(i), upload, upload_body("Once", level_text())) == 200;
        });
    for (auto& t : threads) t.join();
    ASSERT_EQ(stored.load(), 1000);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(post_from(port_, address(2000 + n), upload, upload_body("Newcomer", level_text())), 200)
            << "newcomer " << n << " was refused by a full table of clients that are not limited";
}

// One address playing one level over and over counts once in the play window; other addresses count
// once each. "ok" answers the counted play alone; the repeats are told they were not counted (or 429
// past the plays' rate); the game reads neither.
TEST_F(Attack, PlayStuffingCountsOncePerAddressAndLevel) {
    ASSERT_GT(start({"--play-limit", "30:60"}), 0);
    ASSERT_EQ(capital_os(post(upload, upload_body("Stuffed", level_text())).body), 1);
    ASSERT_EQ(capital_os(post(upload, upload_body("Honest", level_text())).body), 1);
    client_.reset();
    int ok = 0, repeats = 0, limited = 0;
    {
        Client stuffer(port_, "127.0.0.2");
        for (int i = 0; i < 2000; ++i) {
            Answer a = stuffer.post(played, "id=1");
            ok += a.status == 200 && a.body == "ok";
            repeats += a.status == 200 && a.body.rfind("not counted", 0) == 0;
            limited += a.status == 429;
        }
    }
    EXPECT_EQ(ok + repeats + limited, 2000);
    EXPECT_EQ(ok, 1) << "a play that was not counted was answered as counted";
    EXPECT_GE(repeats, 59) << "the burst of plays is answered 200";
    for (int n = 0; n < 5; ++n)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Client(port_, address(n)).post(played, "id=2").status, 200);
    EXPECT_EQ(post(most_played, "cantidad=8&pagina=1").body, "2.2,0:6_Honest;1.2,0:2_Stuffed;");
}

// The play window holds what the operator sets. Full, it forgets its oldest plays rather than refusing
// to count new ones: every new client's play is counted and answered "ok", the oldest client may count
// again, a recent one may not, also after a restart, and the operator sees the figures.
TEST_F(Attack, AFullPlayWindowForgetsItsOldestAndCountsEveryNewPlay) {
    const std::vector<std::string> args{"--play-window-clients", "1000", "--trusted-proxy", "127.0.0.1/32"};
    ASSERT_GT(start(args), 0);
    ASSERT_EQ(capital_os(post(upload, upload_body("Popular", level_text())).body), 1);
    client_.reset();
    // Clients behind the trusted proxy, named by X-Forwarded-For: many of them on a few connections.
    auto client = [](int n) { return "10.7." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250); };
    auto play_as = [&](httplib::Client& http, int n) {
        auto r = http.Post(played.c_str(), httplib::Headers{{"X-Forwarded-For", client(n)}}, "id=1",
                           "application/x-www-form-urlencoded");
        return r ? r->body : "failed: " + httplib::to_string(r.error());
    };
    constexpr int clients = 1200;
    std::atomic<int> counted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            httplib::Client http("127.0.0.1", port_);
            http.set_keep_alive(true);
            for (int n = t; n < clients; n += 8) counted += play_as(http, n) == "ok";
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counted.load(), clients) << "a full window refused to count new plays";
    httplib::Client http("127.0.0.1", port_);
    auto plays = [&] { return post(most_played, "cantidad=1&pagina=1").body; };
    EXPECT_EQ(plays(), "1.2,0:" + std::to_string(1 + clients) + "_Popular;");
    // The threads played in rounds of eight: client 0 is among the oldest, forgotten to make room.
    EXPECT_EQ(play_as(http, 0), "ok");
    EXPECT_EQ(play_as(http, clients - 1).rfind("not counted", 0), 0u);
    EXPECT_EQ(plays(), "1.2,0:" + std::to_string(2 + clients) + "_Popular;");

    client_.reset();
    server_->signal(SIGTERM);
    ASSERT_EQ(server_->wait(), 0);
    ASSERT_GT(start(args), 0);
    EXPECT_NE(server_->stderr_text().find("remembers 1000 of at most 1000 plays"), std::string::npos) << server_->stderr_text();
    httplib::Client again("127.0.0.1", port_);
    EXPECT_EQ(play_as(again, clients - 2).rfind("not counted", 0), 0u) << "a restart forgot the window";
    EXPECT_EQ(play_as(again, 0).rfind("not counted", 0), 0u) << "a restart forgot a play counted again";
    EXPECT_EQ(play_as(again, 1), "ok") << "an old play came back from the database";
    EXPECT_EQ(plays(), "1.2,0:" + std::to_string(3 + clients) + "_Popular;");
    client_.reset();
    server_->signal(SIGTERM);
    ASSERT_EQ(server_->wait(), 0);

    ServerProcess stats(dir_, {"admin", "stats", "--db", dir_.file("levels.db")});
    ASSERT_EQ(stats.wait(), 0);
    const std::string out = stats.all_stdout();
    const size_t at = out.find("play window    ");
    ASSERT_NE(at, std::string::npos) << out;
    const long remembered = std::atol(out.c_str() + at + 15);
    EXPECT_GE(remembered, 1000) << out;
    EXPECT_LE(remembered, 1000 + 1000 / 8 + 64 + 8) << "the database's window outgrew its bound: " << out;
}

// One rating per address and level, kept across a restart: a burst of five stars from one address is
// one rating, and its later rating replaces it.
TEST_F(Attack, RatingStuffingKeepsOneRatingPerAddressAndLevel) {
    ASSERT_GT(start({"--rating-limit", "60:30"}), 0);
    ASSERT_EQ(capital_os(post(upload, upload_body("Stuffed", level_text())).body), 1);
    ASSERT_EQ(capital_os(post(upload, upload_body("Liked", level_text())).body), 1);
    client_.reset();
    {
        Client stuffer(port_, "127.0.0.2");
        for (int i = 0; i < 30; ++i) EXPECT_EQ(stuffer.post(rate, "id=1&puntuacion=5").status, 200) << i;
    }
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Client(port_, address(n)).post(rate, "id=2&puntuacion=4").status, 200);
    EXPECT_EQ(post(best, "cantidad=8&pagina=1").body, "1.2,5:1_Stuffed;2.2,4:1_Liked;");
    client_.reset();
    server_->signal(SIGTERM);
    ASSERT_EQ(server_->wait(), 0);
    ASSERT_GT(start({"--rating-limit", "60:30"}), 0);
    EXPECT_EQ(Client(port_, "127.0.0.2").post(rate, "id=1&puntuacion=1").status, 200);
    EXPECT_EQ(post(best, "cantidad=8&pagina=1").body, "2.2,4:1_Liked;1.2,1:1_Stuffed;")
        << "after a restart the address's rating was added, not replaced";
}

struct TextCase {
    const char* name;
    std::string sent;
    std::string stored;  ///< empty: refused
};

// A level is stored in the one form the level-string library writes, which is what the game saves;
// what does not read as a level, or holds numbers no editor makes, is refused.
TEST_F(Attack, LevelTextsAreStoredInTheirOneForm) {
    ASSERT_GT(start(), 0);
    const std::string spawn = ",48,648,96";
    std::string long_number = "48." + std::string(5000, '0') + "1";
    std::string padded = "[0,48,96" + spawn + "]";
    const TextCase cases[] = {
        {"a trailing line break", "[0,48,96" + spawn + "]\n", "[0,48,96" + spawn + "]"},
        {"trailing line breaks", "[0,48,96" + spawn + "]\r\n\n", "[0,48,96" + spawn + "]"},
        {"an exponent", "[0,1e2,96" + spawn + "]", "[0,100,96" + spawn + "]"},
        {"a negative zero", "[0,-0,96" + spawn + "]", "[0,0,96" + spawn + "]"},
        {"zeros after the point", "[0,48.000,96.50" + spawn + "]", "[0,48,96.5" + spawn + "]"},
        {"a code written with a point", "[0.0,48,96" + spawn + "]", "[0,48,96" + spawn + "]"},
        {"a coordinate of 5,000 digits", "[0," + long_number + ",96" + spawn + "]", "[0,48,96" + spawn + "]"},
        {"a fraction of 5,000 zeros, nearest to 0", "[0,0." + std::string(5000, '0') + "1,96" + spawn + "]", "[0,0,96" + spawn + "]"},
        {"a negative one", "[0,-0." + std::string(5000, '0') + "1,96" + spawn + "]", "[0,0,96" + spawn + "]"},
        {"one piece in 250,000 bytes", "[0,48." + std::string(250000 - 20, '0') + ",96]", "[0,48,96]"},
        {"unterminated", "[0,48,96" + spawn, ""},
        {"a code in exponent form that is no piece", "[1e2,48,96" + spawn + "]", ""},
        {"a code that is no whole number", "[0.5,48,96" + spawn + "]", ""},
        {"a coordinate far out", "[0,1e300,96" + spawn + "]", ""},
        {"a coordinate that is not finite", "[0,inf,96" + spawn + "]", ""},
        {"a text for a coordinate", "[0,\"a\",96" + spawn + "]", ""},
        {"a lone pair", "[0,48]", ""},
    };
    std::int64_t next_id = 1;
    for (const TextCase& c : cases) {
        std::string body = upload_body("Odd", c.sent);
        ASSERT_LT(body.size(), 256u * 1024) << c.name;
        Answer a = post(upload, body);
        if (c.stored.empty()) {
            EXPECT_EQ(a.status, 400) << c.name << ": " << a.body;
            EXPECT_EQ(capital_os(a.body), 4) << c.name << ": " << a.body;
            continue;
        }
        ASSERT_EQ(a.body, "OK " + std::to_string(next_id)) << c.name;
        EXPECT_EQ(post(download, "id=" + std::to_string(next_id)).body, "?" + c.stored + "?") << c.name;
        // The stored form is the library's own: reading and writing it changes nothing.
        auto pieces = level::read_pieces(c.stored);
        ASSERT_TRUE(pieces) << c.name;
        EXPECT_EQ(level::write_pieces(*pieces), c.stored) << c.name;
        ++next_id;
    }
    // A refusal names the value as it was sent, not a rounding of it that would lie inside the room.
    const std::pair<std::string, std::string> outside[] = {
        {"[0,1376.00000001,96]", "outside the room at 1376.00000001, 96"},
        {"[0,48,-96.125]", "outside the room at 48, -96.125"},
        {"[0,48,816.5]", "outside the room at 48, 816.5"},
        {"[0,-1e5,96]", "outside the room at -100000, 96"},
    };
    for (const auto& [text, reason] : outside) {
        Answer a = post(upload, upload_body("Odd", text));
        EXPECT_EQ(a.status, 400) << text;
        EXPECT_NE(a.body.find(reason), std::string::npos) << text << ": " << a.body;
    }
    // The form survives a restart: it is what the store holds, not a rewrite on the way out.
    client_.reset();
    server_->signal(SIGTERM);
    ASSERT_EQ(server_->wait(), 0);
    ASSERT_GT(start(), 0);
    EXPECT_EQ(post(download, "id=1").body, "?[0,48,96" + spawn + "]?");
}

}  // namespace
