// The libcurl backend against a small local HTTP server: bodies, failures, limits and notices.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "engine/curl_http.h"
#include "level/level_string.h"

using engine::AsyncReply;
using engine::CurlHttp;

namespace {

/// A server on a free loopback port with the replies these tests need. Handlers that wait are
/// released before the server stops.
class TestServer {
public:
    TestServer() {
        // The reply text is the Content-Type header on its first line and the raw body after it,
        // so a test can tell from one string both the type curl sent and whether the body was
        // altered on the way.
        svr_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("type=" + req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        svr_.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        svr_.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        // The request body is the wanted length in decimal: posting 5001 returns 5001 bytes of x.
        // The size is known before sending, so the reply announces it in Content-Length.
        svr_.Post("/big", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.body), 'x'), "text/plain");
        });
        svr_.Post("/big_chunked", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.body);
            // Sent in chunks, so no length is announced and the client can only learn the size by
            // counting what arrives. offset is the number of bytes already written: a total of
            // 5001 goes out as five pieces of 1000 and one of 1, and done() comes with the last.
            res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
                std::string piece(std::min<size_t>(1000, total - offset), 'x');
                sink.write(piece.data(), piece.size());
                if (offset + piece.size() >= total) sink.done();
                return true;
            });
        });
        svr_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            wait_released();
            res.set_content("late", "text/plain");
        });
        svr_.Post("/halves", [this](const httplib::Request&, httplib::Response& res) {
            // offset tells the two calls apart: it is 0 on the first and 11 once the first half is
            // out. The second call blocks until release(), which leaves the client with a reply
            // that has begun and cannot finish until the test says so.
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) {
                    sink.write("first half ", 11);
                } else {
                    wait_released();
                    sink.write("second half", 11);
                    sink.done();
                }
                return true;
            });
        });
        // Binding happens here and not on the thread, so the port is known and url() can be used
        // as soon as the constructor returns.
        port_ = svr_.bind_to_any_port("127.0.0.1");
        runner_ = std::thread([this] { svr_.listen_after_bind(); });
        // stop() does nothing to a server that is not running yet, and the join would then never end
        for (int i = 0; i < 2000 && !svr_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        // This order is needed. The listening thread waits for its workers when it ends, so a
        // handler still parked in wait_released() would hold up join() until its own 20 seconds
        // ran out.
        release();
        svr_.stop();
        runner_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void release() {
        // The flag changes under the mutex the waiters check it under, so no waiter can miss the
        // wake between its check and its sleep. It is not set back, so later requests to /slow and
        // /halves go straight through.
        std::lock_guard lock(m_);
        released_ = true;
        cv_.notify_all();
    }

private:
    void wait_released() {
        std::unique_lock lock(m_);
        // The predicate covers a release that came before the wait as well as spurious wake-ups.
        // When the 20 seconds run out, the handler carries on just as if it had been released.
        cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    }
    httplib::Server svr_;
    int port_ = -1;
    // The handlers and this thread use the object through this, so it must be joined before any
    // member is destroyed.
    std::thread runner_;
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
};

