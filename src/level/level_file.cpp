// Reading a level's text and a level file, with the reasons a player can act on.
#include "level/level_file.h"

#include <cmath>
#include <fstream>
#include <variant>

#include <sys/stat.h>

namespace level {

std::string_view trim_level_text(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

namespace {

// Whether the text lists more items than max_pieces triplets: its commas outside quotes, counted
// before anything is read, so that a huge text costs one pass and no memory.
bool too_many_items(std::string_view text) {
    std::size_t commas = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted && ++commas >= max_pieces * 3) return true;
    }
    return false;
}

}  // namespace

bool too_large_a_level(std::string_view text) {
    text = trim_level_text(text);
    return text.size() > max_text_bytes || too_many_items(text);
}

std::optional<std::vector<Piece>> read_level(std::string_view text, std::string& error) {
    text = trim_level_text(text);
    if (too_large_a_level(text)) {
        error = too_large;
        return std::nullopt;
    }
    // Say what is wrong in the player's terms; read_pieces only says that something is.
    auto list = read(text);
    if (!list) {
        error = "not a level string";
        return std::nullopt;
    }
    if (list->size() % 3 != 0) {
        error = "the last piece is cut short (" + std::to_string(list->size()) + " numbers, not a multiple of 3)";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const double* v = std::get_if<double>(&(*list)[i]);
        if (!v) {
            error = "a text where a number belongs (item " + std::to_string(i + 1) + ")";
            return std::nullopt;
        }
        if (i % 3 == 0 && (!std::isfinite(*v) || *v != std::floor(*v))) {
            error = "a kind code that is not a whole number (item " + std::to_string(i + 1) + ")";
            return std::nullopt;
        }
    }
    auto pieces = read_pieces(text);
    if (!pieces) error = "not a level string";
    return pieces;
}

std::optional<std::string> read_level_file(const std::string& path, std::string& error) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        error = "there is no level file " + path;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in || S_ISDIR(st.st_mode)) {
        error = "cannot read the level file " + path;
        return std::nullopt;
    }
    // One byte past the limit tells a line that is too long from one that just fits.
    std::string line;
    char c;
    while (line.size() <= max_text_bytes + 3 && in.get(c) && c != '\n') line += c;
    if (in.bad()) {
        error = "cannot read the level file " + path;
        return std::nullopt;
    }
    std::string_view text = trim_level_text(line);
    if (text.size() > max_text_bytes) {
        error = "the level file " + path + ": " + std::string(too_large);
        return std::nullopt;
    }
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        error = "the level file " + path + " is empty";
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace level
