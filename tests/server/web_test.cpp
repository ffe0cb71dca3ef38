// The web page of korbo-levels, through the binary on the loopback: the list in its three orders,
// search, paging, escaping, each level's page and text, and the pictures of the arenas.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "level/server_paths.h"
#include "server_fixtures.h"
#include "server_process.h"

using server_test::Client;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

std::vector<std::string> serve_args(const std::string& db) {
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-limit", "0", "--rating-limit", "0", "--play-limit", "0",
            "--play-window", "0", "--keep-alive", "2", "--log", "off", "--draw-threads", "2"};
}

// A level of a floor, a few blocks at `row` and four spawn markers: `row` makes levels that differ.
std::string arena(int row, int blocks = 5) {
    std::vector<level::Piece> pieces;
    for (int i = 0; i < 27; ++i) pieces.push_back({0, 48.0 * i, 672});
    for (int i = 0; i < blocks; ++i) pieces.push_back({0, 240.0 + 48 * i, 672.0 - 48 * row});
    for (double x : {150.0, 450.0, 800.0, 1100.0}) pieces.push_back({48, x, 600});
    return level::write_pieces(pieces);
}

std::int64_t upload(Client& c, const std::string& name, const std::string& text, int background = 1) {
    auto a = c.post(std::string(level::paths::upload),
                    "nombre=" + name + "&fondo=" + std::to_string(background) + "&puntuacion=0&jugado=1&datos=" + text);
    EXPECT_EQ(a.status, 200) << a.body;
    return a.body.rfind("OK ", 0) == 0 ? std::stoll(a.body.substr(3)) : -1;
}

struct Got {
    int status = -1;
    std::string body, type, etag;
};

Got fetch(int port, const std::string& path, const std::string& if_none_match = "") {
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(30, 0);
    httplib::Headers headers;
    if (!if_none_match.empty()) headers.emplace("If-None-Match", if_none_match);
    auto r = http.Get(path.c_str(), headers);
    Got g;
    if (!r) return g;
    g.status = r->status;
    g.body = r->body;
    g.type = r->get_header_value("Content-Type");
    g.etag = r->get_header_value("ETag");
    return g;
}

// The level ids a list page links to, in the page's order.
std::vector<std::int64_t> listed(const std::string& html) {
    std::vector<std::int64_t> ids;
    static const std::regex card(R"re(<li><a href="/levels/(\d+)">)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), card); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoll((*it)[1]));
    return ids;
}

// The ids in a reply of the game's lists.
std::vector<std::int64_t> game_ids(const std::string& body) {
    std::vector<std::int64_t> ids;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find(';', at);
        if (end == std::string::npos) break;
        ids.push_back(std::stoll(body.substr(at, body.find('.', at) - at)));
        at = end + 1;
    }
    return ids;
}

struct Decoded {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
};

Decoded decode_png(const std::string& png) {
    Decoded d;
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return d;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return d;
    d.w = c->w;
    d.h = c->h;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            d.rgb.push_back(reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(c->pixels) + y * c->pitch)[x] &
                            0xffffff);
    SDL_FreeSurface(c);
    return d;
}

// The share of pixels that differ between two pictures of one size.
double differing(const Decoded& a, const Decoded& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
    return static_cast<double>(n) / static_cast<double>(a.rgb.size());
}