/// Polls as the game does, a few milliseconds apart, until every handle has its final reply.
std::vector<AsyncReply> poll_until_done(CurlHttp& http, std::set<int> waiting, int max_polls = 5000) {
    // Holds notices and final replies in the order they came. With 5000 polls and a pause of 2 ms,
    // the loop gives up after about ten seconds or a little more.
    std::vector<AsyncReply> all;
    for (int i = 0; i < max_polls && !waiting.empty(); ++i) {
        std::vector<AsyncReply> got;
        http.poll(got);
        for (AsyncReply& r : got) {
            // Status 1 only says that a reply has begun, so it is kept in the result but the
            // handle goes on waiting. The handle is read here, before r is moved from.
            if (r.status != 1) waiting.erase(r.handle);
            all.push_back(std::move(r));
        }
        if (!waiting.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Giving up is a recorded failure and not an exit, so the caller still gets whatever did
    // arrive.
    EXPECT_TRUE(waiting.empty()) << waiting.size() << " requests never ended";
    return all;
}

/// The one final reply of a single request.
AsyncReply final_reply(CurlHttp& http, int handle) {
    for (AsyncReply& r : poll_until_done(http, {handle}))
        if (r.status != 1) {
            // The handle and source are checked here once for all the tests that send a single
            // request.
            EXPECT_EQ(r.handle, handle);
            EXPECT_EQ(r.source, AsyncReply::Source::http);
            return r;
        }
    // No test here expects status 99, so the caller's own check fails too when nothing came.
    return {AsyncReply::Source::http, handle, 99, "no reply"};
}

/// A loopback port that nothing listens on (bound once to find it, then closed).
int closed_port() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes bind choose a free one; getsockname
    // then reads it back. Connections to it are refused as long as no other process takes the port
    // after the close.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

TEST(CurlHttp, PostsTheFormBodyAsItIsAndDeliversTheWholeReply) {
    // Declared before the client, so the client is destroyed first and the server outlives its
    // connections.
    TestServer server;
    CurlHttp http;
    // The = and & signs must reach the server as they are. A client that escaped the finished form
    // again would turn them into percent codes, and the echo would no longer match.
    std::string body = "nombre=Castle&fondo=3&puntuacion=0&jugado=1&datos=" +
                       level::write_pieces({{0, 0, 672}, {48, 648.5, 96}, {13, -48, 720}});
    AsyncReply r = final_reply(http, http.post(server.url("/echo"), body));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.text, "type=application/x-www-form-urlencoded\n" + body) << "the body must arrive unescaped";
    EXPECT_EQ(http.in_flight(), 0u);
}

TEST(CurlHttp, AnErrorStatusWithABodyIsStillACompleteReply) {
    TestServer server;
    CurlHttp http;
    for (auto [path, text] : {std::pair{"/missing", "nope"}, std::pair{"/broken", "server broke"}}) {
        AsyncReply r = final_reply(http, http.post(server.url(path), "id=1"));
        EXPECT_EQ(r.status, 0) << path << ": the HTTP status is not the game's business";
        EXPECT_EQ(r.text, text) << path;
    }
}

TEST(CurlHttp, RequestsThatCannotBeMadeFailWithAnEmptyText) {
    CurlHttp http;
    // The closed port fails when connecting. The file: address names something libcurl can read
    // from disk in its usual builds, so the check also makes sure that no local file comes back as
    // a reply.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closed_port()) + "/x", std::string(""),
                                   std::string("not an address"), std::string("file:///etc/hostname")}) {
        AsyncReply r = final_reply(http, http.post(url, "id=1"));
        EXPECT_EQ(r.status, -1) << "'" << url << "' should fail";
        EXPECT_EQ(r.text, "") << url;
    }
}

struct SizeCase {
    const char* path;
    size_t size;
    int status;
};

TEST(CurlHttp, RepliesLongerThanTheCapFail) {
    TestServer server;
    CurlHttp::Limits limits;
    limits.max_body = 5000;
    CurlHttp http(limits);
    // The cap is inclusive: 5000 bytes pass and 5001 fail. /big announces its length and
    // /big_chunked does not, so the cap must hold for both kinds of reply.
    for (SizeCase c : {SizeCase{"/big", 5000, 0}, SizeCase{"/big", 5001, -1}, SizeCase{"/big_chunked", 5000, 0},
                       SizeCase{"/big_chunked", 5001, -1}, SizeCase{"/big_chunked", 100000, -1}}) {
        AsyncReply r = final_reply(http, http.post(server.url(c.path), std::to_string(c.size)));
        EXPECT_EQ(r.status, c.status) << c.path << " with " << c.size << " bytes";
        // A failed reply drops what had already arrived: of the 100000 bytes none are handed over,
        // not even the first 5000.
        EXPECT_EQ(r.text.size(), c.status == 0 ? c.size : 0) << c.path << " with " << c.size << " bytes";
    }
}

TEST(CurlHttp, AServerThatNeverAnswersEndsInAFailure) {
    TestServer server;
    CurlHttp::Limits limits;
    // Far below the 20 seconds the handler may wait, so it is the client's own limit that ends the
    // request.
    limits.total_timeout_ms = 300;
    CurlHttp http(limits);
    AsyncReply r = final_reply(http, http.post(server.url("/slow"), ""));
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.text, "");
}

TEST(CurlHttp, AReplyStillArrivingIsNoticedOnceBeforeTheWholeBody) {
    TestServer server;
    CurlHttp http;
    int h = http.post(server.url("/halves"), "");
    std::vector<AsyncReply> seen;
    // Stops at the first poll that yields something. The second half cannot come before release(),
    // so that can only be the notice.
    for (int i = 0; i < 5000 && seen.empty(); ++i) {
        http.poll(seen);
        if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].handle, h);
    EXPECT_EQ(seen[0].status, 1) << "the first half came, the reply is not complete";
    EXPECT_EQ(seen[0].text, "") << "a still-arriving notice carries no body";
    // The server is still held back during these polls, so anything they yield would be a repeated
    // notice or an early end.
    for (int i = 0; i < 20; ++i) {
        std::vector<AsyncReply> more;
        http.poll(more);
        EXPECT_TRUE(more.empty()) << "the notice is given once, and nothing ends before the rest comes";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.release();
    // One entry means that no second notice came with the rest. Its text must join the half
    // received before the notice to the half received after it.
    std::vector<AsyncReply> rest = poll_until_done(http, {h});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].status, 0);
    EXPECT_EQ(rest[0].text, "first half second half");
}

