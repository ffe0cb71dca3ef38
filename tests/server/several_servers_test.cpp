// Several korbo-levels processes on one PostgreSQL database: the same levels in every server within a
// second, exact counts in the sum, a kill -9 of one of two under load, and PostgreSQL stopping for ten
// seconds under both. And the one SQLite file that still takes a single server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "backends.h"
#include "protocol.h"
#include "server_process.h"
#include "storage_postgres.h"

using level_server::LevelSummary;
using level_server::PostgresStorage;
using server_test::Answer;
using server_test::capital_os;
using server_test::Client;
using server_test::eventually;
using server_test::level_text;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

const std::string newest = "/korbo_recibir_niveles_nuevos.php";
const std::string most_played = "/korbo_recibir_niveles_masjugados.php";
const std::string download = "/korbo_recibir_datos.php";
const std::string upload = "/korbo_enviar_nivel.php";
const std::string played = "/korbo_enviar_jugado.php";
const std::string rate = "/korbo_enviar_puntuacion.php";
const std::string first_page = "cantidad=100&pagina=1";

// Arguments for a server on a port the system picks, read back with `port()`. The zeros switch off
// the limits and the play window, so that repeated plays from one client all count, as the exact
// sums below need. `db` is a PostgreSQL database or, in the last test, the path of an SQLite file.
std::vector<std::string> serve_args(const std::string& db) {
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-limit", "0", "--rating-limit", "0", "--play-limit", "0",
            "--play-window", "0", "--keep-alive", "1", "--log", "off", "--db-connections", "4"};
}

// A new level starts with one play and no rating, so the lists show it as `id.2,0:1_name;`, where
// the 2 is the `fondo` sent here. Play counts expected below therefore start from 1.
std::string upload_body(const std::string& name, const std::string& text = level_text(3)) {
    return "nombre=" + name + "&fondo=2&puntuacion=0&jugado=1&datos=" + text;
}

// Reads the totals straight from the database over a connection of its own, so they can be held
// against what the servers keep in their lists.
std::map<std::int64_t, LevelSummary> levels_in(const std::string& db) {
    PostgresStorage store(db, 1, PostgresStorage::Access::tool);
    std::map<std::int64_t, LevelSummary> out;
    store.for_each_summary([&](const LevelSummary& l) { out[l.id] = l; });
    return out;
}

// Gives each test a new database, which is why the first upload can be expected to get id 1. The
// directory is a member, so it outlives the server processes that a test body creates and that
// write their standard error there.
class SeveralServers : public testing::Test {
protected:
    void SetUp() override {
        KORBO_REQUIRE_POSTGRESQL(pg);
        db_ = pg->new_database();
    }
    TempDir dir_;
    std::string db_;
};

