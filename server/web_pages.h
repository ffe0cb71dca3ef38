// The shared levels as web pages: the list of levels a browser reads, and one level's own page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "page_cache.h"
#include "web/level_checks.h"

namespace level_server {

/// An answer to a browser: a status, a body and the headers that go with it.
struct WebReply {
    int status = 200;
    std::string body;
    std::string content_type = "text/html; charset=utf-8";
    std::string headers{};  ///< whole header lines, each ending in CR LF
};

/// Levels on one page of the list.
inline constexpr int levels_per_web_page = 24;

/// `&`, `<`, `>`, `"` and `'` as entities: safe in a text and in a quoted attribute.
std::string html_escape(std::string_view text);

/// Whether `path` is one of the web pages' (`/`, `/levels/ID`, `/levels/ID.txt`).
bool is_web_path(std::string_view path);

/// The id of `/levels/ID.txt`, the level text of one level as a file; nothing for any other path.
std::optional<std::int64_t> web_text_id(std::string_view path);

/// `GET /?sort=newest|best|played&page=N&q=WORD` and `GET /levels/ID`, answered from the lists in
/// memory: `query` is what followed the '?' of the target, empty when there was none. A page number
/// or sort word that is no such thing, a search word the game would not send, or a page past the
/// last is a 400 that says why and links to a page that is there; an unknown id is a 404.
/// With `checks`, each level shows what the bots made of it.
WebReply web_page(const PageCache& lists, std::string_view path, std::string_view query,
                  const LevelChecks* checks = nullptr);

/// The answer to `/levels/ID.txt` from the game's download reply for that level (`?TEXT?` when found):
/// the text as a file to save, or the refusal as a page.
WebReply web_text(std::int64_t id, int download_status, std::string_view download_body);

}  // namespace level_server