TEST(CurlHttp, RequestsInFlightTogetherAreEachAnsweredUnderTheirOwnHandle) {
    TestServer server;
    CurlHttp http;
    std::map<int, std::string> sent;
    // All six are posted before the first poll, so they are open together. The fourth goes to a
    // closed port, and its failure must leave the other five alone.
    for (int i = 0; i < 6; ++i) {
        std::string body = "id=" + std::to_string(100 + i);
        int h = i == 3 ? http.post("http://127.0.0.1:" + std::to_string(closed_port()), body)
                       : http.post(server.url("/echo"), body);
        EXPECT_EQ(sent.count(h), 0u) << "handles must not repeat";
        // An empty expected text marks the request that must fail, and the loop below derives
        // status -1 from it. An echo is never empty, since it starts with "type=".
        sent[h] = i == 3 ? "" : "type=application/x-www-form-urlencoded\n" + body;
    }
    std::set<int> handles;
    for (auto& [h, _] : sent) handles.insert(h);
    // Counted apart from the waiting set, where a handle that ended twice would be erased only
    // once and go unnoticed.
    int finals = 0;
    for (const AsyncReply& r : poll_until_done(http, handles)) {
        if (r.status == 1) continue;
        ++finals;
        ASSERT_TRUE(sent.count(r.handle)) << "a reply under a handle never given: " << r.handle;
        EXPECT_EQ(r.status, sent[r.handle].empty() ? -1 : 0);
        EXPECT_EQ(r.text, sent[r.handle]);
    }
    EXPECT_EQ(finals, 6) << "every request ends exactly once";
}

TEST(CurlHttp, GoingAwayWithTransfersInFlightLeavesNothingBehind) {
    TestServer server;
    auto http = std::make_unique<CurlHttp>();
    http->post(server.url("/slow"), "");
    std::vector<AsyncReply> got;
    // One poll gives the first transfer its chance to start, so reset() meets one request that was
    // polled and one that was only posted.
    http->poll(got);
    http->post(server.url("/slow"), "");  // never polled at all
    EXPECT_EQ(http->in_flight(), 2u);
    http.reset();  // the sanitizer build sees any handle or buffer left over
    EXPECT_TRUE(got.empty());
}

// Before anything is sent, and once a request has had its final reply, a poll delivers nothing:
// no reply comes twice and nothing is left in flight.
TEST(CurlHttp, PollingWithNothingInFlightGivesNothing) {
    TestServer server;
    CurlHttp http;
    std::vector<AsyncReply> got;
    http.poll(got);
    EXPECT_TRUE(got.empty()) << "a reply before any request";
    int h = http.post(server.url("/echo"), "a=1");
    std::vector<AsyncReply> replies = poll_until_done(http, {h});
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.back().handle, h);
    EXPECT_EQ(http.in_flight(), 0u);
    for (int i = 0; i < 20; ++i) {
        http.poll(got);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(got.empty()) << "a reply delivered again, or one under a handle never given";
}

}  // namespace

namespace {

TEST(ServerWait, IsTheSettingOrItsBuildValue) {
    unsetenv("KORBO_SERVER_WAIT_MS");
    const long built = engine::server_wait_ms();
    EXPECT_GE(built, 100);
    EXPECT_EQ(CurlHttp::from_settings().total_timeout_ms, built);
    const std::pair<const char*, long> cases[] = {{"250", 250}, {"600000", 600000}, {"99", built},
                                                  {"600001", built}, {"12x", built}, {"", built}, {"-5", built}};
    for (auto [v, want] : cases) {
        setenv("KORBO_SERVER_WAIT_MS", v, 1);
        EXPECT_EQ(engine::server_wait_ms(), want) << "'" << v << "'";
    }
    setenv("KORBO_SERVER_WAIT_MS", "1000", 1);
    EXPECT_EQ(CurlHttp::from_settings().total_timeout_ms, 1000);
    EXPECT_EQ(CurlHttp::from_settings().connect_timeout_ms, 1000) << "the connection's wait is part of the whole";
    unsetenv("KORBO_SERVER_WAIT_MS");
}

}  // namespace