TEST(WebPage, ListsTheLevelsInTheThreeOrdersAndPagesThem) {
    TempDir dir;
    ServerProcess server(dir, serve_args(dir.file("levels.db")));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    // 30 levels: more than a page. Level 3 gets the most plays, level 5 the best rating.
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= 30; ++i) ids.push_back(upload(c, "Lvl" + std::to_string(i), arena(i % 5)));
    for (int k = 0; k < 4; ++k) c.post(std::string(level::paths::play), "id=" + std::to_string(ids[2]));
    c.post(std::string(level::paths::rate), "id=" + std::to_string(ids[4]) + "&puntuacion=5");
    c.post(std::string(level::paths::rate), "id=" + std::to_string(ids[6]) + "&puntuacion=2");

    Got first = fetch(port, "/");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.type, "text/html; charset=utf-8");
    auto page1 = listed(first.body);
    ASSERT_EQ(page1.size(), 24u);
    EXPECT_EQ(page1.front(), ids.back()) << "newest first";
    EXPECT_EQ(page1.back(), ids[6]);
    EXPECT_NE(first.body.find("href=\"/?page=2\""), std::string::npos) << "a link to the next page";
    EXPECT_NE(first.body.find("<img src=\"/levels/" + std::to_string(ids.back()) + ".png\""), std::string::npos);
    EXPECT_NE(first.body.find("href=\"/?sort=best\""), std::string::npos);
    EXPECT_NE(first.body.find("href=\"/?sort=played\""), std::string::npos);
    EXPECT_NE(first.body.find("name=\"q\""), std::string::npos) << "the search box";
    EXPECT_EQ(first.body.find("<script"), std::string::npos);

    Got second = fetch(port, "/?page=2");
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(listed(second.body), (std::vector<std::int64_t>{ids[5], ids[4], ids[3], ids[2], ids[1], ids[0]}));
    EXPECT_NE(second.body.find("href=\"/?page=1\""), std::string::npos) << "a link back";
    EXPECT_EQ(fetch(port, "/?page=7").body, second.body) << "past the last page: the last page";

    auto best = listed(fetch(port, "/?sort=best").body);
    ASSERT_GE(best.size(), 2u);
    EXPECT_EQ(best[0], ids[4]);
    EXPECT_EQ(best[1], ids[6]);
    auto played = listed(fetch(port, "/?sort=played").body);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0], ids[2]);
    const std::string card = fetch(port, "/?sort=played").body;
    EXPECT_NE(card.find("5 plays"), std::string::npos) << "its plays (the upload's own and four more)";
    EXPECT_NE(fetch(port, "/?sort=best").body.find("score 5.0 of 5 (1 rating)"), std::string::npos);
    EXPECT_NE(card.find("stormy dusk"), std::string::npos) << "its background";

    // What cannot be read is a clear 400, never a 500.
    for (const char* bad : {"/?sort=oldest", "/?sort=%3Cb%3E", "/?page=0", "/?page=-1", "/?page=x", "/?page=1e3",
                            "/?page=99999999999999999999", "/?q=a%20b", "/?q=abcdefghijklmnop"}) {
        Got g = fetch(port, bad);
        EXPECT_EQ(g.status, 400) << bad;
        EXPECT_EQ(g.type, "text/html; charset=utf-8") << bad;
        EXPECT_NE(g.body.find("href=\"/\""), std::string::npos) << bad << ": a way back";
    }
}

TEST(WebPage, SearchMatchesAsTheGamesSearchAndEscapesWhatItShows) {
    TempDir dir;
    ServerProcess server(dir, serve_args(dir.file("levels.db")));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    const std::int64_t every = upload(c, "AZaz09Qq", arena(1));
    const std::int64_t bridge = upload(c, "RedBridge", arena(2));
    const std::int64_t ridge = upload(c, "ridge2", arena(3));
    upload(c, "Castle", arena(4));

    for (const char* word : {"ridge", "RIDGE", "az0", "q", "e", "zz"}) {
        auto web = listed(fetch(port, std::string("/?q=") + word).body);
        auto game = game_ids(c.post(std::string(level::paths::search),
                                    std::string("busqueda=") + word + "&cantidad=100&pagina=1").body);
        EXPECT_EQ(web, game) << word;
    }
    EXPECT_EQ(listed(fetch(port, "/?q=ridge").body), (std::vector<std::int64_t>{ridge, bridge}));
    const std::string found = fetch(port, "/?q=az0").body;
    EXPECT_EQ(listed(found), (std::vector<std::int64_t>{every}));
    EXPECT_NE(found.find(">AZaz09Qq</a>"), std::string::npos);
    EXPECT_NE(found.find("value=\"az0\""), std::string::npos) << "the box keeps the word";
    EXPECT_NE(fetch(port, "/?q=zz").body.find("No levels here yet."), std::string::npos);

    // A query with markup, quotes and a NUL comes back escaped, never as markup.
    struct Case {
        const char* query;
        const char* shown;
    };
    for (const Case& k : {Case{"/?q=%3Cscript%3Ealert(1)%3C/script%3E", "&lt;script&gt;alert(1)&lt;/script&gt;"},
                          Case{"/?q=%22%27onload%3D", "&quot;&#39;onload="}, Case{"/?q=ab%00cd", "ab&#65533;cd"},
                          Case{"/?sort=%3Cscript%3E", "&lt;script&gt;"}}) {
        Got g = fetch(port, k.query);
        EXPECT_EQ(g.status, 400) << k.query;
        EXPECT_NE(g.body.find(k.shown), std::string::npos) << k.query << "\n" << g.body;
        EXPECT_EQ(g.body.find("<script"), std::string::npos) << k.query;
        EXPECT_EQ(g.body.find("'onload"), std::string::npos) << k.query;
        EXPECT_EQ(g.body.find('\0'), std::string::npos) << k.query;
    }
}

