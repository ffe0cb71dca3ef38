// What every backend of the level store must do, run once on SQLite and once on PostgreSQL: batches,
// reopening, parallel reads, removals, the operator's figures, schema versions, and the watch.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "backends.h"
#include "storage_postgres.h"
#include "storage_sqlite.h"

using namespace level_server;
using server_test::BackendTest;
using server_test::eventually;

namespace {

WriteOp upload(const std::string& name, int background, const std::string& text) {
    return WriteOp{WriteOp::Kind::upload, 0, 0, name, background, text};
}
WriteOp play(std::int64_t id) { return WriteOp{WriteOp::Kind::play, id, 0, {}, 1, {}}; }
WriteOp rating(std::int64_t id, int stars) { return WriteOp{WriteOp::Kind::rating, id, stars, {}, 1, {}}; }
WriteOp rating_by(std::int64_t id, int stars, const std::string& client) {
    WriteOp op = rating(id, stars);
    op.client = client;
    return op;
}

std::vector<LevelSummary> summaries(Storage& s) {
    std::vector<LevelSummary> out;
    s.for_each_summary([&](const LevelSummary& l) { out.push_back(l); });
    return out;
}

std::string refusal(const std::function<void()>& open) {
    try {
        open();
    } catch (const StorageError& e) {
        return e.what();
    }
    return "";
}

// Collects what a watch tells.
class Recorder : public ChangeSink {
public:
    void levels_changed(std::span<const LevelState> levels) override {
        std::lock_guard g(mutex);
        for (const auto& l : levels) changed[l.level.id] = l.level;
    }
    void levels_removed(std::span<const std::int64_t> ids) override {
        std::lock_guard g(mutex);
        removed.insert(ids.begin(), ids.end());
    }
    void resync() override { ++resyncs; }

    bool was_removed(std::int64_t id) {
        std::lock_guard g(mutex);
        return removed.count(id) != 0;
    }
    std::optional<LevelSummary> level(std::int64_t id) {
        std::lock_guard g(mutex);
        auto it = changed.find(id);
        if (it == changed.end()) return std::nullopt;
        return it->second;
    }