TEST_F(SeveralServers, ServeTheSameLevelsAndCountExactlyInTheSum) {
    ServerProcess a(dir_, serve_args(db_)), b(dir_, serve_args(db_)), c(dir_, serve_args(db_));
    std::vector<int> ports{a.port(), b.port(), c.port()};
    // `port()` blocks until the server has printed its listening line, and gives -1 if it ended
    // instead; then the standard error of all three tells why.
    for (int p : ports) ASSERT_GT(p, 0) << a.stderr_text() << b.stderr_text() << c.stderr_text();

    // An upload through any one is listed by every other within a second.
    for (size_t from = 0; from < ports.size(); ++from) {
        Answer up = Client(ports[from]).post(upload, upload_body("Via" + std::to_string(from)));
        ASSERT_EQ(capital_os(up.body), 1) << up.body;
        // The reply is "OK " and the id, so the id starts at the fourth character.
        const std::string id = up.body.substr(3);
        // One second is shared by all the servers, not granted to each: if the first check used
        // 0.3 s, the next may wait 0.7 s.
        const auto told = Clock::now();
        for (int p : ports) {
            EXPECT_TRUE(eventually([&] { return Client(p).post(newest, "cantidad=1&pagina=1").body.rfind(id + ".2,0:1_Via", 0) == 0; },
                                   1.0 - std::chrono::duration<double>(Clock::now() - told).count()))
                << "server on port " << p << " did not list level " << id << " within a second";
            EXPECT_EQ(Client(p).post(download, "id=" + id).body, "?" + level_text(3) + "?");
        }
    }

    // Plays and ratings from twelve clients at once, each going through the three servers in turn:
    // exact in the database, and in every server's lists. A client's later rating of a level replaces
    // its earlier one, whichever server took either.
    std::vector<std::thread> players;
    std::atomic<int> refused{0};
    for (int t = 0; t < 12; ++t)
        players.emplace_back([&, t] {
            const std::string source = "127.0.1." + std::to_string(t + 1);
            std::vector<std::unique_ptr<Client>> via;
            for (int p : ports) via.push_back(std::make_unique<Client>(p, source));
            for (int k = 0; k < 60; ++k) {
                // The start is shifted by `t`, so at any `k` the clients are spread over the
                // servers, and each level is written through all three of them at once.
                Client& client = *via[static_cast<size_t>(t + k) % via.size()];
                // 60 rounds over three levels give each client 20 plays of each level.
                const std::string id = std::to_string(1 + k % 3);
                if (client.post(played, "id=" + id).status != 200) ++refused;
                if (client.post(rate, "id=" + id + "&puntuacion=" + std::to_string(1 + (t + k) % 5)).status != 200) ++refused;
            }
        });
    for (auto& t : players) t.join();
    EXPECT_EQ(refused.load(), 0);
    auto in_db = levels_in(db_);
    ASSERT_EQ(in_db.size(), 3u);
    for (std::int64_t level = 1; level <= 3; ++level) {
        std::int64_t stars = 0;
        // The rounds of one client run in order, so its last one for a level decides: k = 57, 58
        // and 59 for levels 1, 2 and 3. For level 1 the stars are 3, 4, 5, 1, 2 and so on over the
        // twelve clients, 37 in all.
        for (int t = 0; t < 12; ++t) stars += 1 + (t + 56 + level) % 5;  // each client's last rating of it: k = 56 + level
        // One play from the upload and 240 from the clients: 241.
        EXPECT_EQ(in_db.at(level).plays, 1 + 12 * 20) << "level " << level;
        EXPECT_EQ(in_db.at(level).rating_count, 12) << "level " << level;
        EXPECT_EQ(in_db.at(level).rating_sum, stars) << "level " << level;
    }
    std::string expected_page;
    {
        std::vector<LevelSummary> order;
        for (const auto& [id, l] : in_db) order.push_back(l);
        // Most plays first, and the higher id first among equals. All three levels have 241 plays
        // here, so it is the second rule that sets the order 3, 2, 1.
        std::sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.plays != y.plays ? x.plays > y.plays : x.id > y.id; });
        for (const auto& l : order) {
            expected_page += std::to_string(l.id) + ".2," + level_server::format_score(l.rating_sum, l.rating_count);
            expected_page += ":" + std::to_string(l.plays) + "_" + l.name + ";";
        }
    }
    // The page is built from the database totals, so a server that counted its own writes twice,
    // or missed those of another, would never match it.
    for (int p : ports)
        EXPECT_TRUE(eventually([&] { return Client(p).post(most_played, first_page).body == expected_page; }))
            << "port " << p << " lists " << Client(p).post(most_played, first_page).body << "\nnot " << expected_page;
}

