// One HTTP/1.1 request read from a connection's bytes, strictly: bounded head, one framing, no guessing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace level_server {

/// What a request may hold before it is refused. The game sends a request line of some 50 bytes and
/// a handful of short headers; these leave a wide margin and still bound what one connection holds.
struct HttpLimits {
    std::size_t request_line = 8 * 1024;  ///< longer: 414
    std::size_t header_line = 8 * 1024;   ///< one header field, name and value; longer: 431
    std::size_t header_count = 64;        ///< more fields: 431
    std::size_t head_bytes = 16 * 1024;   ///< request line and every field together; more: 431
    std::size_t body = 256 * 1024;        ///< the body after any chunked decoding; more: 413
};

struct HttpRequest {
    std::string method;
    std::string target;  ///< as sent
    std::string path;    ///< the target up to any '?'
    int minor_version = 1;
    std::vector<std::pair<std::string, std::string>> headers;  ///< names in lower case, values trimmed
    std::string body;
    bool keep_alive = true;
    bool expect_continue = false;

    /// The value of the first field of that (lower-case) name, or null.
    const std::string* header(std::string_view lower_name) const;
};

/// Reads one request at a time from a buffer that grows as bytes arrive. Everything that is not
/// plainly one request is refused rather than read one way or another: two lengths, a length beside
/// chunked coding, a length that is not a number, a bare line feed, a folded field, blanks before a
/// field's colon. After a refusal the connection must close: whatever follows cannot be trusted to
/// start a request.
class RequestParser {
public:
    enum class State {
        head,      ///< the request line and fields are still arriving
        body,      ///< the head is complete, the body is arriving
        complete,  ///< `request()` is whole; `consumed()` bytes of the buffer belong to it
        refused,   ///< `status()` and `reason()` say why
    };

    explicit RequestParser(HttpLimits limits = {}) : limits_(limits) {}

    /// Reads on from where the last call stopped. `buffer` is the connection's unread input, which
    /// must only have grown since the last call (or been cut by `consumed()` after `reset`).
    State advance(std::string_view buffer);

    State state() const { return state_; }
    /// True once the head is complete (also in `complete`): the request line and fields are known.
    bool head_read() const { return state_ == State::body || state_ == State::complete; }
    const HttpRequest& request() const { return request_; }
    HttpRequest& request() { return request_; }
    std::size_t consumed() const { return pos_; }
    int status() const { return status_; }
    const std::string& reason() const { return reason_; }

    /// Ready for the next request, whose bytes start after the `consumed()` ones.
    void reset();

private:
    State refuse(int status, std::string reason);
    State head(std::string_view buffer);
    State line_of_head(std::string_view line);
    State request_line(std::string_view line);
    State field(std::string_view line);
    State end_of_head();
    State chunked(std::string_view buffer);

    HttpLimits limits_;
    State state_ = State::head;
    HttpRequest request_;
    std::size_t pos_ = 0;          // bytes of the buffer read so far
    std::size_t head_start_ = 0;   // where the head began, after blank lines before a request
    bool seen_request_line_ = false;
    std::uint64_t content_length_ = 0;
    bool has_length_ = false;
    bool is_chunked_ = false;
    // Chunked decoding.
    enum class Chunk { size, data, data_end, trailer } chunk_ = Chunk::size;
    std::uint64_t chunk_left_ = 0;
    std::size_t trailer_bytes_ = 0;
    std::size_t trailer_count_ = 0;
    int status_ = 0;
    std::string reason_;
};

/// The path a raw request names, read leniently from its first line for a request refused before
/// its line was read (too long, a bare line feed, another version): what follows the method up to a
/// blank, '?' or line end, at most 256 bytes. Empty when there is none.
std::string_view raw_request_path(std::string_view raw);

/// The reason phrase of a status this server sends.
std::string_view status_text(int status);

}  // namespace level_server
