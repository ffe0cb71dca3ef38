// Fuzzes the level server's request reader: bytes arriving one at a time are read exactly as the
// same bytes arriving at once, requests one after another on a connection included, within limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "check.h"
#include "http_request.h"

using level_server::HttpLimits;
using level_server::RequestParser;

namespace {

// Small limits, so that the fuzzer reaches every refusal with short inputs.
HttpLimits small_limits() {
    HttpLimits l;
    l.request_line = 64;
    l.header_line = 64;
    l.header_count = 6;
    l.head_bytes = 200;
    l.body = 300;
    return l;
}

struct Read {
    RequestParser::State state;
    int status = 0;
    std::string method, target, body;
    std::size_t headers = 0, consumed = 0;
    bool keep_alive = false;
};

Read outcome(const RequestParser& p) {
    const auto& r = p.request();
    return {p.state(), p.status(), r.method, r.target, r.body, r.headers.size(), p.consumed(), r.keep_alive};
}

bool same(const Read& a, const Read& b) {
    return a.state == b.state && a.status == b.status && a.method == b.method && a.target == b.target &&
           a.body == b.body && a.headers == b.headers && a.consumed == b.consumed && a.keep_alive == b.keep_alive;
}

bool done(RequestParser::State s) { return s == RequestParser::State::complete || s == RequestParser::State::refused; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const HttpLimits limits = small_limits();
    // Up to four requests in a row, as a connection that keeps alive sends them.
    for (int n = 0; n < 4 && !input.empty(); ++n) {
        RequestParser whole(limits);
        whole.advance(input);
        RequestParser bytewise(limits);
        for (std::size_t i = 1; i <= input.size() && !done(bytewise.state()); ++i) bytewise.advance(input.substr(0, i));
        const Read a = outcome(whole), b = outcome(bytewise);
        if (!done(a.state)) {
            FUZZ_CHECK(!done(b.state), "a request still arriving is not decided by its bytes' pace");
            return 0;
        }
        if (!same(a, b))
            std::fprintf(stderr, "at once: state %d status %d (%s), consumed %zu; bytewise: state %d status %d (%s), consumed %zu\n",
                         static_cast<int>(a.state), a.status, whole.reason().c_str(), a.consumed, static_cast<int>(b.state),
                         b.status, bytewise.reason().c_str(), b.consumed);
        if (a.state == RequestParser::State::refused) {
            // A refusal closes the connection: that it is refused matters, not how far it read, nor
            // which of two faults it met first (a head past its size before the line's bare LF).
            FUZZ_CHECK(b.state == a.state, "bytes one at a time are refused as at once");
            FUZZ_CHECK(a.status >= 400 && a.status < 600 && !whole.reason().empty(), "a refusal has a status and a reason");
            return 0;
        }
        FUZZ_CHECK(same(a, b), "bytes one at a time are read as the same bytes at once");
        FUZZ_CHECK(a.consumed > 0 && a.consumed <= input.size(), "a request is made of the bytes it consumed");
        FUZZ_CHECK(a.body.size() <= limits.body, "the body is within its limit");
        FUZZ_CHECK(a.headers <= limits.header_count, "the fields are within their limit");
        FUZZ_CHECK(!a.target.empty() && a.target.front() == '/', "the target is in origin form");
        input.remove_prefix(a.consumed);
    }
    return 0;
}
