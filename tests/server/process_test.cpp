// The korbo-levels binary itself: options, refusals at start, the clean stop, and a kill -9 under load.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "server_fixtures.h"
#include "server_process.h"
#include "storage_sqlite.h"

using server_test::Answer;
using server_test::capital_os;
using server_test::Client;
using server_test::ServerProcess;
using server_test::level_text;
using server_test::TempDir;

namespace {

// Starts the real server binary as a child process on a temporary folder and judges it from
// outside, by exit code, output, HTTP answers and the database file it leaves. The two helpers
// build a command line and an upload form. The tests cover the help text, refused starts, a
// signalled stop with a restart on the same file, and a SIGKILL under concurrent writes. A test
// that needs a running server reads its port first, since the system picks it, and waits for the
// process to end before checking its exit code or file.
std::vector<std::string> serve_args(const std::string& db) {
    // Port 0 lets the system choose a free port. The listen address has to stay at index 1,
    // because the port-in-use test overwrites `args[1]`.
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-limit", "0", "--rating-limit", "0", "--play-limit", "0",
            "--play-window", "0", "--keep-alive", "1", "--log", "off"};
}

// The values go into the form unescaped, so a name or text containing `&`, `%` or `+` would reach
// the server altered.
std::string upload_body(const std::string& name, const std::string& text) {
    return "nombre=" + name + "&fondo=2&puntuacion=0&jugado=1&datos=" + text;
}

// Waits for the exit before reading, so the search sees the whole output. The list is kept by
// hand: an option added to the server is only covered once it is added here too.
TEST(Binary, HelpDocumentsEveryOption) {
    TempDir dir;
    ServerProcess p(dir, {"--help"});
    EXPECT_EQ(p.wait(), 0);
    std::string text = p.all_stdout();
    for (const char* option : {"--listen", "--db", "--threads", "--upload-limit", "--rating-limit", "--timeout",
                               "--keep-alive", "--header-timeout", "--io-threads", "--max-connections", "--play-limit",
                               "--play-window", "--text-cache", "--log", "--help", "SIGTERM", "/health", "--db-connections",
                               "--trusted-proxy", "postgresql://", "admin"})
        EXPECT_NE(text.find(option), std::string::npos) << option << " is not documented";
}

TEST(Binary, BadCommandLinesExitWithTwoAndSayWhy) {
    TempDir dir;
    const std::string db = dir.file("x.db");
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--listen", "127.0.0.1:8088"},
        {"--db", db, "--listen", "nohostport"},
        {"--db", db, "--listen", "127.0.0.1:70000"},
        {"--db", db, "--threads", "0"},
        {"--db", db, "--upload-limit", "fast"},
        {"--db", db, "--bogus", "1"},
        {"--db"},
        {"--db", db, "--trusted-proxy", "10.1.0.0/8"},
        {"--db", db, "--trusted-proxy", "proxy.example"},
        {"--db", db, "--db-connections", "0"},
        {"--db", "postgresql://host/levels?no_such_option=1"},
    };
    for (const auto& args : cases) {
        ServerProcess p(dir, args);
        EXPECT_EQ(p.wait(), 2) << testing::PrintToString(args);
        EXPECT_NE(p.stderr_text().find("korbo-levels: "), std::string::npos) << testing::PrintToString(args);
    }
    EXPECT_FALSE(std::filesystem::exists(db)) << "a bad command line must not touch the database";
}

TEST(Binary, RefusesADamagedDatabaseAtStart) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    // The file must exist and hold bytes that are no database, since SQLite treats a missing or
    // empty file as a new one. The unnamed stream closes at the end of the statement, so the
    // content is written before the server starts.
    std::ofstream(db) << "SQLite format 3" << std::string(4000, '\x17');
    ServerProcess p(dir, serve_args(db));
    EXPECT_EQ(p.port(), -1);
    EXPECT_EQ(p.wait(), 1);
    EXPECT_NE(p.stderr_text().find("refusing to start"), std::string::npos) << p.stderr_text();
    EXPECT_NE(p.stderr_text().find(db), std::string::npos) << "the message must name the file";
}

TEST(Binary, RefusesAPortInUse) {
    TempDir dir;
    ServerProcess first(dir, serve_args(dir.file("a.db")));
    int port = first.port();
    ASSERT_GT(port, 0);
    // The second server gets a database of its own, which leaves the shared port as the only
    // reason to fail.
    auto args = serve_args(dir.file("b.db"));
    args[1] = "127.0.0.1:" + std::to_string(port);
    ServerProcess second(dir, args);
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.stderr_text().find("cannot listen"), std::string::npos) << second.stderr_text();
    EXPECT_EQ(Client(port).get("/health").status, 200) << "the first server must keep its port";
}

TEST(Binary, SigtermStopsCleanlyAndARestartKeepsEveryLevel) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    std::string pages;
    {
        ServerProcess p(dir, serve_args(db));
        int port = p.port();
        ASSERT_GT(port, 0) << p.stderr_text();
        {
            Client c(port);
            for (int i = 1; i <= 10; ++i) {
                ASSERT_EQ(capital_os(c.post("/korbo_enviar_nivel.php", upload_body("L" + std::to_string(i), level_text(i))).body), 1);
            }
            c.post("/korbo_enviar_jugado.php", "id=3");
            c.post("/korbo_enviar_puntuacion.php", "id=5&puntuacion=4");
            // Taken after the play and the rating, so the comparison after the restart covers
            // those two writes as well as the ten uploads.
            pages = c.post("/korbo_recibir_niveles_mejores.php", "cantidad=20&pagina=1").body;
        }  // an idle kept-alive connection would delay the stop by its time-out
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(), 0);
        EXPECT_NE(p.stderr_text().find("stopped cleanly"), std::string::npos) << p.stderr_text();
    }
    EXPECT_FALSE(std::filesystem::exists(db + "-wal")) << "a clean stop folds the log into the database";
    ServerProcess again(dir, serve_args(db));
    int port = again.port();
    ASSERT_GT(port, 0) << again.stderr_text();
    {
        Client c(port);
        EXPECT_EQ(c.post("/korbo_recibir_niveles_mejores.php", "cantidad=20&pagina=1").body, pages);
        // The uploads went one after another into a new database, so the tenth has id 10 and must
        // return the text made by `level_text(10)`.
        EXPECT_EQ(c.post("/korbo_recibir_datos.php", "id=10").body, "?" + level_text(10) + "?");
    }
    // SIGINT has to end the server with exit code 0, just as SIGTERM did above.
    again.signal(SIGINT);
    EXPECT_EQ(again.wait(), 0);
}

