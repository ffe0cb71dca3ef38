// The web pages of the shared levels: plain HTML and CSS, no script, every text escaped.
#include "web_pages.h"

#include <cstdio>
#include <vector>

#include "protocol.h"
#include "validation.h"

namespace level_server {
namespace {

constexpr std::string_view levels_prefix = "/levels/";

const char* const style = R"css(
body { font-family: system-ui, sans-serif; margin: 0 auto; max-width: 46rem; padding: 1rem; color: #222; background: #fafafa; }
h1 { font-size: 1.6rem; margin: 0 0 .8rem; }
h1 a { color: inherit; text-decoration: none; }
nav { display: flex; flex-wrap: wrap; gap: .4rem 1rem; align-items: center; margin-bottom: 1rem; }
nav a { color: #1a55a8; }
nav a[aria-current] { color: #222; font-weight: bold; text-decoration: none; }
form { display: flex; gap: .4rem; margin-left: auto; }
input[type=search] { width: 10rem; padding: .3rem; }
ol.levels { list-style: none; padding: 0; margin: 0; }
ol.levels li { display: flex; flex-wrap: wrap; gap: .2rem 1rem; padding: .6rem .4rem; border-bottom: 1px solid #ddd; background: #fff; }
ol.levels li a { font-weight: bold; min-width: 9rem; color: #1a55a8; }
ol.levels li a.thumb { order: -1; flex-basis: 100%; }
ol.levels img { display: block; width: 100%; max-width: 320px; height: auto; aspect-ratio: 16 / 9; background: #ccc; }
img.arena { display: block; width: 100%; height: auto; aspect-ratio: 16 / 9; background: #ccc; }
.figure { color: #555; }
.bots { flex-basis: 100%; color: #555; font-size: .9rem; }
.mark { color: #b3261e; font-weight: bold; }
.paging { display: flex; justify-content: space-between; margin: 1rem 0; }
.problem { background: #fff3f0; border: 1px solid #e0a090; padding: .8rem; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: .3rem 1rem; }
dt { color: #555; }
)css";

std::string page_html(std::string_view title, std::string_view content) {
    std::string out;
    out.reserve(2048 + content.size());
    out += "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += html_escape(title);
    out += "</title>\n<style>";
    out += style;
    out += "</style>\n</head>\n<body>\n<h1><a href=\"/\">Korbo levels</a></h1>\n";
    out += content;
    out += "</body>\n</html>\n";
    return out;
}

WebReply problem(int status, std::string_view what, std::string_view link, std::string_view link_text) {
    std::string content = "<p class=\"problem\">" + html_escape(what);
    if (!link.empty()) content += " <a href=\"" + html_escape(link) + "\">" + html_escape(link_text) + "</a>";
    content += "</p>\n";
    return WebReply{status, page_html(status == 404 ? "Not found" : "Not a page of levels", content)};
}

struct Sort {
    const char* word;
    const char* label;
    Order order;
};
const Sort sorts[] = {{"newest", "Newest", Order::newest}, {"best", "Best rated", Order::best}, {"played", "Most played", Order::most_played}};

// The address of a list page; the defaults are left out, so that every page has one address.
std::string list_link(std::string_view sort, std::string_view word, std::int64_t page) {
    std::string q;
    auto add = [&](std::string_view key, std::string_view value) {
        q += q.empty() ? '?' : '&';
        q += key;
        q += '=';
        q += value;
    };
    if (!word.empty()) add("q", word);
    else if (sort != "newest") add("sort", sort);
    if (page > 1) add("page", std::to_string(page));
    return "/" + q;
}

// The levels of the records a list page is made of, as the lists hold them now.
std::vector<LevelSummary> levels_of(const PageCache& lists, std::string_view records) {
    std::vector<LevelSummary> out;
    for (size_t at = 0; at < records.size();) {
        size_t end = records.find(';', at);
        if (end == std::string_view::npos) break;
        std::string_view record = records.substr(at, end - at);
        if (auto id = parse_id(record.substr(0, record.find('.'))))
            if (auto level = lists.find(*id)) out.push_back(std::move(*level));
        at = end + 1;
    }
    return out;
}

std::string plays_text(std::int64_t plays) { return std::to_string(plays) + (plays == 1 ? " play" : " plays"); }

// The name of a background, 1..5, as the pages show it.
std::string_view background_name(int background) {
    switch (background) {
        case 1: return "stormy dusk";
        case 2: return "snowy mountain";
        case 3: return "crimson night";
        case 4: return "desert sunset";
        case 5: return "starry night";
        default: return "unknown";
    }
}

// A level's picture, drawn by the server (`-large` for the level's own page).
std::string picture_html(const LevelSummary& l, bool large) {
    const std::string id = std::to_string(l.id);
    return "<img src=\"/levels/" + id + (large ? "-large.png\" width=\"640\" height=\"360\" class=\"arena\"" : ".png\" width=\"320\" height=\"180\" loading=\"lazy\"") +
           " alt=\"The arena of " + html_escape(l.name) + "\">";
}

// What the bots made of a level: the figures' line, with a mark where it looks unfair or fighters die
// at the bell.
std::string bots_html(const LevelSummary& l, const LevelChecks* checks, const char* tag) {
    if (!checks) return {};
    std::string out = std::string("<") + tag + " class=\"bots\">";
    auto f = checks->find(l.id);
    if (!f) {
        out += "the bots have not played it yet";
    } else {
        const FiguresMarks m = marks_of(*f);
        if (m.unfair)
            out += "<span class=\"mark\" title=\"one spawn wins far more often than the others\">&#9888; unfair spawns</span> ";
        if (m.dies_early)
            out += "<span class=\"mark\" title=\"in a quarter of the bouts or more a fighter dies within a second of the bell\">"
                   "&#9888; deaths at the bell</span> ";
        out += html_escape(figures_line(*f));
    }
    out += std::string("</") + tag + ">";
    return out;
}

std::string level_item(const LevelSummary& l, const LevelChecks* checks) {
    const std::string id = std::to_string(l.id);
    return "<li><a href=\"/levels/" + id + "\">" + html_escape(l.name) + "</a><a class=\"thumb\" href=\"/levels/" + id +
           "\" tabindex=\"-1\">" + picture_html(l, false) + "</a><span class=\"figure\">score " +
           format_score(l.rating_sum, l.rating_count) + "</span><span class=\"figure\">" + plays_text(l.plays) +
           "</span><span class=\"figure\">" + std::string(background_name(l.background)) + "</span>" +
           bots_html(l, checks, "span") + "</li>\n";
}

// The level page's rows of the bots' figures.
std::string bots_figures(const LevelSummary& l, const LevelChecks* checks) {
    if (!checks) return {};
    std::string out = "<dt>The bots</dt>" + bots_html(l, checks, "dd") + "\n";
    auto f = checks->find(l.id);
    if (f && f->outcome == "played") {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f s", f->median_frames / 30.0);
        out += "<dt>Median bout</dt><dd>" + std::string(buf) + "</dd>\n<dt>Dead at the bell</dt><dd>" +
               std::to_string(f->early_deaths) + (f->early_deaths == 1 ? " fighter" : " fighters") + " in " +
               std::to_string(f->bouts) + " bouts</dd>\n";
    }
    return out;
}

WebReply list_page(const PageCache& lists, std::string_view query, const LevelChecks* checks) {
    auto form = parse_form(query);
    if (!form) return problem(400, "The address of this page is not one the level list understands.", "/", "The newest levels.");
    const std::string_view sort_word = form->get("sort").value_or("newest");
    const Sort* sort = nullptr;
    for (const Sort& s : sorts)
        if (sort_word == s.word) sort = &s;
    if (!sort)
        return problem(400, "There is no order of levels called \"" + std::string(sort_word) + "\": the orders are newest, best and played.",
                       "/", "The newest levels.");
    std::int64_t page = 1;
    if (auto text = form->get("page")) {
        auto n = parse_bounded(*text, 1, 1'000'000'000);
        if (!n)
            return problem(400, "\"" + std::string(*text) + "\" is not a page number: pages are counted from 1.",
                           list_link(sort->word, {}, 1), "The first page.");
        page = *n;
    }
    const std::string_view word = form->get("q").value_or("");
    if (!word.empty() && !valid_search_word(word))
        return problem(400, "A search is 1 to 15 letters or digits, as in the game; \"" + std::string(word) + "\" is not.", "/",
                       "The newest levels.");

    const std::int64_t offset = (page - 1) * levels_per_web_page;
    std::string records;
    bool more = false;
    std::int64_t pages = 0;
    if (!word.empty()) {
        // One more than a page tells whether another page follows.
        lists.search(to_lower(word), offset, levels_per_web_page + 1, records);
    } else {
        pages = std::max<std::int64_t>(1, (static_cast<std::int64_t>(lists.size()) + levels_per_web_page - 1) / levels_per_web_page);
        if (page > pages)
            return problem(400, "Page " + std::to_string(page) + " is past the last page of levels, " + std::to_string(pages) + ".",
                           list_link(sort->word, {}, pages), "The last page.");
        lists.page(sort->order, offset, levels_per_web_page + 1, records);
    }
    std::vector<LevelSummary> levels = levels_of(lists, records);
    if (static_cast<std::int64_t>(levels.size()) > levels_per_web_page) {
        more = true;
        levels.resize(levels_per_web_page);
    }
    if (!word.empty() && levels.empty() && page > 1)
        return problem(400, "Page " + std::to_string(page) + " is past the last page of levels named like \"" + std::string(word) + "\".",
                       list_link("newest", word, 1), "The first page.");

    std::string content = "<nav>\n";
    for (const Sort& s : sorts) {
        const bool current = word.empty() && &s == sort;
        content += std::string("<a href=\"") + html_escape(list_link(s.word, {}, 1)) + "\"" + (current ? " aria-current=\"page\"" : "") +
                   ">" + s.label + "</a>\n";
    }
    content += "<form action=\"/\" method=\"get\" role=\"search\"><input type=\"search\" name=\"q\" maxlength=\"15\" "
               "pattern=\"[A-Za-z0-9]{1,15}\" placeholder=\"Name\" aria-label=\"Search by name\" value=\"" +
               html_escape(word) + "\"><button type=\"submit\">Search</button></form>\n</nav>\n";
    if (!word.empty()) content += "<p>Levels whose name holds \"" + html_escape(word) + "\", newest first.</p>\n";
    if (levels.empty()) {
        content += word.empty() ? "<p>No levels have been shared yet.</p>\n" : "<p>No level's name holds that.</p>\n";
    } else {
        content += "<ol class=\"levels\" start=\"" + std::to_string(offset + 1) + "\">\n";
        for (const LevelSummary& l : levels) content += level_item(l, checks);
        content += "</ol>\n";
    }
    content += "<p class=\"paging\"><span>";
    if (page > 1) content += "<a href=\"" + html_escape(list_link(sort->word, word, page - 1)) + "\" rel=\"prev\">Previous</a>";
    content += "</span><span>Page " + std::to_string(page) + (pages ? " of " + std::to_string(pages) : std::string()) + "</span><span>";
    if (more) content += "<a href=\"" + html_escape(list_link(sort->word, word, page + 1)) + "\" rel=\"next\">Next</a>";
    content += "</span></p>\n";
    std::string title = word.empty() ? std::string(sort->label) + " levels" : "Levels named like " + std::string(word);
    if (page > 1) title += ", page " + std::to_string(page);
    return WebReply{200, page_html(title + " - Korbo", content), "text/html; charset=utf-8", "Cache-Control: public, max-age=10\r\n"};
}

WebReply level_page(const PageCache& lists, std::string_view id_text, const LevelChecks* checks) {
    auto id = parse_id(id_text);
    auto level = id ? lists.find(*id) : std::nullopt;
    if (!level) return problem(404, "There is no such level: it was never shared, or it was taken down.", "/", "The newest levels.");
    const LevelSummary& l = *level;
    const std::string ids = std::to_string(l.id);
    std::string content = picture_html(l, true) + "\n<h2>" + html_escape(l.name) + "</h2>\n<dl>\n<dt>Score</dt><dd>" + format_score(l.rating_sum, l.rating_count) +
                          " from " + std::to_string(l.rating_count) + (l.rating_count == 1 ? " rating" : " ratings") +
                          "</dd>\n<dt>Played</dt><dd>" + plays_text(l.plays) + "</dd>\n<dt>Background</dt><dd>" +
                          std::string(background_name(l.background)) + "</dd>\n<dt>Number</dt><dd>" + ids + "</dd>\n" + bots_figures(l, checks) + "</dl>\n<p><a href=\"/levels/" +
                          ids + ".txt\" download=\"korbo-level-" + ids + ".txt\">Download the level text</a></p>\n"
                          "<p><a href=\"/\">All levels</a></p>\n";
    return WebReply{200, page_html(l.name + " - Korbo levels", content), "text/html; charset=utf-8", "Cache-Control: public, max-age=10\r\n"};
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

bool is_web_path(std::string_view path) { return path == "/" || path.rfind(levels_prefix, 0) == 0; }

std::optional<std::int64_t> web_text_id(std::string_view path) {
    if (path.rfind(levels_prefix, 0) != 0 || path.size() < levels_prefix.size() + 5 || path.substr(path.size() - 4) != ".txt")
        return std::nullopt;
    return parse_id(path.substr(levels_prefix.size(), path.size() - levels_prefix.size() - 4));
}

WebReply web_page(const PageCache& lists, std::string_view path, std::string_view query, const LevelChecks* checks) {
    if (path == "/") return list_page(lists, query, checks);
    return level_page(lists, path.substr(levels_prefix.size()), checks);
}

WebReply web_text(std::int64_t id, int download_status, std::string_view download_body) {
    if (download_status == 200 && download_body.size() >= 2 && download_body.front() == '?' && download_body.back() == '?') {
        const std::string ids = std::to_string(id);
        // A level text never changes once stored.
        return WebReply{200, std::string(download_body.substr(1, download_body.size() - 2)) + "\n", "text/plain; charset=utf-8",
                        "Content-Disposition: attachment; filename=\"korbo-level-" + ids + ".txt\"\r\nCache-Control: public, max-age=3600\r\n"};
    }
    if (download_status == 404 || download_status == 400)
        return problem(404, "There is no such level: it was never shared, or it was taken down.", "/", "The newest levels.");
    return problem(503, "The level store is not answering right now; try again in a moment.", "/levels/" + std::to_string(id),
                   "The level's page.");
}

}  // namespace level_server
