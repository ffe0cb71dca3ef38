// The web page of shared levels, written as plain HTML and CSS: no script, every outside text escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_cache.h"
#include "storage.h"

namespace level_server {

/// Levels on one page of the list.
inline constexpr int web_page_size = 24;

/// `text` with & < > " ' written as HTML character references, safe in text and quoted attributes.
std::string html_escape(std::string_view text);

/// The value of `name` in a query string (`a=1&b=2`), percent-decoded and with '+' as a space;
/// nothing when absent. A value that decodes to a NUL or a bad escape is kept as sent, so that it is
/// refused by the checks and shown escaped.
std::optional<std::string> query_value(std::string_view query, std::string_view name);

/// The name of a background, 1..5, as the page shows it.
std::string_view background_name(int background);

/// What the bots found in a level, as the page shows it under the picture.
struct WebFigures {
    bool checked = false;
    int bouts = 0, decided = 0;
    std::vector<int> wins_by_spawn;
    double median_frames = 0;
    int early_deaths = 0;
    bool unfair = false;      ///< the wins by spawn are far from even
    bool dies_early = false;  ///< fighters die at the bell
    std::string problem;      ///< a level the check could not play, said why
};

/// One level as a page shows it.
struct WebLevel {
    LevelSummary level;
    std::optional<WebFigures> figures;  ///< none where the server runs no checks
};

/// What the list page was asked for, once read and checked.
struct ListRequest {
    Order order = Order::newest;
    std::string word;  ///< the search word as typed; empty: no search
    std::int64_t page = 1;
};

/// Reads the query of `GET /`: `sort` (newest, best, played), `q` (a search word, the game's rules)
/// and `page` (from 1). Nothing with `error` set for a sort word, search word or page number that
/// cannot be read.
std::optional<ListRequest> read_list_request(std::string_view query, std::string& error);

/// The list page: `levels` are those of page `request.page`, of `pages` in all (at least 1).
std::string list_page(const ListRequest& request, const std::vector<WebLevel>& levels, std::int64_t pages,
                      std::int64_t total);

/// A level's own page.
std::string level_page(const WebLevel& level);

/// A page that says what went wrong (400, 404) with a link back to the list.
std::string problem_page(int status, std::string_view message);

/// The figures' line, "decided 34 of 40, wins by spawn 9 · 8 · 9 · 8", or what stands in for it.
std::string figures_text(const WebFigures& f);

}  // namespace level_server