// A kill -9 of one of two servers during uploads and plays: every acknowledged write is in the
// database, and the other server goes on serving, the levels written through the dead one included.
TEST_F(SeveralServers, KillNineOfOneLosesNoAcknowledgedWriteAndTheOtherServesOn) {
    ServerProcess a(dir_, serve_args(db_)), b(dir_, serve_args(db_));
    const int port_a = a.port(), port_b = b.port();
    ASSERT_GT(port_a, 0) << a.stderr_text();
    ASSERT_GT(port_b, 0) << b.stderr_text();
    // Level 1 is the one every writer plays, and its count is checked at the end.
    ASSERT_EQ(Client(port_a).post(upload, upload_body("Target")).body, "OK 1");

    // Guards the map and the three plain counters while the writers run; the flags and the counts
    // for B are atomic instead.
    std::mutex m;
    std::map<std::int64_t, std::string> uploads;  // acknowledged: id -> text
    int plays_acked = 0, plays_sent = 0, acked_a = 0;
    std::atomic<bool> stop{false}, a_dead{false};
    std::atomic<int> b_ok_after_kill{0}, b_failed_after_kill{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&, t] {
            const bool to_a = t % 2 == 0;
            Client client(to_a ? port_a : port_b);
            for (int k = 0; !stop; ++k) {
                // Read before the request is sent, so a request already under way when A died is
                // not counted as one made after the kill.
                const bool after_kill = a_dead;
                Answer r;
                if (k % 2 == 0) {
                    // Between 1 and 40 pieces, shifted by the thread's number, so that a text
                    // stored under the wrong id is likely to show in the comparison at the end.
                    const std::string text = level_text(1 + (t * 17 + k) % 40, t);
                    r = client.post(upload, upload_body("W" + std::to_string(t) + "x" + std::to_string(k), text));
                    if (r.status == 200 && capital_os(r.body) == 1) {
                        std::lock_guard g(m);
                        uploads[std::stoll(r.body.substr(3))] = text;
                        if (to_a) ++acked_a;
                    }
                } else {
                    {
                        std::lock_guard g(m);
                        // Counted before sending, while `plays_acked` is counted after the reply.
                        // A play may be stored and its answer lost with the server, so the true
                        // count lies between the two.
                        ++plays_sent;
                    }
                    r = client.post(played, "id=1");
                    if (r.status == 200) {
                        std::lock_guard g(m);
                        ++plays_acked;
                        if (to_a) ++acked_a;
                    }
                }
                // -1 means that no reply came at all, unlike a refusal, which has a status.
                if (to_a && r.status < 0) return;  // its server is gone
                if (!to_a && after_kill) ++(r.status == 200 ? b_ok_after_kill : b_failed_after_kill);
            }
        });
    // Waits for 300 writes acknowledged by A itself, so that the kill falls in the middle of its
    // work and there is something to lose.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard g(m);
        return acked_a >= 300;
    }, 60)) << "the load never got going";
    a.signal(SIGKILL);
    EXPECT_EQ(a.wait(), 128 + SIGKILL);
    // Set only once `wait()` has confirmed the end of A, so that everything counted from here on
    // was served by B alone.
    a_dead = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    stop = true;
    // Once the writers are joined, the map and the counters can be read without the lock.
    for (auto& w : writers) w.join();

    EXPECT_GT(b_ok_after_kill.load(), 100) << "the other server stopped serving";
    EXPECT_EQ(b_failed_after_kill.load(), 0);
    auto in_db = levels_in(db_);
    PostgresStorage store(db_, 1, PostgresStorage::Access::tool);
    for (const auto& [id, text] : uploads) {
        ASSERT_TRUE(in_db.count(id)) << "acknowledged upload " << id << " was lost";
        EXPECT_EQ(store.level_text(id), text) << "upload " << id;
    }
    // The extra 1 is the play that came with the upload. With 500 plays acknowledged and 503 sent,
    // any count from 501 to 504 is right.
    EXPECT_GE(in_db.at(1).plays, 1 + plays_acked) << "acknowledged plays were lost";
    EXPECT_LE(in_db.at(1).plays, 1 + plays_sent);
    // Server B lists what went through A, the last of it included.
    Client client(port_b);
    // The map is ordered by id, so its last entry is the newest acknowledged upload and its first
    // the oldest. The dot after the id in the check keeps 12 from matching 123.
    const std::int64_t newest_id = uploads.rbegin()->first;
    EXPECT_TRUE(eventually([&] { return client.post(newest, "cantidad=1&pagina=1").body.rfind(std::to_string(newest_id) + ".", 0) == 0; }));
    EXPECT_EQ(client.post(download, "id=" + std::to_string(uploads.begin()->first)).body, "?" + uploads.begin()->second + "?");
}

