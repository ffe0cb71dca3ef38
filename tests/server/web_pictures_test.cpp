// The pictures of the levels on the web pages, through the binary on the loopback: drawn from the
// stored level on its background, kept, answered with an ETag, the same after a restart, gone with
// their level; and the pages' search beside the game's.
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

TEST(WebPage, SearchFindsWhatTheGamesSearchFinds) {
    TempDir dir;
    ServerProcess server(dir, serve_args(dir.file("levels.db")));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    const std::int64_t every = upload(c, "AZaz09Qq", arena(1));
    const std::int64_t bridge = upload(c, "RedBridge", arena(2));
    const std::int64_t ridge = upload(c, "ridge2", arena(3));
    upload(c, "Castle", arena(4));
    for (const char* word : {"ridge", "RIDGE", "az0", "q", "e", "zz", "AZaz09Qq"}) {
        auto web = listed(fetch(port, std::string("/?q=") + word).body);
        auto game = game_ids(c.post(std::string(level::paths::search),
                                    std::string("busqueda=") + word + "&cantidad=100&pagina=1").body);
        EXPECT_EQ(web, game) << word;
    }
    EXPECT_EQ(listed(fetch(port, "/?q=ridge").body), (std::vector<std::int64_t>{ridge, bridge}));
    EXPECT_EQ(listed(fetch(port, "/?q=az0").body), (std::vector<std::int64_t>{every}));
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

        // The pages show them: a thumbnail a level in the list, the large one on the level's page.
        const std::string list = fetch(port, "/").body;
        for (std::int64_t id : {plain, raised, other_background})
            EXPECT_NE(list.find("<img src=\"/levels/" + std::to_string(id) + ".png\" width=\"320\" height=\"180\""),
                      std::string::npos)
                << list;
        EXPECT_NE(fetch(port, "/levels/" + std::to_string(plain)).body.find(
                      "<img src=\"/levels/" + std::to_string(plain) + "-large.png\" width=\"640\" height=\"360\""),
                  std::string::npos);
        for (std::string path : {"/levels/999.png", "/levels/999-large.png", "/levels/01.png", "/levels/x.png",
                                 "/levels/.png", "/levels/1.png/x"})
            EXPECT_EQ(fetch(port, path).status, 404) << path;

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
