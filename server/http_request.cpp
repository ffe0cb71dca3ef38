// The strict HTTP/1.1 request reader: line by line through the head, then a length or chunks.
#include "http_request.h"

#include <algorithm>
#include <charconv>

namespace level_server {
namespace {

// Reads one HTTP/1.x request out of a growing byte buffer, resuming where it stopped when more
// bytes arrive. advance() is the entry: head() cuts the head into lines, line_of_head() passes
// them to request_line(), field() or end_of_head(), and the last settles the framing by which
// advance() or chunked() copies the body. The state goes from head to body to complete, or from
// the first two to refused. pos_ is the offset of the next unread byte, so until reset() the
// caller must keep earlier bytes in place.
bool token_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-': case '.':
        case '^': case '_': case '`': case '|': case '~':
            return true;
        default:
            return false;
    }
}

bool is_token(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), token_char); }

// Visible ASCII and blanks; no other control byte may sit in a field value. Bytes above 127 are let
// through as opaque (no field the server reads holds them).
bool value_char(char c) {
    // Where char is signed, bytes above 127 are negative and would fail the test against 0x20
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether a comma-separated list of tokens holds `word`, in any case.
bool list_has(std::string_view list, std::string_view word) {
    // word must be given in lower case, as only the items are lowered. "Keep-Alive, Close" holds
    // "close" through its second item.
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = trim(list.substr(0, comma));
        if (lower(item) == word) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// The request target as this server takes it: origin form, printable, no fragment.
bool origin_form(std::string_view t) {
    if (t.empty() || t.front() != '/') return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '#';
    });
}

}  // namespace

// Matches only lower-case names, the form in which field() stores them. Of repeated fields the
// first is returned, as a pointer into headers; nullptr means the field did not come.
const std::string* HttpRequest::header(std::string_view lower_name) const {
    for (const auto& [name, value] : headers)
        if (name == lower_name) return &value;
    return nullptr;
}