    std::mutex mutex;
    std::map<std::int64_t, LevelSummary> changed;
    std::set<std::int64_t> removed;
    std::atomic<int> resyncs{0};
};

using Store = BackendTest;

TEST_P(Store, CommitsABatchAndAnswersEachOp) {
    auto s = open();
    std::vector<WriteOp> batch{upload("First", 2, "[0,48,48]"), upload("Second", 5, "[13,0,0]"), play(1), play(1),
                               rating(2, 4),  rating(2, 5),  play(77), rating(77, 3)};
    auto r = s->commit(batch);
    ASSERT_EQ(r.size(), batch.size());
    EXPECT_TRUE(r[0].found);
    EXPECT_TRUE(r[1].found);
    EXPECT_EQ(r[1].id, r[0].id + 1);
    for (int i : {2, 3, 4, 5}) EXPECT_TRUE(r[i].found) << "op " << i;
    EXPECT_FALSE(r[6].found) << "a play on an unknown id";
    EXPECT_FALSE(r[7].found) << "a rating on an unknown id";
    EXPECT_EQ(summaries(*s), (std::vector<LevelSummary>{{r[0].id, "First", 2, 3, 0, 0}, {r[1].id, "Second", 5, 1, 9, 2}}));
    if (r[2].totals) {
        // A shared store answers with the counts as they stood at the commit, the same for every op
        // of the batch on that level.
        for (int i : {2, 3}) EXPECT_EQ(std::tie(r[i].plays, r[i].rating_count), std::make_tuple(3, 0)) << "op " << i;
        for (int i : {4, 5}) EXPECT_EQ(std::tie(r[i].rating_sum, r[i].rating_count), std::make_tuple(9, 2)) << "op " << i;
    }
    EXPECT_EQ(r[2].totals, s->shared()) << "a shared store must answer with totals";
    EXPECT_EQ(s->level_text(r[0].id), "[0,48,48]");
    EXPECT_EQ(s->level_text(r[1].id), "[13,0,0]");
    EXPECT_FALSE(s->level_text(12345).has_value());
}

TEST_P(Store, KeepsEverythingAcrossReopening) {
    std::vector<LevelSummary> before;
    {
        auto s = open();
        for (int i = 0; i < 30; ++i)
            s->commit(std::vector<WriteOp>{upload("L" + std::to_string(i), 1 + i % 5, server_test::level_text(i + 1))});
        s->commit(std::vector<WriteOp>{play(3), rating(3, 2), rating(30, 5)});
        before = summaries(*s);
    }
    auto again = open();
    EXPECT_EQ(summaries(*again), before);
    EXPECT_EQ(again->level_text(30), server_test::level_text(30));
    // Ids keep counting after a reopen; none is handed out twice.
    auto r = again->commit(std::vector<WriteOp>{upload("After", 1, "[0,0,0]")});
    EXPECT_EQ(r[0].id, 31);
}

TEST_P(Store, StoresTextsThatNeedQuotingAsTheyAre) {
    // Texts travel to PostgreSQL inside an array parameter: quotes, backslashes, braces and commas
    // must come back unchanged. The server only stores texts it checked, but the store does not rely
    // on that.
    auto s = open();
    const std::vector<std::string> texts{"[0,48,48]", "a\"b", "back\\slash", "{1,2}", "comma, space", "", "NULL",
                                         std::string(70000, 'x')};
    std::vector<WriteOp> batch;
    for (const auto& t : texts) batch.push_back(upload("Q", 1, t));
    auto r = s->commit(batch);
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(s->level_text(r[i].id), texts[i]) << "text " << i;
}

TEST_P(Store, ServesTextsFromManyThreadsAtOnce) {
    auto s = open(3);
    for (int i = 1; i <= 20; ++i) s->commit(std::vector<WriteOp>{upload("L", 1, server_test::level_text(i))});
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 200; ++k) {
                int id = 1 + (t * 7 + k) % 20;
                if (s->level_text(id) != server_test::level_text(id)) ++wrong;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_P(Store, RemovesALevelAndRecordsTheRemoval) {
    auto s = open();
    auto r = s->commit(std::vector<WriteOp>{upload("Keep", 1, "[0,0,0]"), upload("Spam", 2, "[1,0,0]"), upload("Also", 3, "[2,0,0]")});
    EXPECT_TRUE(s->remove(r[1].id));
    EXPECT_FALSE(s->remove(r[1].id)) << "a second removal finds nothing";
    EXPECT_FALSE(s->remove(999));
    EXPECT_FALSE(s->level_text(r[1].id).has_value());
    EXPECT_EQ(s->level_text(r[2].id), "[2,0,0]");
    auto left = summaries(*s);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, r[0].id);
    EXPECT_EQ(left[1].id, r[2].id);
    auto plays = s->commit(std::vector<WriteOp>{play(r[1].id)});
    EXPECT_FALSE(plays[0].found) << "a removed level counts no play";
    EXPECT_TRUE(s->remove(r[0].id));
    auto removals = s->removals_since(0);
    ASSERT_EQ(removals.size(), 2u);
    EXPECT_EQ(removals[0].level_id, r[1].id);
    EXPECT_EQ(removals[1].level_id, r[0].id);
    EXPECT_LT(removals[0].seq, removals[1].seq);
    EXPECT_EQ(s->removals_since(removals[0].seq).size(), 1u);
    EXPECT_TRUE(s->removals_since(removals[1].seq).empty());
    // The removal holds, and the ids of removed levels are never handed out again.
    s.reset();
    auto reopened = open();
    EXPECT_EQ(summaries(*reopened).size(), 1u);
    EXPECT_EQ(reopened->commit(std::vector<WriteOp>{upload("Next", 1, "[0,0,0]")})[0].id, 4);
}

TEST_P(Store, ShowsTheNewestLevelsAndTheFigures) {
    auto s = open();
    std::vector<WriteOp> batch;
    for (int i = 1; i <= 5; ++i) batch.push_back(upload("N" + std::to_string(i), i, std::string(static_cast<size_t>(10 * i), '1')));
    s->commit(batch);
    s->commit(std::vector<WriteOp>{play(2), play(2), rating(2, 4), rating(2, 1), rating(5, 5)});
    s->remove(1);
    auto recent = s->recent(3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].level, (LevelSummary{5, "N5", 5, 1, 5, 1}));
    EXPECT_EQ(recent[0].text_bytes, 50);
    EXPECT_EQ(recent[2].level, (LevelSummary{3, "N3", 3, 1, 0, 0}));
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_LE(std::abs(recent[0].created - now), 5);
    EXPECT_EQ(s->recent(100).size(), 4u);