TEST(WebPage, ALevelsPageItsTextAndUnknownIds) {
    TempDir dir;
    ServerProcess server(dir, serve_args(dir.file("levels.db")));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    const std::string text = arena(2);
    const std::int64_t id = upload(c, "Tower", text, 3);
    const std::string sid = std::to_string(id);

    Got page = fetch(port, "/levels/" + sid);
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<img src=\"/levels/" + sid + "-large.png\""), std::string::npos);
    EXPECT_NE(page.body.find("<h2>Tower</h2>"), std::string::npos);
    EXPECT_NE(page.body.find("crimson night"), std::string::npos);
    EXPECT_NE(page.body.find("href=\"/levels/" + sid + ".txt\""), std::string::npos) << "the download link";

    Got download = fetch(port, "/levels/" + sid + ".txt");
    ASSERT_EQ(download.status, 200);
    EXPECT_EQ(download.body, text) << "the level text as stored";

    for (std::string path : {"/levels/999", "/levels/999.png", "/levels/999-large.png", "/levels/999.txt",
                             "/levels/abc", "/levels/0", "/levels/01", "/levels/", "/levels/1/x", "/nothing"}) {
        Got g = fetch(port, path);
        EXPECT_EQ(g.status, 404) << path;
    }
    // The game's paths are untouched beside the pages.
    EXPECT_EQ(c.post(std::string(level::paths::download), "id=" + sid).body, "?" + text + "?");
}

