// Form parsing and the text of every reply.
#include "protocol.h"

#include <cassert>
#include <charconv>

namespace level_server {
namespace {

// Decodes URL-encoded form bodies into name and value pairs, and builds the text of list records,
// scores, downloads and upload replies. parse_form splits the raw body first and decodes each
// piece after, and Form::get then looks a field up by name. The reply builders append to strings
// and use integer arithmetic throughout, so a score never passes through floating point.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must be there: "%41" passes with i = 0 and size 3, while "%4" is
            // refused.
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void append_int(std::string& out, std::int64_t v) {
    char buf[24];
    // The longest 64-bit value takes 20 characters with its sign, so 24 always suffice and the
    // error code needs no check.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

// The first of several fields with one name wins. The view points into this Form and must not
// outlive it.
std::optional<std::string_view> Form::get(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return std::string_view(v);
    return std::nullopt;
}

std::optional<Form> parse_form(std::string_view body) {
    Form form;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Decoding after the split keeps an encoded "%26" or "%3D" inside its value. A pair
        // without '=' gets an empty value.
        auto name = decode(pair.substr(0, eq));
        auto value = decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        form.fields.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

std::string format_score(std::int64_t rating_sum, std::int64_t rating_count) {
    if (rating_count <= 0 || rating_sum <= 0) return "0";
    // hundredths = round(100 * sum / count), half up, in integers.
    const __int128 sum = rating_sum, count = rating_count;
    // Adding half the divisor rounds half up: 13 / 3 gives (2600 + 3) / 6 = 433, so "4.33". The
    // 128-bit type keeps sum * 200 from overflowing.
    const __int128 hundredths = (sum * 200 + count) / (2 * count);
    std::string out;
    append_int(out, static_cast<std::int64_t>(hundredths / 100));
    int frac = static_cast<int>(hundredths % 100);
    if (frac != 0) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        // A trailing zero is dropped, so 450 gives "4.5", but 405 keeps its inner zero as "4.05".
        if (frac % 10) out += static_cast<char>('0' + frac % 10);
    }
    return out;
}

void append_record(std::string& out, const LevelSummary& level) {
    append_int(out, level.id);
    out += '.';
    append_int(out, level.background);
    out += ',';
    out += format_score(level.rating_sum, level.rating_count);
    out += ':';
    append_int(out, level.plays);
    out += '_';
    out += level.name;
    out += ';';
}

std::string download_body(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '?';
    out += text;
    out += '?';
    return out;
}

std::string upload_stored_body(std::int64_t id) {
    std::string out = "OK ";
    append_int(out, id);
    return out;
}

std::string upload_refused_body(std::string_view reason) {
    // Callers must keep capital O out of the reason; the assert checks this only when NDEBUG is
    // not defined.
    assert(reason.find('O') == std::string_view::npos);
    std::string out = "OOOO ";
    out += reason;
    return out;
}

}  // namespace level_server