    StoreStats st = s->stats();
    EXPECT_EQ(st.backend, GetParam());
    EXPECT_EQ(st.schema_version, level_schema_version);
    EXPECT_EQ(st.levels, 4);
    EXPECT_EQ(st.plays, 4 + 2);
    EXPECT_EQ(st.ratings, 3);
    EXPECT_EQ(st.rating_sum, 10);
    EXPECT_EQ(st.text_bytes, 20 + 30 + 40 + 50);
    EXPECT_EQ(st.removals, 1);
    EXPECT_LE(std::abs(st.newest_created - now), 5);
    EXPECT_GT(st.database_bytes, 0);
}

TEST_P(Store, MigratesAnOlderSchemaStepByStep) {
    {
        auto s = open();
        s->commit(std::vector<WriteOp>{upload("Old", 4, "[0,48,96]"), play(1)});
    }
    // Back to the first version: no ratings of clients, no removals, no revisions, and a level text
    // spelt as an older server took it.
    run_sql("DROP TABLE level_figures; DROP TABLE play_window; DROP TABLE ratings; DROP TABLE removals; ALTER TABLE levels DROP COLUMN revision;"
            "UPDATE level_texts SET text = '[0,4.8e1,96.00]';" +
            std::string(postgres() ? "UPDATE korbo_levels_schema SET version = 1" : "PRAGMA user_version = 1"));
    EXPECT_NE(refusal([&] { open(1, StoreUser::tool); }).find("schema version 1"), std::string::npos)
        << "the tools leave migrating to the server";
    auto s = open();
    EXPECT_EQ(s->stats().schema_version, level_schema_version);
    EXPECT_EQ(summaries(*s), (std::vector<LevelSummary>{{1, "Old", 4, 2, 0, 0}}));
    EXPECT_EQ(s->level_text(1), "[0,48,96]") << "the text is stored in its one form";
    auto r = s->commit(std::vector<WriteOp>{rating_by(1, 2, "10.0.0.1"), rating_by(1, 5, "10.0.0.1")});
    EXPECT_EQ(r[1].replaced, 2);
    EXPECT_TRUE(s->remove(1));
    EXPECT_EQ(s->removals_since(0).size(), 1u);
}

