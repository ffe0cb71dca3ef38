// Checks on everything a client sends.
#include "validation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "level/kind_codes.h"
#include "level/level_string.h"
#include "level/piece_bounds.h"

namespace level_server {
namespace {

// Turns client text into checked values, or into an empty result that the caller must test. The
// small parsers look at length and characters before converting, so the conversion itself cannot
// fail. Level texts take a longer path: they are parsed into pieces, checked piece by piece and
// written out again from the parsed values. Nothing here keeps state between calls.
bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool alnum_word(std::string_view s, std::size_t max_len) {
    return !s.empty() && s.size() <= max_len && std::all_of(s.begin(), s.end(), ascii_alnum);
}

std::optional<int> one_digit(std::string_view text, int low, int high) {
    if (text.size() != 1 || text[0] < '0' + low || text[0] > '0' + high) return std::nullopt;
    return text[0] - '0';
}

// The shortest spelling that reads back as the same number: the value as the client wrote it (1376.00000001
// stays so, rather than rounding to 1376, which is inside the room), and whole numbers without a fraction.
std::string coordinate(double v) {
    char buf[64];
    const bool plain = std::fabs(v) < 1e15;  // far-out values in exponent form rather than 300 digits
    auto end = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr
                     : std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

}  // namespace

bool level_piece_code(int code) { return level::stored_in_levels(code); }

bool valid_name(std::string_view name) { return alnum_word(name, 15); }

bool valid_search_word(std::string_view word) { return alnum_word(word, 15); }

std::optional<int> parse_background(std::string_view text) { return one_digit(text, 1, 5); }

std::optional<int> parse_stars(std::string_view text) { return one_digit(text, 1, 5); }

std::optional<std::int64_t> parse_id(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the conversion below needs
    // no overflow check. Refusing a leading zero gives each id one spelling and also rules out id
    // 0.
    if (text.empty() || text.size() > 18 || text[0] == '0') return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::optional<std::int64_t> parse_bounded(std::string_view text, std::int64_t low, std::int64_t high) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    // from_chars would accept a minus sign and stop quietly at the first other character, so the
    // whole text is checked first. Leading zeros pass: "007" reads as 7.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    if (v < low || v > high) return std::nullopt;
    return v;
}

LevelCheck check_level_text(std::string_view text) {
    auto refuse = [](std::string why) { return LevelCheck{std::nullopt, std::move(why)}; };
    // Counted before it is read: a huge text costs one pass, not a list of all it holds.
    if (level::too_large_a_level(text)) return refuse(std::string(level::too_large));
    auto pieces = level::read_pieces(text);
    if (!pieces) return refuse("the level text is not a list of kind, x, y triplets");
    if (pieces->empty()) return refuse("the level has no pieces");
    for (level::Piece& p : *pieces) {
        if (!level_piece_code(p.code))
            return refuse("the level holds kind " + std::to_string(p.code) + ", which is no level piece");
        if (!level::piece_in_bounds(p.x, p.y))
            return refuse("a piece lies outside the room at " + coordinate(p.x) + ", " + coordinate(p.y));
        // -0 is 0: adding 0 turns it into +0 and changes nothing else.
        p.x += 0.0;
        p.y += 0.0;
    }
    return LevelCheck{level::write_pieces(*pieces), {}};
}

std::optional<std::string> level_text_problem(std::string_view text) {
    LevelCheck c = check_level_text(text);
    if (c.canonical) return std::nullopt;
    return c.problem;
}

std::string to_lower(std::string_view text) {
    std::string out(text);
    // Bytes outside A to Z, including those of multibyte UTF-8 characters, stay as they are,
    // whatever the locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace level_server