// PostgreSQL stops for ten seconds under two running servers. Every request during the outage gets
// its answer at once: lists from memory, refusals for the rest (four O for an upload, so that the
// game shows its failure message); none waits. Afterwards both serve again, without a restart, and
// hear each other again.
TEST(PostgresOutageUnderServers, RefusalsAtOnceForTenSecondsThenServiceAgain) {
    KORBO_REQUIRE_POSTGRESQL(shared);
    TempDir dir;
    server_test::PgCluster cluster;  // of its own: this test stops it
    const std::string db = cluster.new_database();
    ServerProcess a(dir, serve_args(db)), b(dir, serve_args(db));
    const int port_a = a.port(), port_b = b.port();
    ASSERT_GT(port_a, 0) << a.stderr_text();
    ASSERT_GT(port_b, 0) << b.stderr_text();
    ASSERT_EQ(Client(port_a).post(upload, upload_body("Before")).body, "OK 1");
    // B must have the level in memory before the database stops, since the clients below expect
    // this very page from both servers throughout the outage.
    ASSERT_TRUE(eventually([&] { return Client(port_b).post(newest, first_page).body == "1.2,0:1_Before;"; }));

    cluster.stop();
    const auto outage_start = Clock::now();
    std::atomic<bool> over{false};
    std::atomic<int> answered{0}, wrong{0};
    std::atomic<double> slowest{0};
    std::mutex m;
    std::string first_wrong;
    std::vector<std::thread> clients;
    for (int t = 0; t < 6; ++t)
        clients.emplace_back([&, t] {
            Client client(t % 2 ? port_b : port_a);
            for (int k = 0; !over; ++k) {
                struct {
                    std::string path, body;
                } req[] = {{upload, upload_body("During")}, {played, "id=1"}, {rate, "id=1&puntuacion=2"},
                           {download, "id=" + std::to_string(2 + k)}, {newest, first_page}};
                // The shift by `t` makes the clients send different kinds of request at the same
                // moment.
                const auto& q = req[(t + k) % 5];
                const auto started = Clock::now();
                Answer r = client.post(q.path, q.body);
                const double s = std::chrono::duration<double>(Clock::now() - started).count();
                double seen = slowest;
                // Keeps the maximum without a lock. When another thread stores a value first, the
                // failed exchange loads it into `seen`: with s = 0.02 and 0.03 just stored, the
                // loop ends and 0.03 stays.
                while (s > seen && !slowest.compare_exchange_weak(seen, s)) {
                }
                bool ok = q.path == newest ? r.status == 200 && r.body == "1.2,0:1_Before;"
                                           : r.status == 503 || (q.path == download && r.status == 404);
                if (q.path == upload) ok = ok && capital_os(r.body) == 4;
                if (q.path == download) ok = ok && r.body.rfind("??", 0) == 0;
                ++answered;
                if (!ok) {
                    std::lock_guard g(m);
                    // Only the first wrong answer is kept, as the message for the check after the
                    // threads have ended.
                    if (first_wrong.empty()) first_wrong = q.path + " -> " + std::to_string(r.status) + " " + r.body;
                    ++wrong;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    // Sleeps for what is left of the ten seconds, the start of the threads included.
    std::this_thread::sleep_for(std::chrono::seconds(10) - (Clock::now() - outage_start));
    over = true;
    for (auto& c : clients) c.join();
    // Without this, clients that hung or hardly ran would pass with no wrong answers.
    EXPECT_GT(answered.load(), 1000);
    EXPECT_EQ(wrong.load(), 0) << first_wrong;
    EXPECT_LT(slowest.load(), 1.0) << "a request waited during the outage";
    for (int p : {port_a, port_b}) {
        Answer h = Client(p).get("/health");
        EXPECT_EQ(h.status, 503) << h.body;
    }

    cluster.start();
    // Each server is tried on its own, with uploads repeated for up to five seconds until one is
    // accepted.
    for (int p : {port_a, port_b})
        EXPECT_TRUE(eventually([&] { return capital_os(Client(p).post(upload, upload_body("After")).body) == 1; }, 5))
            << "port " << p << " did not take uploads again";
    // Uploads that succeed on both servers prove only that each reaches the database. This one
    // goes in through A and must appear in the list of B. Its id comes from the reply, as the
    // uploads before it have used up some.
    Answer up = Client(port_a).post(upload, upload_body("Heard"));
    ASSERT_EQ(capital_os(up.body), 1) << up.body;
    const std::string id = up.body.substr(3);
    EXPECT_TRUE(eventually([&] { return Client(port_b).post(newest, "cantidad=1&pagina=1").body.rfind(id + ".2,0:1_Heard;", 0) == 0; }))
        << "the servers no longer hear each other";
    EXPECT_EQ(Client(port_b).post(played, "id=1").status, 200);
    for (int p : {port_a, port_b}) EXPECT_TRUE(eventually([&] { return Client(p).get("/health").status == 200; }, 5));
    for (ServerProcess* s : {&a, &b}) {
        s->signal(SIGTERM);
        // 0 means the server ended by itself on SIGTERM; had the signal killed it, `wait()` would
        // give 143.
        EXPECT_EQ(s->wait(), 0) << s->stderr_text();
    }
}

// PostgreSQL frozen (every process of the test's own cluster stopped, so that nothing answers and no
// connection is refused): lists and searches answer from memory at once, /health at once, and 503
// once a call has overrun its deadline; the game's requests get their refusals (four O on an upload,
// "??" on a download) within the deadline, never a hang. Once the database runs again, so does all.
TEST(FrozenPostgres, ListsAndHealthAnswerAtOnceAndTheGameIsRefusedWithinTheDeadline) {
    KORBO_REQUIRE_POSTGRESQL(shared);
    TempDir dir;
    server_test::PgCluster cluster;  // of its own: this test freezes it
    const std::string db = cluster.new_database();
    std::vector<std::string> args = serve_args(db);
    args.insert(args.end(), {"--db-timeout", "2", "--text-cache", "0", "--keep-alive", "30", "--io-threads", "2"});
    ServerProcess server(dir, args);
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    ASSERT_EQ(Client(port).post(upload, upload_body("Before")).body, "OK 1");
    ASSERT_EQ(Client(port).post(upload, upload_body("Second")).body, "OK 2");
    ASSERT_EQ(Client(port).post(download, "id=1").status, 200);
    // A second server with a cache of texts, started now: it fills the cache with the newest levels.
    std::vector<std::string> cached_args = serve_args(db);
    cached_args.insert(cached_args.end(), {"--db-timeout", "2"});
    ServerProcess cached(dir, cached_args);
    const int cached_port = cached.port();
    ASSERT_GT(cached_port, 0) << cached.stderr_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    cluster.freeze();
    const auto frozen_at = Clock::now();
    auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
    // The game's requests, each on a connection of its own as the game would open, all at once.
    struct Probe {
        std::string path, body;
        double limit;  // seconds
        double took = -1;
        Answer answer{};
    };
    std::vector<Probe> game{{download, "id=2", 2 + 1.5}, {download, "id=1", 2 + 1.5}, {upload, upload_body("During"), 2 * 2 + 1.5},
                            {played, "id=1", 2 * 2 + 1.5}, {rate, "id=1&puntuacion=4", 2 * 2 + 1.5}};
    std::vector<std::thread> threads;
    for (Probe& p : game)
        threads.emplace_back([&p, port, seconds] {
            const auto started = Clock::now();
            p.answer = Client(port).post(p.path, p.body);
            p.took = seconds(started);
        });
    // Meanwhile lists, searches and health, each answered within a second.
    double slowest = 0;
    int lists = 0;
    bool health_failing = false;
    while (seconds(frozen_at) < 5) {
        for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
                 {newest, first_page}, {"/korbo_recibir_niveles_buscados.php", "cantidad=8&pagina=1&busqueda=sec"}}) {
            const auto started = Clock::now();
            Answer a = Client(port).post(path, body);
            slowest = std::max(slowest, seconds(started));
            EXPECT_EQ(a.status, 200) << path;
            EXPECT_NE(a.body.find("_Second;"), std::string::npos) << path << ": " << a.body;
            ++lists;
        }
        const auto started = Clock::now();
        Answer h = Client(port).get("/health");
        slowest = std::max(slowest, seconds(started));
        EXPECT_NE(h.status, -1) << "health went unanswered";
        if (seconds(frozen_at) > 2 + 1.5) {
            EXPECT_EQ(h.status, 503) << "health still says ok " << seconds(frozen_at) << " s into the freeze: " << h.body;
            health_failing = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (auto& t : threads) t.join();
    {
        const auto started = Clock::now();
        Answer a = Client(cached_port).post(download, "id=2");
        EXPECT_LT(seconds(started), 1.0);
        EXPECT_EQ(a.status, 200) << "a level never asked for was not in the cache filled at start: " << a.body;
        EXPECT_EQ(a.body, "?" + level_text(3) + "?");
    }
    EXPECT_LT(slowest, 1.0) << "a list or health waited for the frozen database";
    EXPECT_GT(lists, 10);
    EXPECT_TRUE(health_failing);
    for (const Probe& p : game) {
        EXPECT_GE(p.took, 0) << p.path;
        EXPECT_LT(p.took, p.limit) << p.path << " " << p.body << " waited " << p.took << " s for the frozen database";
        EXPECT_EQ(p.answer.status, 503) << p.path << ": " << p.answer.body;
        if (p.path == upload) {
            EXPECT_EQ(capital_os(p.answer.body), 4) << p.answer.body;
        }
        if (p.path == download) {
            EXPECT_EQ(p.answer.body.rfind("??", 0), 0u) << p.answer.body;
        }
    }

    cluster.thaw();
    EXPECT_TRUE(eventually([&] { return capital_os(Client(port).post(upload, upload_body("After")).body) == 1; }, 15))
        << "uploads did not come back";
    EXPECT_TRUE(eventually([&] { return Client(port).post(download, "id=2").status == 200; }, 5)) << "downloads did not come back";
    EXPECT_TRUE(eventually([&] { return Client(port).get("/health").status == 200; }, 5));
    for (ServerProcess* p : {&server, &cached}) {
        p->signal(SIGTERM);
        EXPECT_EQ(p->wait(), 0) << p->stderr_text();
    }
}

TEST(OneSqliteFile, StillTakesOneServer) {
    TempDir dir;
    const std::string db = dir.file("levels.db");
    ServerProcess first(dir, serve_args(db));
    // Waiting for the listening line makes sure the first server is up before the second one tries
    // the same file.
    ASSERT_GT(first.port(), 0) << first.stderr_text();
    ServerProcess second(dir, serve_args(db));
    // The second server must end by itself with status 1, while the first is still running.
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.stderr_text().find("in use by another korbo-levels"), std::string::npos) << second.stderr_text();
}

}  // namespace
