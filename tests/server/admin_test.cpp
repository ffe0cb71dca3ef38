// korbo-levels admin, the binary, beside a running server on either backend: what it shows, what it
// removes, how the server's lists follow, and what it refuses. And the log line that tells who
// uploaded a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends.h"
#include "server_process.h"

using server_test::BackendTest;
using server_test::capital_os;
using server_test::Client;
using server_test::eventually;
using server_test::level_text;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

// Result of one finished run: its exit status and its two output streams kept apart, because the
// tests expect help and tables on standard output and refusals on standard error.
struct ToolRun {
    int status;
    std::string out, err;
};

// Puts the word admin in front of the arguments, runs the binary and waits for its exit before
// collecting the output, so the tests compare complete text.
ToolRun admin(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), "admin");
    ServerProcess p(dir, args);
    ToolRun r;
    r.status = p.wait();
    r.out = p.all_stdout();
    r.err = p.stderr_text();
    return r;
}

// Port 0 lets the system pick a free port, which the test then asks the process for. The zeros for
// limits and play window keep throttling out of the exact counts checked later.
std::vector<std::string> serve_args(const std::string& db, const std::string& log) {
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-limit", "0", "--rating-limit", "0", "--play-window", "0",
            "--keep-alive", "1", "--log", log};
}

// The name goes in unescaped, so it must hold no character special to a form body. jugado=1 gives
// a new level one play, and puntuacion=0 leaves it without a rating.
std::string upload_body(const std::string& name) { return "nombre=" + name + "&fondo=3&puntuacion=0&jugado=1&datos=" + level_text(4); }

TEST(Admin, HelpAndBadCommandLines) {
    TempDir dir;
    ToolRun help = admin(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"remove ID", "list-recent N", "stats", "--db", "postgresql://", "request logs"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const std::string db = dir.file("levels.db");
    // The database file does not exist during these runs, so status 2 rather than 1 also shows
    // that the arguments are judged before the file is looked for.
    const std::vector<std::vector<std::string>> bad{
        {},
        {"--db", db},
        {"frobnicate", "--db", db},
        {"remove", "--db", db},
        {"remove", "abc", "--db", db},
        {"remove", "0", "--db", db},
        {"remove", "1", "2", "--db", db},
        {"list-recent", "0", "--db", db},
        {"list-recent", "many", "--db", db},
        {"stats", "now", "--db", db},
        {"stats"},
        {"stats", "--db"},
        {"stats", "--db", db, "--verbose"},
    };
    for (const auto& args : bad) {
        ToolRun r = admin(dir, args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("korbo-levels admin: "), std::string::npos) << testing::PrintToString(args);
    }
    EXPECT_FALSE(std::filesystem::exists(db)) << "a bad command line must not touch the database";
    // Same missing file, but a well-formed command: the failure is now status 1, distinct from the
    // 2 of a bad command line.
    ToolRun missing = admin(dir, {"stats", "--db", db});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(db)) << "the tools never create a database";
}

using AdminBesideAServer = BackendTest;

TEST_P(AdminBesideAServer, ShowsRemovesAndTheServerFollows) {
    const std::string log = dir_.file("requests.log");
    ServerProcess server(dir_, serve_args(db(), log));
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    // The order matters: First, Spam and Third get ids 1, 2 and 3, which the rest of the test
    // relies on.
    for (const char* name : {"First", "Spam", "Third"}) ASSERT_EQ(capital_os(c.post("/korbo_enviar_nivel.php", upload_body(name)).body), 1);
    c.post("/korbo_enviar_jugado.php", "id=3");
    c.post("/korbo_enviar_puntuacion.php", "id=3&puntuacion=4");
    c.post("/korbo_enviar_puntuacion.php", "id=3&puntuacion=5");  // the same client: replaces the 4
    // Another loopback address counts as another rater, so level 3 has the ratings 5 and 4: two of
    // them, mean 4.5.
    Client(port, "127.0.0.2").post("/korbo_enviar_puntuacion.php", "id=3&puntuacion=4");
    ASSERT_EQ(c.post("/korbo_recibir_datos.php", "id=2").status, 200);  // its text is now in the server's cache

    ToolRun recent = admin(dir_, {"list-recent", "2", "--db", db()});
    ASSERT_EQ(recent.status, 0) << recent.err;
    std::istringstream lines(recent.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u) << recent.out;  // a heading and two levels, newest first
    EXPECT_NE(rows[0].find("uploaded (UTC)"), std::string::npos) << rows[0];
    std::istringstream third(rows[1]);
    // Splitting on blanks works only because neither the time nor the level's name contains one.
    std::string id, when, name, bg, plays, score, ratings, bytes;
    third >> id >> when >> name >> bg >> plays >> score >> ratings >> bytes;
    // The upload time varies from run to run, so it is left out here and only its length is
    // checked. The 2 plays are one from the upload and one sent above.
    EXPECT_EQ(std::vector<std::string>({id, name, bg, plays, score, ratings, bytes}),
              std::vector<std::string>({"3", "Third", "3", "2", "4.5", "2", std::to_string(level_text(4).size())}))
        << rows[1];
    EXPECT_EQ(when.size(), 20u) << when;
    EXPECT_NE(rows[2].find(" Spam "), std::string::npos) << rows[2];

    ToolRun removed = admin(dir_, {"remove", "2", "--db", db()});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed level 2\n");
    // The tool is a separate process, so the server may notice the removal a little later, hence
    // the polling. An entry reads id.background,score:plays_name;, so Third is 3.3,4.5:2_Third;.
    EXPECT_TRUE(eventually([&] { return c.post("/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1").body == "3.3,4.5:2_Third;1.3,0:1_First;"; }))
        << "the server still lists the removed level";
    EXPECT_EQ(c.post("/korbo_recibir_datos.php", "id=2").status, 404);
    EXPECT_EQ(c.post("/korbo_enviar_jugado.php", "id=2").status, 404);

    ToolRun again = admin(dir_, {"remove", "2", "--db", db()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("there is no level 2"), std::string::npos) << again.err;

    ToolRun stats = admin(dir_, {"stats", "--db", db()});
    ASSERT_EQ(stats.status, 0) << stats.err;
    // The 3 plays are Third's 2 and First's 1; the removed level's own play no longer counts.
    for (const std::string& part : {"backend        " + GetParam() + ", schema version " + std::to_string(level_server::level_schema_version), std::string("levels         2\n"),
                                   std::string("plays          3\n"), std::string("ratings        2, mean score 4.5\n"),
                                   std::string("removed        1\n")})
        EXPECT_NE(stats.out.find(part), std::string::npos) << part << " in\n" << stats.out;

    // The server's request log tells who uploaded the spam level, and when.
    server.signal(SIGTERM);
    // The log is read only after the server has exited, so its last lines are written.
    ASSERT_EQ(server.wait(), 0);
    std::ifstream in(log);
    std::string spam_line;
    // The last match wins: if the later requests for level 2 were logged with its id, the upload's
    // path would not be found below.
    for (std::string line; std::getline(in, line);)
        if (line.find("id=2") != std::string::npos) spam_line = line;
    EXPECT_NE(spam_line.find("POST /korbo_enviar_nivel.php 200 "), std::string::npos) << spam_line;
    EXPECT_NE(spam_line.find("from 127.0.0.1 id=2"), std::string::npos) << spam_line;
    EXPECT_EQ(spam_line.find("Z POST"), 23u) << "the line starts with its UTC time: " << spam_line;
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminBesideAServer, testing::Values("sqlite", "postgresql"), server_test::backend_name);

}  // namespace
