// Reading a level as a player's file, a slot or a download holds it: one set of limits and messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_string.h"

namespace level {

/// Most pieces a level may hold. The level server refuses larger uploads, and the game refuses to
/// build larger levels from a file, a slot or a download, so that no level a player can make or get
/// holds more than a room can carry.
inline constexpr std::size_t max_pieces = 4096;

/// Most characters a level's text may hold: far more than max_pieces triplets need at their usual
/// spelling, and what the level server takes in one request body.
inline constexpr std::size_t max_text_bytes = 256 * 1024;

/// The one message for a level past either limit, in lower case and without a capital O, so that the
/// level server can send it after its refusal marker.
inline constexpr std::string_view too_large =
    "the level is too large: a level holds at most 4096 pieces";

/// A level's text without what editors put around it: a UTF-8 byte-order mark before it, line
/// breaks (CRLF or LF), blanks and tabs after it.
std::string_view trim_level_text(std::string_view text);

/// Whether a level's text (trimmed as above) is past either limit, told in one pass over it and
/// before anything is read into pieces.
bool too_large_a_level(std::string_view text);

/// Reads a level's text (trimmed as above) as (code, x, y) triplets with whole codes. A text of more
/// than max_pieces pieces or max_text_bytes characters is refused before it is read into pieces.
/// Nothing, with the reason in the player's terms, when it is not a level.
std::optional<std::vector<Piece>> read_level(std::string_view text, std::string& error);

/// The first line of a level file, trimmed as above; at most max_text_bytes of the file are read.
/// Nothing, with a reason that names the file, when it is missing, unreadable, empty or too large.
std::optional<std::string> read_level_file(const std::string& path, std::string& error);

}  // namespace level