// Writers record what the server acknowledged; the server is killed once enough has been; every
// acknowledged write must be in the file, and nothing that was never sent.
TEST(Binary, KillNineUnderWriteLoadLosesNoAcknowledgedWrite) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    ServerProcess p(dir, serve_args(db));
    int port = p.port();
    ASSERT_GT(port, 0) << p.stderr_text();
    // The first upload into an empty database gets id 1. The writers aim their plays and ratings
    // at that id, and the final checks look it up.
    ASSERT_EQ(Client(port).post("/korbo_enviar_nivel.php", upload_body("Target", level_text(2))).body, "OK 1");

    // Guards `uploads` and the five counters while the writers run. After the joins they are read
    // without it.
    std::mutex m;
    std::condition_variable acked_more;
    std::map<std::int64_t, std::string> uploads;  // id -> text
    int acked = 0, plays_acked = 0, plays_sent = 0, ratings_acked = 0, ratings_sent = 0;
    std::atomic<bool> server_gone{false};
    std::vector<std::thread> writers;
    // `t` is captured by value because the loop changes it while the threads run; the rest is
    // shared by reference.
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&, t] {
            Client c(port);
            for (int k = 0; !server_gone; ++k) {
                Answer a;
                if (k % 3 == 0) {
                    // The first argument stays within 1 to 50: with t = 2 and k = 3, 65 % 50 + 1
                    // gives 16.
                    const std::string text = level_text(1 + (t * 31 + k) % 50, t);
                    a = c.post("/korbo_enviar_nivel.php", upload_body("W" + std::to_string(t) + "x" + std::to_string(k), text));
                    if (a.status == 200 && capital_os(a.body) == 1) {
                        std::lock_guard g(m);
                        // The answer has the form "OK 12", so the id starts at index 3.
                        uploads[std::stoll(a.body.substr(3))] = text;
                        ++acked;
                    }
                } else {
                    const bool is_play = k % 3 == 1;
                    {
                        std::lock_guard g(m);
                        // Counted before the request goes out. A write the server stored but could
                        // not answer before the kill is then still within the upper bound checked
                        // at the end.
                        ++(is_play ? plays_sent : ratings_sent);
                    }
                    a = is_play ? c.post("/korbo_enviar_jugado.php", "id=1") : c.post("/korbo_enviar_puntuacion.php", "id=1&puntuacion=5");
                    if (a.status == 200) {
                        std::lock_guard g(m);
                        ++(is_play ? plays_acked : ratings_acked);
                        ++acked;
                    }
                }
                if (a.status < 0) return;  // the server is gone
                acked_more.notify_all();
            }
        });
    {
        std::unique_lock g(m);
        // With 600 acknowledged writes and every third request an upload, about 200 uploads are
        // expected, well above the 50 demanded below.
        ASSERT_TRUE(acked_more.wait_for(g, std::chrono::seconds(120), [&] { return acked >= 600; })) << "the load never got going";
    }
    // The lock is released by now, so the writers are still sending when the kill arrives and some
    // requests are cut off midway.
    p.signal(SIGKILL);
    EXPECT_EQ(p.wait(), 128 + SIGKILL);
    // Ends the loop of a writer that has not itself seen a failed request; without it the joins
    // could wait on a thread that keeps trying.
    server_gone = true;
    for (auto& w : writers) w.join();
    ASSERT_GT(uploads.size(), 50u);

    // Opened only after the server process has ended, so nothing else is writing to the file.
    level_server::SqliteStorage store(db);  // recovers the log as the next start would
    std::map<std::int64_t, level_server::LevelSummary> found;
    store.for_each_summary([&](const level_server::LevelSummary& l) { found[l.id] = l; });
    for (const auto& [id, text] : uploads) {
        ASSERT_TRUE(found.count(id)) << "acknowledged upload " << id << " was lost";
        EXPECT_EQ(store.level_text(id), text) << "upload " << id;
    }
    const auto& target = found.at(1);
    // The 1 is the play that the upload itself carries in `jugado=1`. With 200 plays acknowledged
    // and 203 sent, anything from 201 to 204 passes.
    EXPECT_GE(target.plays, 1 + plays_acked) << "acknowledged plays were lost";
    EXPECT_LE(target.plays, 1 + plays_sent);
    // Every rating came from one client, so each replaced the one before: one is kept, if any was
    // acknowledged.
    EXPECT_EQ(target.rating_count, ratings_acked > 0 ? 1 : target.rating_count) << "an acknowledged rating was lost";
    // No rating may appear if none was sent, and repeated ones must not add up: 200 sent still
    // allow only 1.
    EXPECT_LE(target.rating_count, std::min(ratings_sent, 1));
    // Every rating sent is 5, so the sum is 5 with one rating kept and 0 with none.
    EXPECT_EQ(target.rating_sum, 5 * target.rating_count);
}

}  // namespace