// The bots' figures: the levels without them oldest first, the first figures stored kept, every
// figure read back as stored and in the order stored, and gone with the level.
TEST_P(Store, KeepsALevelsFiguresOnceAndDropsThemWithTheLevel) {
    auto s = open();
    auto r = s->commit(std::vector<WriteOp>{upload("A", 1, "[0,0,0]"), upload("B", 2, "[1,0,0]"), upload("C", 3, "[2,0,0]")});
    EXPECT_EQ(s->unchecked_levels(10), (std::vector<std::int64_t>{r[0].id, r[1].id, r[2].id}));
    EXPECT_EQ(s->unchecked_levels(2), (std::vector<std::int64_t>{r[0].id, r[1].id}));
    LevelFigures b{r[1].id, "played", 40, 34, {9, 8, 9, 8}, 512.5, 3};
    LevelFigures a{r[0].id, "too_few_markers", 0, 0, {}, 0, 0};
    s->store_figures(b);
    s->store_figures(a);
    LevelFigures again = b;
    again.decided = 1;
    s->store_figures(again);                                  // the first stored is kept
    s->store_figures(LevelFigures{999, "played", 40, 1, {1, 0}, 1, 0});  // no such level: nothing stored
    EXPECT_EQ(s->unchecked_levels(10), (std::vector<std::int64_t>{r[2].id}));
    std::vector<LevelFigures> all;
    const std::int64_t last = s->for_each_figures(0, [&](const LevelFigures& f) { all.push_back(f); });
    EXPECT_EQ(all, (std::vector<LevelFigures>{b, a}));
    std::vector<LevelFigures> later;
    EXPECT_EQ(s->for_each_figures(last, [&](const LevelFigures& f) { later.push_back(f); }), last);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(s->stats().checked, 2);
    EXPECT_TRUE(s->remove(r[1].id));
    EXPECT_EQ(s->stats().checked, 1);
    all.clear();
    s->for_each_figures(0, [&](const LevelFigures& f) { all.push_back(f); });
    EXPECT_EQ(all, (std::vector<LevelFigures>{a}));
}

WriteOp play_by(std::int64_t id, const std::string& client, double at) {
    WriteOp op = play(id);
    op.client = client;
    op.at = at;
    return op;
}

// The store decides whether a client's play counts: once per level in the window, whoever asks,
// across a reopen; past its bound it forgets the oldest plays, and what it remembers comes back
// newest last.
TEST_P(Store, ThePlayWindowCountsAClientsPlayOfALevelOnce) {
    const double t0 = 1.9e9;
    {
        auto s = open();
        s->keep_play_window(100, 1000);
        s->commit(std::vector<WriteOp>{upload("A", 1, "[0,48,48]"), upload("B", 1, "[0,48,48]")});
        auto r = s->commit(std::vector<WriteOp>{play_by(1, "c1", t0), play_by(1, "c1", t0), play_by(2, "c1", t0 + 1),
                                                play_by(1, "c2", t0 + 2), play_by(9, "c3", t0), play(1)});
        EXPECT_FALSE(r[0].repeat);
        EXPECT_TRUE(r[1].repeat) << "a pair twice in one batch counts once";
        EXPECT_TRUE(r[1].found);
        EXPECT_FALSE(r[2].repeat) << "the window is per level";
        EXPECT_FALSE(r[3].repeat) << "the window is per client";
        EXPECT_FALSE(r[4].found);
        EXPECT_FALSE(r[5].repeat) << "a play without a client always counts";
        EXPECT_EQ(summaries(*s)[0].plays, 1 + 3);
        r = s->commit(std::vector<WriteOp>{play_by(1, "c1", t0 + 99), play_by(1, "c2", t0 + 102)});
        EXPECT_TRUE(r[0].repeat) << "within the window";
        EXPECT_FALSE(r[1].repeat) << "the window has passed";
        EXPECT_EQ(summaries(*s)[0].plays, 1 + 3 + 1);
    }
    auto s = open();
    s->keep_play_window(100, 1000);
    std::vector<std::string> seen;
    s->for_each_window_play(t0 + 0.5, 10, [&](const WindowPlay& p) { seen.push_back(p.client + "/" + std::to_string(p.level_id)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"c1/2", "c2/1"})) << "the plays since a time, oldest first";
    EXPECT_TRUE(s->commit(std::vector<WriteOp>{play_by(1, "c2", t0 + 150)})[0].repeat) << "a reopen forgot the window";
    EXPECT_EQ(s->stats().play_window, 3);

    // A bound of 10: a flood of new clients leaves the table near the bound, the newest kept.
    s->keep_play_window(100, 10);
    std::vector<WriteOp> flood;
    for (int i = 0; i < 200; ++i) flood.push_back(play_by(2, "f" + std::to_string(i), t0 + 160 + i * 0.01));
    for (const WriteOp& op : flood) EXPECT_FALSE(s->commit(std::vector<WriteOp>{op})[0].repeat) << op.client;
    const auto remembered = s->stats().play_window;
    EXPECT_GE(remembered, 10);
    EXPECT_LE(remembered, 10 + 10 / 8 + 64 + 1);
    seen.clear();
    s->for_each_window_play(t0, 3, [&](const WindowPlay& p) { seen.push_back(p.client); });
    EXPECT_EQ(seen, (std::vector<std::string>{"f197", "f198", "f199"}));
}

