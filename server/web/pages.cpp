// The pages' HTML. One style sheet, inlined in every page: a grid of cards that is one column on a
// phone and as many as fit on a desktop.
#include "pages.h"

#include <cstdio>

#include "validation.h"
#include "web/level_picture.h"

namespace level_server {
namespace {

constexpr std::string_view style = R"css(
*{box-sizing:border-box}
body{margin:0;font:16px/1.4 system-ui,sans-serif;background:#15171c;color:#e8e6e1}
a{color:#ffc857}
header{padding:12px 16px;background:#20232b;display:flex;flex-wrap:wrap;gap:8px 20px;align-items:center}
header h1{margin:0;font-size:22px}
header h1 a{color:#e8e6e1;text-decoration:none}
nav a{margin-right:14px}
nav a.here{color:#e8e6e1;text-decoration:none;font-weight:bold}
form{display:flex;gap:6px}
input[type=search]{padding:6px 8px;border-radius:4px;border:1px solid #444;background:#101217;color:#e8e6e1;width:12em}
button{padding:6px 12px;border-radius:4px;border:0;background:#ffc857;color:#15171c;font-weight:bold}
main{padding:16px;max-width:1400px;margin:0 auto}
.levels{list-style:none;margin:0;padding:0;display:grid;gap:16px;grid-template-columns:repeat(auto-fill,minmax(260px,1fr))}
.levels li{background:#20232b;border-radius:6px;overflow:hidden}
.levels img,.level img{display:block;width:100%;height:auto;aspect-ratio:16/9;background:#0c0d10}
.card{padding:8px 10px}
.card h2{margin:0 0 4px;font-size:18px}
.card h2 a{text-decoration:none}
.facts{margin:0;color:#b8b4aa;font-size:14px}
.mark{color:#ff7a59;font-weight:bold}
.paging{display:flex;gap:16px;justify-content:center;margin:20px 0}
.level{max-width:960px;margin:0 auto}
.level h2{margin:12px 0 4px}
.empty{color:#b8b4aa}
)css";

std::string page_head(std::string_view title) {
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += html_escape(title);
    out += "</title>\n<style>";
    out += style;
    out += "</style>\n</head>\n<body>\n";
    return out;
}

std::string page_header(const ListRequest* at) {
    const Order o = at && at->word.empty() ? at->order : Order::newest;
    const bool searching = at && !at->word.empty();
    auto link = [&](const char* href, const char* label, bool here) {
        std::string s = "<a href=\"";
        s += href;
        s += '"';
        if (here) s += " class=\"here\" aria-current=\"page\"";
        s += '>';
        s += label;
        s += "</a>";
        return s;
    };
    std::string out = "<header>\n<h1><a href=\"/\">Korbo levels</a></h1>\n<nav>";
    out += link("/", "Newest", at && !searching && o == Order::newest);
    out += link("/?sort=best", "Best rated", at && !searching && o == Order::best);
    out += link("/?sort=played", "Most played", at && !searching && o == Order::most_played);
    out += "</nav>\n<form action=\"/\" method=\"get\" role=\"search\">"
           "<input type=\"search\" name=\"q\" maxlength=\"15\" placeholder=\"Name\" aria-label=\"Search by name\" value=\"";
    if (searching) out += html_escape(at->word);
    out += "\"><button type=\"submit\">Search</button></form>\n</header>\n";
    return out;
}

const char* sort_word(Order o) {
    switch (o) {
        case Order::best: return "best";
        case Order::most_played: return "played";
        case Order::newest: break;
    }
    return "newest";
}

std::string list_href(const ListRequest& r, std::int64_t page) {
    std::string href = "/?";
    if (!r.word.empty())
        href += "q=" + r.word + "&amp;";  // a valid word is letters and digits only
    else if (r.order != Order::newest)
        href += std::string("sort=") + sort_word(r.order) + "&amp;";
    href += "page=" + std::to_string(page);
    return href;
}

std::string score_text(const LevelSummary& l) {
    if (l.rating_count == 0) return "not rated yet";
    char buf[64];
    std::snprintf(buf, sizeof buf, "score %.1f of 5 (%lld rating%s)", static_cast<double>(l.rating_sum) / l.rating_count,
                  static_cast<long long>(l.rating_count), l.rating_count == 1 ? "" : "s");
    return buf;
}

std::string plays_text(const LevelSummary& l) {
    return std::to_string(l.plays) + (l.plays == 1 ? " play" : " plays");
}

std::string figures_html(const WebFigures& f) {
    std::string out = "<p class=\"facts figures\">";
    if (f.checked && (f.unfair || f.dies_early)) {
        out += "<span class=\"mark\" title=\"";
        out += f.unfair ? "the wins by spawn are far from even" : "fighters die at the bell";
        out += "\">&#9888; ";
        out += f.unfair ? "unfair spawns" : "deaths at the bell";
        if (f.unfair && f.dies_early) out += ", deaths at the bell";
        out += "</span> ";
    }
    out += html_escape(figures_text(f));
    out += "</p>";
    return out;
}

std::string facts_html(const LevelSummary& l) {
    std::string out = "<p class=\"facts\">";
    out += html_escape(background_name(l.background));
    out += " &middot; ";
    out += html_escape(score_text(l));
    out += " &middot; ";
    out += html_escape(plays_text(l));
    out += "</p>";
    return out;
}

}  // namespace

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\0': out += "&#65533;"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> query_value(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) != name) continue;
        std::string_view raw = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            auto hex = [](char c) {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                return -1;
            };
            if (raw[i] == '+') {
                out += ' ';
            } else if (raw[i] == '%' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 && hex(raw[i + 2]) >= 0) {
                out += static_cast<char>(hex(raw[i + 1]) * 16 + hex(raw[i + 2]));
                i += 2;
            } else {
                out += raw[i];
            }
        }
        return out;
    }
    return std::nullopt;
}

std::string_view background_name(int background) {
    switch (background) {
        case 1: return "stormy dusk";
        case 2: return "snowy mountain";
        case 3: return "crimson night";
        case 4: return "desert sunset";
        case 5: return "starry night";
        default: return "unknown background";
    }
}

std::optional<ListRequest> read_list_request(std::string_view query, std::string& error) {
    ListRequest r;
    if (auto sort = query_value(query, "sort")) {
        if (*sort == "newest" || sort->empty())
            r.order = Order::newest;
        else if (*sort == "best")
            r.order = Order::best;
        else if (*sort == "played")
            r.order = Order::most_played;
        else {
            error = "Unknown order \"" + *sort + "\": use newest, best or played.";
            return std::nullopt;
        }
    }
    if (auto word = query_value(query, "q"); word && !word->empty()) {
        if (!valid_search_word(*word)) {
            error = "Cannot search for \"" + *word + "\": a search is 1 to 15 letters or digits.";
            return std::nullopt;
        }
        r.word = *word;
    }
    if (auto page = query_value(query, "page"); page && !page->empty()) {
        auto n = parse_bounded(*page, 1, 999999999);
        if (!n) {
            error = "No page \"" + *page + "\": pages are numbered from 1.";
            return std::nullopt;
        }
        r.page = *n;
    }
    return r;
}

std::string figures_text(const WebFigures& f) {
    if (!f.problem.empty()) return "the bots could not play it: " + f.problem;
    if (!f.checked) return "the bots have not played it yet";
    std::string out = "decided " + std::to_string(f.decided) + " of " + std::to_string(f.bouts);
    if (!f.wins_by_spawn.empty()) {
        out += ", wins by spawn ";
        for (std::size_t i = 0; i < f.wins_by_spawn.size(); ++i) {
            if (i) out += " \u00b7 ";
            out += std::to_string(f.wins_by_spawn[i]);
        }
    }
    return out;
}

std::string list_page(const ListRequest& request, const std::vector<WebLevel>& levels, std::int64_t pages,
                      std::int64_t total) {
    std::string title = "Korbo levels";
    if (!request.word.empty())
        title += " matching " + request.word;
    else if (request.order == Order::best)
        title += ", best rated";
    else if (request.order == Order::most_played)
        title += ", most played";
    if (request.page > 1) title += ", page " + std::to_string(request.page);
    std::string out = page_head(title);
    out += page_header(&request);
    out += "<main>\n";
    if (!request.word.empty()) {
        out += "<p>" + std::to_string(total) + (total == 1 ? " level" : " levels") + " with &ldquo;" +
               html_escape(request.word) + "&rdquo; in the name.</p>\n";
    }
    if (levels.empty()) {
        out += "<p class=\"empty\">No levels here yet.</p>\n";
    } else {
        out += "<ul class=\"levels\">\n";
        for (const WebLevel& w : levels) {
            const std::string id = std::to_string(w.level.id);
            const std::string name = html_escape(w.level.name);
            out += "<li><a href=\"/levels/" + id + "\"><img src=\"/levels/" + id + ".png\" width=\"" +
                   std::to_string(picture_width(PictureSize::small)) + "\" height=\"" +
                   std::to_string(picture_height(PictureSize::small)) + "\" loading=\"lazy\" alt=\"The arena of " + name +
                   "\"></a>\n<div class=\"card\"><h2><a href=\"/levels/" + id + "\">" + name + "</a></h2>\n";
            out += facts_html(w.level);
            if (w.figures) out += figures_html(*w.figures);
            out += "</div></li>\n";
        }
        out += "</ul>\n";
    }
    out += "<nav class=\"paging\" aria-label=\"Pages\">";
    if (request.page > 1) out += "<a rel=\"prev\" href=\"" + list_href(request, request.page - 1) + "\">&larr; Newer</a>";
    out += "<span>page " + std::to_string(request.page) + " of " + std::to_string(pages) + "</span>";
    if (request.page < pages) out += "<a rel=\"next\" href=\"" + list_href(request, request.page + 1) + "\">Older &rarr;</a>";
    out += "</nav>\n</main>\n</body>\n</html>\n";
    return out;
}

std::string level_page(const WebLevel& w) {
    const std::string id = std::to_string(w.level.id);
    const std::string name = html_escape(w.level.name);
    std::string out = page_head(w.level.name + " \u2014 Korbo levels");
    out += page_header(nullptr);
    out += "<main class=\"level\">\n<img src=\"/levels/" + id + "-large.png\" width=\"" +
           std::to_string(picture_width(PictureSize::large)) + "\" height=\"" +
           std::to_string(picture_height(PictureSize::large)) + "\" alt=\"The arena of " + name + "\">\n";
    out += "<h2>" + name + "</h2>\n<div class=\"card\">";
    out += facts_html(w.level);
    if (w.figures) out += figures_html(*w.figures);
    if (w.figures && w.figures->checked && w.figures->problem.empty()) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "median bout %.1f s, %d fighter%s dead within a second of the bell",
                      w.figures->median_frames / 30.0, w.figures->early_deaths, w.figures->early_deaths == 1 ? "" : "s");
        out += "<p class=\"facts\">";
        out += html_escape(buf);
        out += "</p>";
    }
    out += "<p><a href=\"/levels/" + id + ".txt\" download=\"" + name + ".txt\">Download the level</a> &middot; level " +
           id + "</p>\n</div>\n</main>\n</body>\n</html>\n";
    return out;
}

std::string problem_page(int status, std::string_view message) {
    std::string out = page_head(status == 404 ? "Not found \u2014 Korbo levels" : "Bad request \u2014 Korbo levels");
    out += page_header(nullptr);
    out += "<main>\n<h2>" + std::string(status == 404 ? "Not found" : "Bad request") + "</h2>\n<p>" +
           html_escape(message) + "</p>\n<p><a href=\"/\">Back to the newest levels</a></p>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace level_server
