// What the server accepts: names, backgrounds, ids, stars, paging numbers, search words and level texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "level/level_file.h"

namespace level_server {

/// Most pieces an uploaded level may hold: the game's own limit, so that what one refuses the other does too.
inline constexpr std::size_t max_pieces = level::max_pieces;

/// Kind codes that a level may hold: the arena pieces and the spawn marker.
bool level_piece_code(int code);

/// 1 to 15 ASCII letters and digits.
bool valid_name(std::string_view name);

/// A search word: 1 to 15 ASCII letters and digits.
bool valid_search_word(std::string_view word);

/// Exactly one of "1".."5".
std::optional<int> parse_background(std::string_view text);

/// Exactly one of "1".."5".
std::optional<int> parse_stars(std::string_view text);

/// A level id as the lists print it: decimal digits without sign or leading zero, at most 18 of them.
std::optional<std::int64_t> parse_id(std::string_view text);

/// A whole number written in at most 10 decimal digits, within [low, high].
std::optional<std::int64_t> parse_bounded(std::string_view text, std::int64_t low, std::int64_t high);

/// An uploaded level text, read: its one stored form, or why it is refused.
struct LevelCheck {
    /// The text as the level-string library writes these pieces, which is what the game saves: one
    /// form for one level, whatever spelling of its numbers came (1e2, 100.0, -0, trailing line breaks).
    std::optional<std::string> canonical;
    /// Why it is refused, in lower case and without the capital letter O, so that it can follow the
    /// refusal marker of the upload reply.
    std::string problem;
};

/// Reads a level text with the level-string library and checks every piece: a stored kind, a
/// position within the room and its margin.
LevelCheck check_level_text(std::string_view text);

/// Nothing when `text` is a level the server stores; else the reason it is refused.
std::optional<std::string> level_text_problem(std::string_view text);

/// ASCII lower case.
std::string to_lower(std::string_view text);

}  // namespace level_server
