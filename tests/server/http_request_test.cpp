// The strict request reader: whole requests fed at once or a byte at a time, its limits, keep-alive.
#include <gtest/gtest.h>

#include "http_request.h"

using namespace level_server;

namespace {

// Feeds `text` a piece at a time, as bytes arrive, and returns the reader's final state.
RequestParser::State feed(RequestParser& p, const std::string& text, std::size_t step) {
    RequestParser::State s = RequestParser::State::head;
    // Each call passes the whole text received so far, not just the new piece, and the parser
    // object is kept between calls. The step must be above zero, or the loop would not advance.
    for (std::size_t n = step; ; n += step) {
        s = p.advance(std::string_view(text).substr(0, std::min(n, text.size())));
        // Running out of text also ends the loop, and then the state returned is that of an
        // unfinished request.
        if (s == RequestParser::State::complete || s == RequestParser::State::refused || n >= text.size()) return s;
    }
}

TEST(RequestParser, ReadsTheSameWhateverTheBytesArriveIn) {
    // All three must decode to the same request: a counted body, a chunked body ("id" + "=1") with
    // a query and a trailer field, and an HTTP/1.0 request after a stray blank line.
    const std::string requests[] = {
        "POST /korbo_enviar_jugado.php HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nid=1",
        "POST /korbo_enviar_jugado.php?x=1 HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nid\r\n2\r\n=1\r\n0\r\nX-T: 1\r\n\r\n",
        "\r\nPOST /korbo_enviar_jugado.php HTTP/1.0\r\nConnection: keep-alive\r\nContent-Length: 4\r\n\r\nid=1",
    };
    for (const std::string& text : requests)
        for (std::size_t step : {1u, 3u, 7u, 1000u}) {
            RequestParser p;
            ASSERT_EQ(feed(p, text, step), RequestParser::State::complete) << step << ": " << p.reason() << "\n" << text;
            EXPECT_EQ(p.request().method, "POST");
            EXPECT_EQ(p.request().path, "/korbo_enviar_jugado.php");
            EXPECT_EQ(p.request().body, "id=1");
            EXPECT_TRUE(p.request().keep_alive);
            // The count takes in the leading blank line and the trailer's end, or the next request
            // would start at leftover bytes.
            EXPECT_EQ(p.consumed(), text.size());
        }
}

TEST(RequestParser, StopsAtTheEndOfOneRequest) {
    const std::string one = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nab";
    const std::string two = "GET /health HTTP/1.1\r\n\r\n";
    RequestParser p;
    ASSERT_EQ(p.advance(one + two), RequestParser::State::complete);
    EXPECT_EQ(p.consumed(), one.size());
    EXPECT_EQ(p.request().body, "ab");
    // After reset() the parser expects a buffer that starts at the next request, so the caller
    // drops the consumed() bytes first.
    p.reset();
    ASSERT_EQ(p.advance(two), RequestParser::State::complete);
    EXPECT_EQ(p.request().method, "GET");
}

// An empty connection means that the field is left out of the request altogether.
struct KeepCase {
    std::string version, connection;
    bool keep;
};

TEST(RequestParser, KeepsAliveAsTheVersionAndConnectionSay) {
    // Without the field, 1.1 keeps the connection and 1.0 closes it. The words are matched in
    // either case, and close wins over keep-alive in the same list.
    const KeepCase cases[] = {
        {"1.1", "", true}, {"1.1", "close", false}, {"1.1", "keep-alive, Close", false},
        {"1.0", "", false}, {"1.0", "Keep-Alive", true}, {"1.0", "close", false},
    };
    for (const KeepCase& c : cases) {
        RequestParser p;
        std::string text = "GET /health HTTP/" + c.version + "\r\n" + (c.connection.empty() ? "" : "Connection: " + c.connection + "\r\n") + "\r\n";
        ASSERT_EQ(p.advance(text), RequestParser::State::complete) << text;
        EXPECT_EQ(p.request().keep_alive, c.keep) << text;
    }
}

// A cap is enforced while the line is still arriving: a line over it is refused at its first bytes
// past the cap, whatever follows.
TEST(RequestParser, RefusesAtTheCapNotAtTheEnd) {
    HttpLimits limits;
    limits.request_line = 100;
    limits.header_line = 50;
    limits.header_count = 3;
    limits.head_bytes = 200;
    limits.body = 10;
    struct Case {
        const char* name;
        std::string text;
        int status;
    };
    const Case cases[] = {
        {"a request line still arriving", "POST /" + std::string(200, 'a'), 414},
        {"a field still arriving", "POST / HTTP/1.1\r\nX: " + std::string(100, 'b'), 431},
        {"too many fields", "POST / HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\n", 431},
        {"a head too large", "POST / HTTP/1.1\r\nA: " + std::string(45, 'a') + "\r\nB: " + std::string(45, 'b') +
                                 "\r\nC: " + std::string(45, 'c') + "\r\n" + std::string(60, 'd'), 431},
        {"a length over the body cap", "POST / HTTP/1.1\r\nContent-Length: 11\r\n\r\n", 413},
        {"chunks over the body cap", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n6\r\naaaaaa\r\n6\r\n", 413},
        // Found by the request fuzzer: a whole trailer line past the field limit was let through
        // when it arrived at once, and refused when it arrived byte by byte.
        {"a whole trailer field too long", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: " +
                                               std::string(60, 't') + "\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        RequestParser p(limits);
        EXPECT_EQ(p.advance(c.text), RequestParser::State::refused) << c.name;
        EXPECT_EQ(p.status(), c.status) << c.name << ": " << p.reason();
        EXPECT_EQ(p.reason().find('O'), std::string::npos) << c.name << ": a reason follows the upload's marker";
    }
    // At the caps exactly, a request is read.
    RequestParser p(limits);
    EXPECT_EQ(p.advance("POST / HTTP/1.1\r\nA: 1\r\nB: 1\r\nContent-Length: 10\r\n\r\n0123456789"), RequestParser::State::complete)
        << p.reason();
}

}  // namespace
