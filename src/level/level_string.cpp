// Text form of the level string: [1,-2.5,"name"] with a small escape set.
#include "level/level_string.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace level {
namespace {

// Characters that stay as they are inside a text; everything else becomes \xx.
bool plain_text_char(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The quote and the backslash are missing from this set because they delimit and escape: a raw
    // quote would end the text early. The reader accepts exactly this set unescaped, so taking a
    // character out makes strings already stored with it unreadable. Bytes from 0x80 up are
    // escaped too.
    switch (c) {
        case '-': case '_': case '.': case '~': case ':': case ';': case '!': case '*':
        case '(': case ')': case '[': case ']': case '{': case '}': case '|': case '@':
        case '#': case '$': case '^': case '\'': case ',': case '/':
            return true;
        default:
            return false;
    }
}

void write_number(std::string& out, double v) {
    if (std::isnan(v)) { out += "nan"; return; }
    if (std::isinf(v)) { out += v < 0 ? "-inf" : "inf"; return; }
    char buf[64];
    // Gives the shortest digits that read back as the same double, well within 64 characters, so
    // the error code needs no test. No terminator is written; the loop below stops at `res.ptr`.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    for (char* p = buf; p != res.ptr; ++p)
        if (*p != '+') out += *p;  // "1e+20" is written "1e20": '+' would turn into a blank in a form body
}

void write_text(std::string& out, const std::string& s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // The bytes must be unsigned: a negative char would make `c >> 4` index outside `hex`. A
    // blank, 0x20, becomes \20.
    for (unsigned char c : s) {
        if (plain_text_char(c)) {
            out += static_cast<char>(c);
        } else {
            out += '\\';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += '"';
}

// Whether a number that reads as out of range is too small to hold rather than too large: its first
// significant digit lies after the decimal point by more than its exponent brings it back. Such a
// number is nearer 0 than any other value, and is read as 0 (a long spelling of a small fraction
// such as 0.000...1 is a number like any other).
bool tiny_number(std::string_view tok) {
    size_t start = tok.empty() || (tok[0] != '-' && tok[0] != '+') ? 0 : 1;
    size_t end = tok.find_first_of("eE", start);
    if (end == std::string_view::npos) end = tok.size();
    std::string_view mantissa = tok.substr(start, end - start);
    size_t point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    // The power of ten of the first significant digit, before the exponent.
    long long place = first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    long long exponent = 0;
    if (end < tok.size()) {
        size_t i = end + 1;
        bool negative = false;
        if (i < tok.size() && (tok[i] == '-' || tok[i] == '+')) negative = tok[i++] == '-';
        for (; i < tok.size(); ++i) {
            if (tok[i] < '0' || tok[i] > '9') return false;
            exponent = std::min(exponent * 10 + (tok[i] - '0'), 1'000'000'000LL);
        }
        if (negative) exponent = -exponent;
    }
    return place + exponent < 0;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Reader {
    std::string_view s;
    size_t pos = 0;

    bool at_end() const { return pos >= s.size(); }
    char peek() const { return s[pos]; }

    // Must be called with `pos` on the opening quote; on success it leaves `pos` just past the
    // closing one.
    std::optional<std::string> text() {
        ++pos;  // opening quote
        std::string out;
        while (!at_end()) {
            char c = s[pos++];
            if (c == '"') return out;
            if (c == '\\') {
                if (pos + 2 > s.size()) return std::nullopt;
                int hi = hex_digit(s[pos]), lo = hex_digit(s[pos + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                // For \e9 this is 14 * 16 + 9 = 233, stored as that single byte.
                out += static_cast<char>(hi * 16 + lo);
                pos += 2;
            } else if (plain_text_char(static_cast<unsigned char>(c))) {
                out += c;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;  // unterminated
    }

    std::optional<double> number() {
        size_t start = pos;
        while (!at_end() && peek() != ',' && peek() != ']') ++pos;
        std::string_view tok = s.substr(start, pos - start);
        if (tok.empty()) return std::nullopt;
        double v = 0;
        auto res = std::from_chars(tok.data(), tok.data() + tok.size(), v);
        if (res.ec == std::errc::result_out_of_range && res.ptr == tok.data() + tok.size() && tiny_number(tok))
            return tok.front() == '-' ? -0.0 : 0.0;
        if (res.ec != std::errc() || res.ptr != tok.data() + tok.size()) return std::nullopt;
        // "nan" and "inf" parse, but no level, list or layout holds them: a position of either
        // would reach the physics world as an invalid body.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
};

}  // namespace

std::string write(const List& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        if (const double* d = std::get_if<double>(&list[i]))
            write_number(out, *d);
        else
            write_text(out, std::get<std::string>(list[i]));
    }
    out += ']';
    return out;
}

std::optional<List> read(std::string_view text) {
    // Tolerate a trailing line break, as a level file read whole may carry one.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    Reader r{text};
    if (r.at_end() || r.peek() != '[') return std::nullopt;
    ++r.pos;
    List list;
    // The empty list needs its own case, since the loop below demands a value first. For the same
    // reason "[1,]" is refused.
    if (!r.at_end() && r.peek() == ']') {
        ++r.pos;
        return r.at_end() ? std::optional<List>(list) : std::nullopt;
    }
    while (true) {
        if (r.at_end()) return std::nullopt;
        if (r.peek() == '"') {
            auto t = r.text();
            if (!t) return std::nullopt;
            list.emplace_back(std::move(*t));
        } else {
            auto n = r.number();
            if (!n) return std::nullopt;
            list.emplace_back(*n);
        }
        if (r.at_end()) return std::nullopt;
        char c = r.s[r.pos++];
        if (c == ']') break;
        if (c != ',') return std::nullopt;
    }
    // Text after the closing bracket, as in "[1]2", makes the whole line malformed.
    if (!r.at_end()) return std::nullopt;
    return list;
}

std::string write_pieces(const std::vector<Piece>& pieces) {
    List list;
    list.reserve(pieces.size() * 3);
    for (const Piece& p : pieces) {
        list.emplace_back(static_cast<double>(p.code));
        list.emplace_back(p.x);
        list.emplace_back(p.y);
    }
    return write(list);
}

std::optional<std::vector<Piece>> read_pieces(std::string_view text) {
    auto list = read(text);
    // "[]" passes, as 0 is a multiple of three, and yields an empty vector, distinct from the
    // failure result.
    if (!list || list->size() % 3 != 0) return std::nullopt;
    std::vector<Piece> pieces;
    pieces.reserve(list->size() / 3);
    for (size_t i = 0; i < list->size(); i += 3) {
        const double* code = std::get_if<double>(&(*list)[i]);
        const double* x = std::get_if<double>(&(*list)[i + 1]);
        const double* y = std::get_if<double>(&(*list)[i + 2]);
        if (!code || !x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
        // The size limit comes before the cast below, because converting a double beyond int's
        // range is undefined. Negative codes and numbers no kind has still pass.
        if (!std::isfinite(*code) || std::floor(*code) != *code || std::fabs(*code) > 1e6) return std::nullopt;
        pieces.push_back({static_cast<int>(*code), *x, *y});
    }
    return pieces;
}

std::vector<Piece> salvage_pieces(std::string_view text) {
    std::vector<Piece> pieces;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    Reader r{text};
    while (!r.at_end() && (r.peek() == ' ' || r.peek() == '\t')) ++r.pos;
    if (r.at_end() || r.peek() != '[') return pieces;
    ++r.pos;
    // Items of the triplet being read: a number, or nothing for a text (which spoils its triplet).
    std::optional<double> item[3];
    int n = 0;
    while (!r.at_end() && r.peek() != ']') {
        if (r.peek() == '"') {
            if (!r.text()) break;
            item[n] = std::nullopt;
        } else {
            item[n] = r.number();  // a word that is no finite number spoils its triplet
        }
        if (r.at_end()) break;  // the text stops inside this item: it may be cut short
        if (r.peek() != ',' && r.peek() != ']') break;
        if (++n == 3) {
            n = 0;
            const bool whole = item[0] && std::floor(*item[0]) == *item[0] && std::fabs(*item[0]) <= 1e6;
            if (whole && item[1] && item[2]) pieces.push_back({static_cast<int>(*item[0]), *item[1], *item[2]});
        }
        if (r.peek() == ']') break;
        ++r.pos;
    }
    return pieces;
}

}  // namespace level