std::string_view status_text(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 417: return "Expectation Failed";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

void RequestParser::reset() {
    // The consumed bytes are cut from the buffer by the caller, so positions start again at 0.
    *this = RequestParser(limits_);
}

std::string_view raw_request_path(std::string_view raw) {
    size_t at = raw.find_first_not_of("\r\n");
    if (at == std::string_view::npos) return {};
    size_t sp = raw.find(' ', at);
    if (sp == std::string_view::npos || sp - at > 32) return {};
    std::string_view rest = raw.substr(sp + 1, 256);
    return rest.substr(0, rest.find_first_of(" ?\r\n\t"));
}

// Sets the state that head() and chunked() loop on, so both stop. Later calls of advance() return
// refused without reading until reset().
RequestParser::State RequestParser::refuse(int status, std::string reason) {
    status_ = status;
    reason_ = std::move(reason);
    return state_ = State::refused;
}

RequestParser::State RequestParser::advance(std::string_view buffer) {
    // Two separate tests, not an else: a head that ends in this call is followed at once by
    // whatever body bytes are already in the buffer.
    if (state_ == State::head) head(buffer);
    if (state_ == State::body) {
        if (is_chunked_) return chunked(buffer);
        // A body of known length is copied in one go once it is all there. Bytes after it stay
        // beyond pos_, and a Content-Length of 0 completes in the same call as the head.
        if (buffer.size() - pos_ >= content_length_) {
            request_.body.assign(buffer.substr(pos_, content_length_));
            pos_ += content_length_;
            state_ = State::complete;
        }
    }
    return state_;
}

RequestParser::State RequestParser::head(std::string_view buffer) {
    // Takes as many whole lines as the buffer holds. pos_ moves only past complete lines, so an
    // unfinished line is looked at again from its start on the next call.
    while (state_ == State::head) {
        size_t lf = buffer.find('\n', pos_);
        std::string_view partial = buffer.substr(pos_, lf == std::string_view::npos ? std::string_view::npos : lf - pos_);
        // Limits hold for a line still arriving too: a 100 MB line is refused at its first 8 KiB.
        const size_t line_limit = seen_request_line_ ? limits_.header_line : limits_.request_line;
        if (partial.size() > line_limit + 1)  // + 1 for its carriage return
            return seen_request_line_ ? refuse(431, "a header field is too long")
                                      : refuse(414, "the request line is too long");
        // Catches a head whose unfinished last line already goes past the limit; the test after
        // pos_ moves does the same for finished lines. The 2 leaves room for the CR LF of the
        // closing blank line.
        if ((seen_request_line_ ? buffer.size() - head_start_ : 0) > limits_.head_bytes + 2 && lf == std::string_view::npos)
            return refuse(431, "the request head is too large");
        if (lf == std::string_view::npos) return state_;
        if (partial.empty() || partial.back() != '\r') return refuse(400, "a line of the head does not end in CR LF");
        partial.remove_suffix(1);
        pos_ = lf + 1;
        if (seen_request_line_ && pos_ - head_start_ > limits_.head_bytes + 2)
            return refuse(431, "the request head is too large");
        line_of_head(partial);
    }
    return state_;
}

RequestParser::State RequestParser::line_of_head(std::string_view line) {
    if (!seen_request_line_) {
        // Blank lines before a request line are allowed (a client may send one after a body), a few.
        if (line.empty()) {
            // Each blank line is 2 bytes, so four bring pos_ to 8 and pass, while a fifth brings
            // it to 10 and is refused.
            if (pos_ > 8) return refuse(400, "blank lines instead of a request");
            head_start_ = pos_;
            return state_;
        }
        return request_line(line);
    }
    if (line.empty()) return end_of_head();
    return field(line);
}

RequestParser::State RequestParser::request_line(std::string_view line) {
    seen_request_line_ = true;
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // Exactly two spaces are allowed, so a doubled space or one inside the target is refused. "GET
    // /a?b HTTP/1.1" splits at 3 and 8, which gives the target "/a?b" and the path "/a".
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return refuse(400, "the request line is not a method, a target and a version");
    std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = line.substr(sp2 + 1);
    if (!is_token(method)) return refuse(400, "the method is not a token");
    request_.method.assign(method);
    if (version.size() != 8 || version.substr(0, 7) != "HTTP/1." || (version[7] != '0' && version[7] != '1')) {
        // "HTTP/2.0" has the right shape and gets 505; "HTTP/2" and "http/1.1" do not and get 400.
        if (version.rfind("HTTP/", 0) == 0 && version.size() == 8 && version[6] == '.') return refuse(505, "only HTTP/1.0 and HTTP/1.1");
        return refuse(400, "the request line has no HTTP version");
    }
    request_.minor_version = version[7] - '0';
    if (!origin_form(target)) return refuse(400, "the target must be a path");
    request_.target.assign(target);
    request_.path.assign(target.substr(0, target.find('?')));
    return state_;
}

RequestParser::State RequestParser::field(std::string_view line) {
    if (line.front() == ' ' || line.front() == '\t') return refuse(400, "folded header fields are not accepted");
    if (request_.headers.size() >= limits_.header_count) return refuse(431, "too many header fields");
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return refuse(400, "a header field has no colon");
    std::string_view name = line.substr(0, colon);
    if (!is_token(name)) return refuse(400, "a header field name is not a token");
    std::string_view value = trim(line.substr(colon + 1));
    if (!std::all_of(value.begin(), value.end(), value_char)) return refuse(400, "a header field holds a control byte");
    request_.headers.emplace_back(lower(name), std::string(value));
    return state_;
}

// Runs at the blank line that closes the head and fixes the framing before a body byte is read.
// The fields are gathered first because a clash shows only over the whole list.
RequestParser::State RequestParser::end_of_head() {
    int lengths = 0, codings = 0;
    std::string_view length_text, coding_text;
    for (const auto& [name, value] : request_.headers) {
        if (name == "content-length") ++lengths, length_text = value;
        if (name == "transfer-encoding") ++codings, coding_text = value;
    }
    // Two readers of one request must never disagree on where it ends, so there is one framing only.
    if (lengths > 1) return refuse(400, "more than one Content-Length");
    if (codings > 1) return refuse(400, "more than one Transfer-Encoding");
    if (lengths && codings) return refuse(400, "Content-Length beside Transfer-Encoding");
    if (codings) {
        if (request_.minor_version == 0) return refuse(400, "Transfer-Encoding in an HTTP/1.0 request");
        if (lower(coding_text) != "chunked") return refuse(501, "the only transfer coding taken is chunked");
        is_chunked_ = true;
    }
    if (lengths) {
        // 18 digits stay below 2^63, so the conversion cannot overflow and its result needs no
        // check. Signs, blanks and lists such as "5, 5" fail the digit test.
        if (length_text.empty() || length_text.size() > 18 ||
            !std::all_of(length_text.begin(), length_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse(400, "Content-Length is not a number");
        std::from_chars(length_text.data(), length_text.data() + length_text.size(), content_length_);
        has_length_ = true;
        if (content_length_ > limits_.body) return refuse(413, "the body is too large");
    }
    const std::string* connection = request_.header("connection");
    request_.keep_alive = request_.minor_version == 1 ? !(connection && list_has(*connection, "close"))
                                                      : (connection && list_has(*connection, "keep-alive"));
    if (const std::string* expect = request_.header("expect")) {
        if (lower(*expect) != "100-continue") return refuse(417, "the only expectation met is 100-continue");
        // An HTTP/1.0 request may carry the field, but expect_continue stays false for it.
        request_.expect_continue = request_.minor_version == 1;
    }
    state_ = State::body;
    return state_;
}

RequestParser::State RequestParser::chunked(std::string_view buffer) {
    // Raw bytes are bounded too: a body of one-byte chunks carries five bytes of framing per byte.
    const std::size_t raw_limit = limits_.body * 8 + limits_.head_bytes;
    while (state_ == State::body) {
        if (pos_ - head_start_ > raw_limit) return refuse(413, "the chunked body is too large");
        switch (chunk_) {
            case Chunk::size: {
                size_t lf = buffer.find('\n', pos_);
                if (lf == std::string_view::npos) {
                    if (buffer.size() - pos_ > 18) return refuse(400, "a chunk size line is too long");
                    return state_;
                }
                std::string_view line = buffer.substr(pos_, lf - pos_);
                if (line.empty() || line.back() != '\r') return refuse(400, "a chunk size line does not end in CR LF");
                line.remove_suffix(1);
                // No chunk extensions: nothing sends them to this server, and each reader that skips
                // them its own way is a way to hide a request.
                if (line.empty() || line.size() > 16 ||
                    !std::all_of(line.begin(), line.end(), [](char c) {
                        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                    }))
                    return refuse(400, "a chunk size is not a hexadecimal number");
                std::uint64_t size = 0;
                std::from_chars(line.data(), line.data() + line.size(), size, 16);
                pos_ = lf + 1;
                if (size > limits_.body || request_.body.size() + size > limits_.body) return refuse(413, "the body is too large");
                chunk_left_ = size;
                chunk_ = size == 0 ? Chunk::trailer : Chunk::data;
                break;
            }
            case Chunk::data: {
                std::size_t n = std::min<std::uint64_t>(chunk_left_, buffer.size() - pos_);
                request_.body.append(buffer.substr(pos_, n));
                pos_ += n;
                chunk_left_ -= n;
                if (chunk_left_ > 0) return state_;
                chunk_ = Chunk::data_end;
                break;
            }
            case Chunk::data_end: {
                if (buffer.size() - pos_ < 2) return state_;
                if (buffer.substr(pos_, 2) != "\r\n") return refuse(400, "a chunk does not end in CR LF");
                pos_ += 2;
                chunk_ = Chunk::size;
                break;
            }
            case Chunk::trailer: {
                size_t lf = buffer.find('\n', pos_);
                if (lf == std::string_view::npos) {
                    // + 1 for its carriage return, as for the head's lines.
                    if (buffer.size() - pos_ > limits_.header_line + 1) return refuse(431, "a trailer field is too long");
                    return state_;
                }
                std::string_view line = buffer.substr(pos_, lf - pos_);
                if (line.empty() || line.back() != '\r') return refuse(400, "a trailer line does not end in CR LF");
                line.remove_suffix(1);
                // A whole line is held to the limit too, or it would pass when it arrived at once.
                if (line.size() > limits_.header_line) return refuse(431, "a trailer field is too long");
                pos_ = lf + 1;
                if (line.empty()) return state_ = State::complete;
                // Trailer fields are read and dropped; they count against the head's limits.
                trailer_bytes_ += line.size() + 2;
                if (++trailer_count_ + request_.headers.size() > limits_.header_count ||
                    trailer_bytes_ > limits_.head_bytes)
                    return refuse(431, "too many trailer fields");
                if (line.front() == ' ' || line.front() == '\t' || line.find(':') == std::string_view::npos ||
                    !is_token(line.substr(0, line.find(':'))))
                    return refuse(400, "a trailer field is malformed");
                break;
            }
        }
    }
    return state_;
}

}  // namespace level_server