// A client's ratings of a level replace each other, also across a reopen; a rating without a client
// (a bulk load) is one of its own.
TEST_P(Store, AClientsRatingOfALevelReplacesItsEarlierOne) {
    {
        auto s = open();
        s->commit(std::vector<WriteOp>{upload("A", 1, "[0,48,48]"), upload("B", 1, "[0,48,48]")});
        auto r = s->commit(std::vector<WriteOp>{rating_by(1, 4, "10.0.0.1"), rating_by(1, 2, "10.0.0.1"), rating_by(1, 5, "10.0.0.2"),
                                                rating_by(2, 3, "10.0.0.1"), rating(2, 1), rating(2, 1), rating_by(9, 5, "10.0.0.1")});
        EXPECT_EQ(r[0].replaced, 0);
        EXPECT_EQ(r[1].replaced, 4) << "the second rating by one client replaces the first";
        EXPECT_EQ(r[2].replaced, 0);
        EXPECT_EQ(r[3].replaced, 0) << "ratings are per level";
        EXPECT_FALSE(r[6].found);
        EXPECT_EQ(summaries(*s), (std::vector<LevelSummary>{{1, "A", 1, 1, 7, 2}, {2, "B", 1, 1, 5, 3}}));
    }
    auto again = open();
    auto r = again->commit(std::vector<WriteOp>{rating_by(1, 1, "10.0.0.2")});
    EXPECT_EQ(r[0].replaced, 5);
    EXPECT_EQ(summaries(*again).front(), (LevelSummary{1, "A", 1, 1, 3, 2}));
}

// Every change of a level's counts raises its revision, also one that leaves the counts as they were
// (a client giving the same stars again): of two reports, the newer is always told apart.
TEST_P(Store, EveryChangeOfTheCountsRaisesTheRevision) {
    auto s = open();
    s->commit(std::vector<WriteOp>{upload("A", 1, "[0,48,48]")});
    auto revision = [&] {
        std::int64_t r = -1;
        s->for_each_state([&](const LevelState& l) { r = l.revision; });
        return r;
    };
    std::int64_t last = revision();
    for (const auto& batch : {std::vector<WriteOp>{play(1)}, std::vector<WriteOp>{rating_by(1, 3, "c")},
                              std::vector<WriteOp>{rating_by(1, 3, "c")}, std::vector<WriteOp>{rating(1, 5), play(1)}}) {
        auto r = s->commit(batch);
        const std::int64_t now = revision();
        EXPECT_GT(now, last);
        if (r[0].totals) {
            EXPECT_EQ(r[0].revision, now) << "the answer carries the revision it belongs to";
        }
        last = now;
    }
}

TEST_P(Store, RefusesANewerSchema) {
    { open(); }
    if (postgres())
        run_sql("UPDATE korbo_levels_schema SET version = 99");
    else
        run_sql("PRAGMA user_version = 99");
    EXPECT_NE(refusal([&] { open(); }).find("schema version 99"), std::string::npos);
}

