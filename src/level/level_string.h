// The level string: one line of text that holds a list of numbers and texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace level {

/// One list element: a number or a text.
using Value = std::variant<double, std::string>;
using List = std::vector<Value>;

/// Writes a list as one line. The line never contains '&', '=', '?', '+', '%',
/// blanks or line breaks, so it travels unescaped in a form body. Numbers are finite: a NaN or
/// an infinity is written as nan or inf, which `read` refuses.
std::string write(const List& list);

/// Reads a line written by `write`. Returns nothing when the text is malformed or holds a number
/// that is not finite.
std::optional<List> read(std::string_view text);

/// One arena piece of a level: entity-kind code and position.
struct Piece {
    int code = 0;
    double x = 0;
    double y = 0;
    bool operator==(const Piece&) const = default;
};

/// Writes pieces as the flat list code, x, y, code, x, y, ...
std::string write_pieces(const std::vector<Piece>& pieces);

/// Reads a flat list of (code, x, y) triplets. Returns nothing when the text is
/// malformed, holds a text where a number belongs, a code that is not a whole
/// number, or a length that is not a multiple of three. Positions are finite, but may lie
/// anywhere: `piece_in_bounds` tells whether a piece belongs to a room.
std::optional<std::vector<Piece>> read_pieces(std::string_view text);

/// Reads what can be used of a level that may be damaged: the whole (code, x, y) triplets of numbers
/// from the start of the list up to where it stops being one (a cut, a broken text). A triplet
/// holding a text, a word that is no finite number or a code that is not a whole number is skipped
/// and reading goes on. Never fails: a text that is no list at all gives no pieces.
/// Takes time linear in the text's length.
std::vector<Piece> salvage_pieces(std::string_view text);

}  // namespace level
