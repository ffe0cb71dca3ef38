// What the bots found, through the binary: each stored level is checked off the request path, its
// figures are the game's own check of it, the pages show them, the game's lists do not change, and
// checks cut short by a kill -9 are finished after the restart.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "level/server_paths.h"
#include "match/level_check.h"
#include "server_fixtures.h"
#include "server_process.h"

using server_test::Client;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

std::vector<std::string> serve_args(const std::string& db, int check_threads = 2) {
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-limit", "0", "--log", "off", "--check-threads",
            std::to_string(check_threads)};
}

// A floor with `markers` spawns placed in mirrored pairs about the middle of the room.
std::string duel(int markers, int ledges = 0) {
    std::vector<level::Piece> pieces;
    for (int i = 0; i < 27; ++i) pieces.push_back({0, 48.0 * i, 672});
    for (int i = 0; i < ledges; ++i) {
        pieces.push_back({0, 240.0 + 48 * i, 480});
        pieces.push_back({0, 1040.0 - 48 * i - 48, 480});
    }
    const double xs[] = {400, 880, 160, 1120};
    for (int i = 0; i < markers; ++i) pieces.push_back({48, xs[i] - 24, 600});
    return level::write_pieces(pieces);
}

std::int64_t upload(Client& c, const std::string& name, const std::string& text) {
    auto a = c.post(std::string(level::paths::upload), "nombre=" + name + "&fondo=1&puntuacion=0&jugado=1&datos=" + text);
    return a.body.rfind("OK ", 0) == 0 ? std::stoll(a.body.substr(3)) : -1;
}

std::string page(int port, const std::string& path) {
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(20, 0);
    auto r = http.Get(path.c_str());
    return r ? r->body : std::string();
}

// The page of a level once its figures show, or what it shows after `seconds`.
std::string checked_page(int port, std::int64_t id, int seconds = 120) {
    std::string p;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds); std::chrono::steady_clock::now() < end;) {
        p = page(port, "/levels/" + std::to_string(id));
        if (p.find("<dt>The bots</dt>") != std::string::npos && p.find("not played it yet") == std::string::npos) return p;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return p;
}

std::string expected_line(const LevelCheck& c) {
    std::string out = "decided " + std::to_string(c.decided) + " of " + std::to_string(c.bouts) + ", wins by spawn ";
    for (std::size_t i = 0; i < c.wins_by_spawn.size() && i < 4; ++i) {
        if (i) out += " \u00b7 ";
        out += std::to_string(c.wins_by_spawn[i]);
    }
    return out;
}

std::string admin_stats(const TempDir& dir, const std::string& db) {
    ServerProcess p(dir, {"admin", "stats", "--db", db});
    EXPECT_EQ(p.wait(), 0) << p.stderr_text();
    return p.all_stdout();
}

TEST(WebFigures, AreTheGamesOwnCheckShownWithTheLevelAndLeaveTheGamesListsAlone) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    ServerProcess server(dir, serve_args(db));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    const std::string mirrored = duel(2), four = duel(4, 3), lonely = duel(1);
    const std::int64_t a = upload(c, "Mirror", mirrored);
    const std::int64_t b = upload(c, "Four", four);
    const std::int64_t d = upload(c, "Lonely", lonely);
    const std::string lists_before = c.post(std::string(level::paths::newest), "cantidad=10&pagina=1").body;

    const std::string duel_page = checked_page(port, a);
    const std::string four_page = checked_page(port, b);
    const std::string lonely_page = checked_page(port, d);

    // The figures are those of the game's check of the stored level, 40 bouts seeded by its id.
    for (auto [id, text, shown] : {std::tuple{a, mirrored, duel_page}, std::tuple{b, four, four_page}}) {
        ::CheckOptions o;
        o.bouts = 40;
        o.seed = static_cast<std::uint64_t>(id);
        const LevelCheck check = check_level(text, o);
        ASSERT_EQ(check.outcome, CheckOutcome::played);
        EXPECT_NE(shown.find(expected_line(check)), std::string::npos) << expected_line(check) << "\n" << shown;
        if (id == a) {
            // Two spawns mirrored about the middle: each wins its share.
            ASSERT_EQ(check.wins_by_spawn.size(), 2u);
            EXPECT_GE(check.decided, 20);
            EXPECT_GE(check.wins_by_spawn[0] * 4, check.decided) << shown;
            EXPECT_GE(check.wins_by_spawn[1] * 4, check.decided) << shown;
            EXPECT_EQ(shown.find("unfair spawns"), std::string::npos);
        }
    }
    EXPECT_NE(lonely_page.find("the bots could not play it: it has fewer than two spawns"), std::string::npos) << lonely_page;
    // The list shows them too.
    const std::string list = page(port, "/");
    EXPECT_NE(list.find("fewer than two spawns"), std::string::npos);
    EXPECT_NE(list.find("decided "), std::string::npos);

    EXPECT_EQ(c.post(std::string(level::paths::newest), "cantidad=10&pagina=1").body, lists_before)
        << "the checks changed the game's list";
    EXPECT_NE(admin_stats(dir, db).find("bots' figures  3 levels checked, 0 not yet"), std::string::npos) << admin_stats(dir, db);
}

TEST(WebFigures, ChecksCutShortByAKillNineAreFinishedAfterTheRestart) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    std::vector<std::int64_t> ids;
    {
        ServerProcess server(dir, serve_args(db, 1));
        const int port = server.port();
        ASSERT_GT(port, 0) << server.stderr_text();
        Client c(port);
        for (int i = 0; i < 5; ++i) ids.push_back(upload(c, "Cut" + std::to_string(i), duel(2 + i % 3, i)));
        // Killed while checking: one at a time, at two seconds or so a check, most are not done.
        server.signal(SIGKILL);
        server.wait();
    }
    const std::string before = admin_stats(dir, db);
    EXPECT_EQ(before.find("5 levels checked"), std::string::npos) << before;
    ServerProcess server(dir, serve_args(db, 2));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    for (std::int64_t id : ids) EXPECT_NE(checked_page(port, id).find("decided "), std::string::npos) << "level " << id;
    EXPECT_NE(admin_stats(dir, db).find("bots' figures  5 levels checked, 0 not yet"), std::string::npos) << admin_stats(dir, db);
}

}  // namespace
