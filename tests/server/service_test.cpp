// The service over each backend: refusals the game understands when the store fails, health that
// tells, recovery, the operator's removals reaching the lists, and, on PostgreSQL, several services
// on one database and the database going away and coming back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "backends.h"
#include "level_service.h"
#include "storage_postgres.h"

using namespace level_server;
using server_test::BackendTest;
using server_test::capital_os;
using server_test::eventually;

namespace {

// A real store whose writes and reads can be made to fail.
class FlakyStorage : public Storage {
public:
    explicit FlakyStorage(std::unique_ptr<Storage> real) : real_(std::move(real)) {}
    std::vector<WriteResult> commit(std::span<const WriteOp> batch) override {
        if (fail) throw StorageError("database test.db: disk I/O error");
        return real_->commit(batch);
    }
    std::optional<std::string> level_text(std::int64_t id) override {
        if (fail) throw StorageError("database test.db: disk I/O error");
        return real_->level_text(id);
    }
    void for_each_summary(const std::function<void(const LevelSummary&)>& visit) override { real_->for_each_summary(visit); }
    void keep_play_window(double seconds, std::size_t most) override { real_->keep_play_window(seconds, most); }
    void for_each_window_play(double since, std::size_t most, const std::function<void(const WindowPlay&)>& visit) override {
        real_->for_each_window_play(since, most, visit);
    }
    std::vector<Removal> removals_since(std::int64_t seq) override { return real_->removals_since(seq); }
    bool remove(std::int64_t id) override { return real_->remove(id); }
    std::vector<LevelDetails> recent(int count) override { return real_->recent(count); }
    std::vector<std::int64_t> unchecked_levels(std::size_t most) override { return real_->unchecked_levels(most); }
    void store_figures(const LevelFigures& f) override { real_->store_figures(f); }
    std::int64_t for_each_figures(std::int64_t seq, const std::function<void(const LevelFigures&)>& visit) override {
        return real_->for_each_figures(seq, visit);
    }
    StoreStats stats() override { return real_->stats(); }
    std::unique_ptr<Watch> watch(ChangeSink& sink) override { return real_->watch(sink); }
    bool shared() const override { return real_->shared(); }
    std::atomic<bool> fail{false};

private:
    std::unique_ptr<Storage> real_;
};

const std::string upload_path = "/korbo_enviar_nivel.php";
const std::string newest_path = "/korbo_recibir_niveles_nuevos.php";
const std::string download_path = "/korbo_recibir_datos.php";
const std::string play_path = "/korbo_enviar_jugado.php";
const std::string rate_path = "/korbo_enviar_puntuacion.php";
const std::string first_page = "cantidad=8&pagina=1";

std::string upload_body(const std::string& name = "Solid") {
    return "nombre=" + name + "&fondo=1&puntuacion=0&jugado=1&datos=" + server_test::level_text();
}

// Every play counted, no limit on anything.
ServiceOptions no_limits() {
    ServiceOptions o{RateLimit{}, RateLimit{}, 100, {}, 1u << 20};
    o.play_limit = RateLimit{};
    o.play_window_seconds = 0;
    return o;
}

using Service = BackendTest;

TEST_P(Service, AFailingStoreIsReportedAndNothingIsAcknowledged) {
    FlakyStorage storage(open());
    LevelService service(storage, ServiceOptions{RateLimit{}, RateLimit{}, 100, {}, 0});
    ASSERT_EQ(service.post(upload_path, upload_body(), "10.0.0.1")->body, "OK 1");
    EXPECT_EQ(service.health().status, 200);

    storage.fail = true;
    Reply upload = *service.post(upload_path, upload_body(), "10.0.0.1");
    EXPECT_EQ(upload.status, 503);
    EXPECT_EQ(capital_os(upload.body), 4) << upload.body;
    EXPECT_EQ(service.post(play_path, "id=1", "10.0.0.1")->status, 503);
    EXPECT_EQ(service.post(rate_path, "id=1&puntuacion=5", "10.0.0.1")->status, 503);
    Reply download = *service.post(download_path, "id=1", "10.0.0.1");
    EXPECT_EQ(download.status, 503);
    EXPECT_EQ(download.body.rfind("??", 0), 0u) << download.body;
    Reply health = service.health();
    EXPECT_EQ(health.status, 503);
    EXPECT_NE(health.body.find("disk I/O error"), std::string::npos) << health.body;
    // Lists still come from memory, and show none of the failed writes.
    EXPECT_EQ(service.post(newest_path, first_page, "10.0.0.1")->body, "1.1,0:1_Solid;");

    storage.fail = false;
    EXPECT_EQ(service.post(play_path, "id=1", "10.0.0.1")->status, 200);
    EXPECT_EQ(service.health().status, 200);
    EXPECT_EQ(service.post(upload_path, upload_body(), "10.0.0.1")->body, "OK 2");
    EXPECT_EQ(service.post(newest_path, first_page, "10.0.0.1")->body, "2.1,0:1_Solid;1.1,0:2_Solid;");
}

TEST_P(Service, UnknownPathsAreLeftToTheCaller) {
    auto storage = open();
    LevelService service(*storage);
    EXPECT_FALSE(service.post("/index.php", "id=1", "10.0.0.1").has_value());
    EXPECT_FALSE(service.post("/korbo_enviar_jugado.php/x", "%zz", "10.0.0.1").has_value());
}

// The operator removes a level with the tools while the service runs: within a second it is out of
// every list and search, its text is no longer served (not even from the cache of texts), and plays
// and ratings on it are refused.
TEST_P(Service, ARemovalByTheToolsReachesTheListsWithinASecond) {
    auto storage = open();
    LevelService service(*storage, no_limits());
    ASSERT_EQ(service.post(upload_path, upload_body("Nice"), "10.0.0.1")->body, "OK 1");
    ASSERT_EQ(service.post(upload_path, upload_body("Spam"), "10.0.0.2")->body, "OK 2");
    ASSERT_EQ(service.post(download_path, "id=2", "10.0.0.1")->status, 200);
    {
        auto tool = open(1, StoreUser::tool);
        ASSERT_TRUE(tool->remove(2));
    }
    EXPECT_TRUE(eventually([&] { return service.post(newest_path, first_page, "10.0.0.1")->body == "1.1,0:1_Nice;"; }))
        << service.post(newest_path, first_page, "10.0.0.1")->body;
    EXPECT_EQ(service.post("/korbo_recibir_niveles_buscados.php", first_page + "&busqueda=spam", "10.0.0.1")->body, "");
    Reply download = *service.post(download_path, "id=2", "10.0.0.1");
    EXPECT_EQ(download.status, 404);
    EXPECT_EQ(download.body.rfind("??", 0), 0u);
    EXPECT_EQ(service.post(play_path, "id=2", "10.0.0.1")->status, 404);
    EXPECT_EQ(service.post(rate_path, "id=2&puntuacion=1", "10.0.0.1")->status, 404);
    EXPECT_EQ(service.post(play_path, "id=1", "10.0.0.1")->status, 200);
    EXPECT_EQ(service.post(upload_path, upload_body("Later"), "10.0.0.1")->body, "OK 3");
}

INSTANTIATE_TEST_SUITE_P(Backends, Service, testing::Values("sqlite", "postgresql"), server_test::backend_name);

// ---- Several services on one PostgreSQL database, as several servers would be.

class SharedService : public testing::Test {
protected:
    void SetUp() override {
        KORBO_REQUIRE_POSTGRESQL(pg);
        db_ = pg->new_database();
    }
    std::string db_;
};

TEST_F(SharedService, WhatOneTakesEveryOtherListsWithinASecondAndCountsAddUp) {
    PostgresStorage store_a(db_), store_b(db_);
    LevelService a(store_a, no_limits()), b(store_b, no_limits());
    ASSERT_EQ(a.post(upload_path, upload_body("FromA"), "10.0.0.1")->body, "OK 1");
    EXPECT_TRUE(eventually([&] { return b.post(newest_path, first_page, "10.0.0.1")->body == "1.1,0:1_FromA;"; }))
        << "an upload through one service was not listed by the other within a second";
    EXPECT_EQ(b.post(download_path, "id=1", "10.0.0.1")->body, "?" + server_test::level_text() + "?");

    // Plays and ratings from eight clients at once, each going through both services in turn: the
    // sum is exact in the database and, once told, in the lists of both. A client's later rating
    // replaces its earlier one, whichever service took either.
    std::vector<std::thread> threads;
    std::atomic<int> refused{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            const std::string client = "10.0." + std::to_string(t) + ".1";
            for (int k = 0; k < 50; ++k) {
                LevelService& s = (t + k) % 2 ? a : b;
                if (s.post(play_path, "id=1", client)->status != 200) ++refused;
                if (s.post(rate_path, "id=1&puntuacion=" + std::to_string(1 + (t + k) % 5), client)->status != 200) ++refused;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(refused.load(), 0);
    std::int64_t stars = 0;
    for (int t = 0; t < 8; ++t) stars += 1 + (t + 49) % 5;  // each client's last rating
    const LevelSummary expected{1, "FromA", 1, 1 + 400, stars, 8};
    std::vector<LevelSummary> in_db;
    store_a.for_each_summary([&](const LevelSummary& l) { in_db.push_back(l); });
    EXPECT_EQ(in_db, std::vector<LevelSummary>{expected});
    for (LevelService* s : {&a, &b})
        EXPECT_TRUE(eventually([&] { return s->lists().find(1) == expected; }))
            << "the lists of a service hold " << s->lists().find(1)->plays << " plays, " << s->lists().find(1)->rating_sum
            << " stars";

    // A level uploaded through B a moment ago can be played through A even before A was told of it.
    ASSERT_EQ(b.post(upload_path, upload_body("FromB"), "10.0.0.1")->body, "OK 2");
    EXPECT_EQ(a.post(play_path, "id=2", "10.0.0.1")->status, 200);
    EXPECT_EQ(a.post(play_path, "id=99", "10.0.0.1")->status, 404);
    EXPECT_TRUE(eventually([&] { return a.lists().find(2) && a.lists().find(2)->plays == 2; }));

    // The operator's removal leaves both.
    PostgresStorage(db_, 1, PostgresStorage::Access::tool).remove(1);
    for (LevelService* s : {&a, &b})
        EXPECT_TRUE(eventually([&] { return s->post(newest_path, first_page, "10.0.0.1")->body == "2.1,0:2_FromB;"; }));
}

// PostgreSQL stops under a running service: every request that needs it is refused at once, lists
// go on from memory, health says why; once it is back, service resumes without a restart, and what
// another server wrote meanwhile reaches the lists.
TEST(PostgresOutage, RequestsAreRefusedAtOnceAndServiceComesBack) {
    KORBO_REQUIRE_POSTGRESQL(shared);
    server_test::PgCluster cluster;  // of its own: this test stops it
    const std::string db = cluster.new_database();
    PostgresStorage store(db), other(db);
    LevelService service(store, ServiceOptions{RateLimit{}, RateLimit{}, 100, {}, 0});
    ASSERT_EQ(service.post(upload_path, upload_body("Before"), "10.0.0.1")->body, "OK 1");

    cluster.stop();
    struct Case {
        std::string path, body;
        int status;
    };
    const Case cases[] = {{upload_path, upload_body("During"), 503},
                          {play_path, "id=1", 503},
                          {rate_path, "id=1&puntuacion=3", 503},
                          {download_path, "id=1", 503},
                          {newest_path, first_page, 200}};
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            const auto started = std::chrono::steady_clock::now();
            Reply r = *service.post(c.path, c.body, "10.0.0.1");
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            EXPECT_EQ(r.status, c.status) << c.path << ": " << r.body;
            EXPECT_LT(seconds, 0.5) << c.path << " waited during the outage";
            if (c.path == upload_path) {
                EXPECT_EQ(capital_os(r.body), 4) << r.body;
            } else if (c.path == download_path) {
                EXPECT_EQ(r.body.rfind("??", 0), 0u) << r.body;
            } else if (c.path == newest_path) {
                EXPECT_EQ(r.body, "1.1,0:1_Before;");
            }
        }
    Reply health = service.health();
    EXPECT_EQ(health.status, 503);
    EXPECT_NE(health.body.find("out of reach"), std::string::npos) << health.body;

    cluster.start();
    // Another server writes as soon as the database is back; this one was not listening then.
    ASSERT_EQ(other.commit(std::vector<WriteOp>{WriteOp{WriteOp::Kind::upload, 0, 0, "Elsewhere", 2, "[0,0,0]"}})[0].found, true);
    EXPECT_TRUE(eventually([&] { return service.post(upload_path, upload_body("After"), "10.0.0.1")->status == 200; }, 5))
        << "uploads did not resume";
    EXPECT_EQ(service.post(play_path, "id=1", "10.0.0.1")->status, 200);
    EXPECT_EQ(service.post(download_path, "id=1", "10.0.0.1")->status, 200);
    EXPECT_TRUE(eventually([&] { return service.lists().find(2).has_value(); }, 5))
        << "what was written while this server was not listening never reached its lists";
    EXPECT_TRUE(eventually([&] { return service.health().status == 200; }, 5)) << service.health().body;
}

}  // namespace