TEST_P(Store, TheToolsRefuseADatabaseWithoutLevels) {
    if (!postgres()) std::fclose(std::fopen(db().c_str(), "w"));  // an empty file
    const std::string why = refusal([&] { open(1, StoreUser::tool); });
    EXPECT_NE(why.find("holds no levels"), std::string::npos) << why;
    if (!postgres()) {
        EXPECT_NE(refusal([&] { open_storage(dir_.file("missing.db"), 1, StoreUser::tool); }).find("does not exist"),
                  std::string::npos);
    }
}

// The operator removes through a store opened as a tool, while a server's store is open: the
// server's watch tells of it within a second.
TEST_P(Store, AWatchTellsOfARemovalMadeByTheTools) {
    auto server = open();
    auto r = server->commit(std::vector<WriteOp>{upload("Good", 1, "[0,0,0]"), upload("Spam", 1, "[0,0,0]")});
    Recorder seen;
    auto watch = server->watch(seen);
    watch->start();
    {
        auto tool = open(1, StoreUser::tool);
        ASSERT_TRUE(tool->remove(r[1].id));
    }
    EXPECT_TRUE(eventually([&] { return seen.was_removed(r[1].id); })) << "the removal was not told within a second";
    EXPECT_FALSE(seen.was_removed(r[0].id));
}