TEST(WebPictures, AreTheArenasDrawnOnceKeptAndGoneWithTheirLevel) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    std::int64_t plain, raised, other_background;
    std::string small_png, large_png, etag;
    {
        ServerProcess server(dir, serve_args(db));
        const int port = server.port();
        ASSERT_GT(port, 0) << server.stderr_text();
        Client c(port);
        plain = upload(c, "Plain", arena(1, 0));
        raised = upload(c, "Raised", arena(3, 8));
        other_background = upload(c, "Snowy", arena(1, 0), 2);

        Got small = fetch(port, "/levels/" + std::to_string(plain) + ".png");
        ASSERT_EQ(small.status, 200) << small.body;
        EXPECT_EQ(small.type, "image/png");
        ASSERT_FALSE(small.etag.empty());
        Decoded s = decode_png(small.body);
        EXPECT_EQ(s.w, 320);
        EXPECT_EQ(s.h, 180);
        ASSERT_FALSE(s.rgb.empty());
        EXPECT_GT(std::set<std::uint32_t>(s.rgb.begin(), s.rgb.end()).size(), 200u) << "not blank";

        Got large = fetch(port, "/levels/" + std::to_string(plain) + "-large.png");
        ASSERT_EQ(large.status, 200);
        Decoded l = decode_png(large.body);
        EXPECT_EQ(l.w, 640);
        EXPECT_EQ(l.h, 360);
        EXPECT_NE(large.etag, small.etag);

        // Other pieces, another background: other pictures.
        Decoded r = decode_png(fetch(port, "/levels/" + std::to_string(raised) + ".png").body);
        Decoded b = decode_png(fetch(port, "/levels/" + std::to_string(other_background) + ".png").body);
        EXPECT_GT(differing(s, r), 0.005);
        EXPECT_LT(differing(s, r), 0.5) << "the same background";
        EXPECT_GT(differing(s, b), 0.5) << "another background";

        // Asked again: the same bytes; with its ETag: not modified.
        Got again = fetch(port, "/levels/" + std::to_string(plain) + ".png");
        EXPECT_EQ(again.body, small.body);
        EXPECT_EQ(again.etag, small.etag);
        Got cached = fetch(port, "/levels/" + std::to_string(plain) + ".png", small.etag);
        EXPECT_EQ(cached.status, 304);
        EXPECT_TRUE(cached.body.empty());
        EXPECT_EQ(fetch(port, "/levels/" + std::to_string(plain) + ".png", "\"other\"").status, 200);

        small_png = small.body;
        large_png = large.body;
        etag = small.etag;
        server.signal(SIGTERM);
        EXPECT_EQ(server.wait(), 0);
    }
    ServerProcess server(dir, serve_args(db));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Got small = fetch(port, "/levels/" + std::to_string(plain) + ".png", etag);
    EXPECT_EQ(small.status, 304) << "a browser's copy is still good after a restart";
    EXPECT_EQ(fetch(port, "/levels/" + std::to_string(plain) + ".png").body, small_png) << "drawn the same again";
    EXPECT_EQ(fetch(port, "/levels/" + std::to_string(plain) + "-large.png").body, large_png);

    // The operator removes a level: gone from the page, its pictures and text answer 404.
    ServerProcess remove(dir, {"admin", "remove", std::to_string(plain), "--db", db});
    ASSERT_EQ(remove.wait(), 0) << remove.stderr_text();
    const std::string sid = std::to_string(plain);
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
        gone = fetch(port, "/levels/" + sid + ".png").status == 404;
        if (!gone) usleep(100000);
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(fetch(port, "/levels/" + sid + "-large.png").status, 404);
    EXPECT_EQ(fetch(port, "/levels/" + sid).status, 404);
    EXPECT_EQ(fetch(port, "/levels/" + sid + ".txt").status, 404);
    auto ids = listed(fetch(port, "/").body);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{other_background, raised}));
}

TEST(WebPictures, ManyAskedAtOnceAllComeAndTheGameIsAnsweredMeanwhile) {
    TempDir dir;
    std::vector<std::string> args = serve_args(dir.file("levels.db"));
    ServerProcess server(dir, args);
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(upload(c, "Many" + std::to_string(i), arena(i % 5, 3 + i)));
    std::vector<std::thread> askers;
    std::map<std::int64_t, std::set<std::string>> seen;
    std::mutex seen_mutex;
    for (int t = 0; t < 12; ++t)
        askers.emplace_back([&, t] {
            for (std::int64_t id : ids) {
                Got g = fetch(port, "/levels/" + std::to_string(ids[(static_cast<std::size_t>(t) + id) % ids.size()]) + ".png");
                std::lock_guard g2(seen_mutex);
                if (g.status == 200) seen[ids[(static_cast<std::size_t>(t) + id) % ids.size()]].insert(g.body);
            }
        });
    // While they are drawn, the game's lists are answered.
    for (int k = 0; k < 20; ++k) {
        auto a = c.post(std::string(level::paths::newest), "cantidad=10&pagina=1");
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(game_ids(a.body).size(), ids.size());
    }
    for (auto& t : askers) t.join();
    ASSERT_EQ(seen.size(), ids.size());
    for (auto& [id, bodies] : seen) EXPECT_EQ(bodies.size(), 1u) << "level " << id << ": one picture";
}

}  // namespace