TEST_P(Store, TheToolsWorkBesideAServer) {
    // A tool opened while a server's store is open works, and the server goes on writing afterwards.
    auto server = open();
    server->commit(std::vector<WriteOp>{upload("A", 1, "[0,0,0]")});
    {
        auto tool = open(1, StoreUser::tool);
        EXPECT_EQ(tool->stats().levels, 1);
        EXPECT_EQ(tool->recent(5).size(), 1u);
    }
    EXPECT_EQ(server->commit(std::vector<WriteOp>{upload("B", 1, "[0,0,0]")})[0].id, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Store, testing::Values("sqlite", "postgresql"), server_test::backend_name);

// ---- PostgreSQL only: what several servers on one database rely on.

class SharedPostgres : public testing::Test {
protected:
    void SetUp() override {
        KORBO_REQUIRE_POSTGRESQL(pg);
        db_ = pg->new_database();
    }
    std::unique_ptr<PostgresStorage> open(int readers = 4) { return std::make_unique<PostgresStorage>(db_, readers); }
    std::string db_;
};

// Batches from two stores on the same levels, at once: every count arrives, none twice, and no
// batch fails on a deadlock between the two.
TEST_F(SharedPostgres, TwoStoresCountExactlyOnTheSameLevels) {
    auto a = open(), b = open();
    std::vector<WriteOp> levels;
    for (int i = 0; i < 20; ++i) levels.push_back(upload("L" + std::to_string(i), 1, "[0,0,0]"));
    a->commit(levels);
    std::atomic<int> failures{0};
    auto writer = [&](Storage& s, int seed) {
        for (int round = 0; round < 60; ++round) {
            std::vector<WriteOp> batch;
            for (int k = 0; k < 40; ++k) {
                const std::int64_t id = 1 + (seed * 7 + round * 13 + k * 3) % 20;
                batch.push_back(k % 2 ? play(id) : rating(id, 1 + k % 5));
            }
            try {
                s.commit(batch);
            } catch (const StorageError&) {
                ++failures;
            }
        }
    };
    std::thread ta(writer, std::ref(*a), 1), tb(writer, std::ref(*b), 2);
    ta.join();
    tb.join();
    EXPECT_EQ(failures.load(), 0);
    std::int64_t plays = 0, ratings = 0, stars = 0;
    for (const auto& l : summaries(*a)) {
        plays += l.plays;
        ratings += l.rating_count;
        stars += l.rating_sum;
    }
    EXPECT_EQ(plays, 20 + 2 * 60 * 20);
    EXPECT_EQ(ratings, 2 * 60 * 20);
    std::int64_t expected_stars = 0;
    for (int k = 0; k < 40; k += 2) expected_stars += 1 + k % 5;
    EXPECT_EQ(stars, 2 * 60 * expected_stars);
}

// What one store commits, the other's watch tells, with the counts as they stand.
TEST_F(SharedPostgres, AWatchTellsOfWhatAnotherStoreCommits) {
    auto a = open(), b = open();
    Recorder seen;
    auto watch = b->watch(seen);
    watch->start();
    auto r = a->commit(std::vector<WriteOp>{upload("Fresh", 3, "[0,0,0]")});
    ASSERT_TRUE(eventually([&] { return seen.level(r[0].id).has_value(); })) << "the upload was not told within a second";
    EXPECT_EQ(*seen.level(r[0].id), (LevelSummary{r[0].id, "Fresh", 3, 1, 0, 0}));
    a->commit(std::vector<WriteOp>{play(r[0].id), rating(r[0].id, 4)});
    b->commit(std::vector<WriteOp>{play(r[0].id)});
    EXPECT_TRUE(eventually([&] {
        auto l = seen.level(r[0].id);
        return l && l->plays == 3 && l->rating_sum == 4 && l->rating_count == 1;
    })) << "the counts were not told";
    // A batch too large for one notification still reaches the watch whole.
    std::vector<WriteOp> many;
    for (int i = 0; i < 600; ++i) many.push_back(upload("Bulk" + std::to_string(i), 1, "[0,0,0]"));
    auto made = a->commit(many);
    EXPECT_TRUE(eventually([&] {
        std::lock_guard g(seen.mutex);
        for (const auto& m : made)
            if (!seen.changed.count(m.id)) return false;
        return true;
    })) << "part of a large batch was not told";
}

TEST_F(SharedPostgres, RefusesADatabaseOfAnotherProgram) {
    {
        pqxx::connection c(db_);
        pqxx::nontransaction(c).exec("CREATE TABLE invoices (n integer)");
    }
    EXPECT_NE(refusal([&] { open(); }).find("another program"), std::string::npos);
}

TEST_F(SharedPostgres, ServersStartingTogetherMigrateOnce) {
    std::vector<std::thread> starters;
    std::atomic<int> failed{0};
    for (int i = 0; i < 4; ++i)
        starters.emplace_back([&] {
            try {
                open(1);
            } catch (const std::exception&) {
                ++failed;
            }
        });
    for (auto& t : starters) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(open()->stats().schema_version, level_schema_version);
}

TEST(PostgresAddress, ConninfoKeepsTheUriAndAddsBoundedWaits) {
    const std::string info = postgresql_conninfo("postgresql://ann:secret@db.example:5433/levels?sslmode=require&connect_timeout=2");
    for (const char* part : {"host='db.example'", "port='5433'", "dbname='levels'", "user='ann'", "password='secret'",
                             "sslmode='require'", "connect_timeout='2'", "keepalives_idle='5'", "application_name='korbo-levels'"})
        EXPECT_NE(info.find(part), std::string::npos) << part << " in " << info;
    EXPECT_EQ(postgresql_label("postgresql://ann:secret@db.example:5433/levels"), "database postgresql://ann@db.example:5433/levels");
    EXPECT_THROW(postgresql_conninfo("postgresql://host/db?nonsense_option=1"), StorageError);
    EXPECT_TRUE(is_postgresql_uri("postgresql:///levels"));
    EXPECT_TRUE(is_postgresql_uri("postgres://h/levels"));
    EXPECT_FALSE(is_postgresql_uri("levels.db"));
    EXPECT_FALSE(is_postgresql_uri("./postgresql:/x"));
    EXPECT_EQ(postgresql_text_array({"a", "b\"c", "d\\e", ""}), R"({"a","b\"c","d\\e",""})");
}

}  // namespace
