// The in-memory lists: the three orders with their ties, paging, search, and updates after writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>

#include "page_cache.h"
#include "protocol.h"

using namespace level_server;

namespace {

// The ids of a run of list records, in order.
std::vector<std::int64_t> ids_of(const std::string& records) {
    // The id is what stands before the first '.' of a record, and ';' closes the record:
    // "6.1,4:7_ALPHA2;" gives 6. A last piece without ';' is ignored.
    std::vector<std::int64_t> ids;
    size_t start = 0;
    while (start < records.size()) {
        size_t end = records.find(';', start);
        if (end == std::string::npos) break;
        ids.push_back(std::stoll(records.substr(start, records.find('.', start) - start)));
        start = end + 1;
    }
    return ids;
}

// The default count is larger than the small fixtures, so leaving out offset and count gives the
// whole order.
std::vector<std::int64_t> page_ids(const PageCache& cache, Order order, std::int64_t offset = 0, std::int64_t count = 1000) {
    std::string out;
    cache.page(order, offset, count, out);
    return ids_of(out);
}

std::vector<std::int64_t> search_ids(const PageCache& cache, const std::string& word, std::int64_t offset = 0,
                                     std::int64_t count = 1000) {
    std::string out;
    cache.search(word, offset, count, out);
    return ids_of(out);
}

WriteOp play(std::int64_t id) { return WriteOp{WriteOp::Kind::play, id, 0, {}, 1, {}}; }
WriteOp rating(std::int64_t id, int stars) { return WriteOp{WriteOp::Kind::rating, id, stars, {}, 1, {}}; }
// The id is 0 because an upload has none yet; the matching WriteResult supplies it.
WriteOp upload(const std::string& name) { return WriteOp{WriteOp::Kind::upload, 0, 0, name, 2, "[0,0,0]"}; }

// Levels 1..6 with scores and plays chosen to tie in both orders.
void add_tied_levels(PageCache& cache) {
    // After the id, name and background come the plays, the sum of stars and the number of
    // ratings. The score is sum over number, so 8/2, 4/1 and 12/3 all tie at 4, and a level
    // without ratings counts as 0.
    cache.add({1, "Alpha", 1, 10, 8, 2});   // score 4, 10 plays
    cache.add({2, "beta", 2, 3, 0, 0});     // score 0
    cache.add({3, "Gamma", 3, 10, 4, 1});   // score 4, 10 plays
    cache.add({4, "alphabet", 4, 7, 9, 2}); // score 4.5
    cache.add({5, "Delta", 5, 1, 0, 0});    // score 0
    cache.add({6, "ALPHA2", 1, 7, 12, 3});  // score 4, 7 plays
}

TEST(PageCache, OrdersBreakTiesNewestFirst) {
    PageCache cache;
    add_tied_levels(cache);
    EXPECT_EQ(page_ids(cache, Order::newest), (std::vector<std::int64_t>{6, 5, 4, 3, 2, 1}));
    // Level 4 leads with 4.5; 6, 3 and 1 tie at 4 and 5 and 2 tie at 0, each group with the higher
    // id first.
    EXPECT_EQ(page_ids(cache, Order::best), (std::vector<std::int64_t>{4, 6, 3, 1, 5, 2}));
    EXPECT_EQ(page_ids(cache, Order::most_played), (std::vector<std::int64_t>{3, 1, 6, 4, 2, 5}));
}

TEST(PageCache, PagesCutTheOrderAndEndEmpty) {
    PageCache cache;
    add_tied_levels(cache);
    EXPECT_EQ(page_ids(cache, Order::newest, 0, 4), (std::vector<std::int64_t>{6, 5, 4, 3}));
    EXPECT_EQ(page_ids(cache, Order::newest, 4, 4), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(page_ids(cache, Order::best, 2, 2), (std::vector<std::int64_t>{3, 1}));
    // The offset counts levels, not pages, and a page that runs past the end is cut short: from
    // offset 5 of 6 levels only one is left.
    EXPECT_EQ(page_ids(cache, Order::most_played, 5, 4), (std::vector<std::int64_t>{5}));
    for (Order o : {Order::newest, Order::best, Order::most_played}) {
        EXPECT_TRUE(page_ids(cache, o, 6, 4).empty());
        // This offset doesn't fit in 32 bits, so it would show a position that was narrowed and
        // wrapped round to a valid one.
        EXPECT_TRUE(page_ids(cache, o, 4'000'000'000, 100).empty());
    }
}

TEST(PageCache, RecordsShowTheCurrentCounts) {
    PageCache cache;
    add_tied_levels(cache);
    std::string out;
    cache.page(Order::newest, 0, 1, out);
    // Reads as id 6, background 1, score 4, 7 plays, then the name. A whole score is written
    // without decimals.
    EXPECT_EQ(out, "6.1,4:7_ALPHA2;");
    WriteOp ops[] = {play(6), rating(6, 5), rating(6, 5)};
    // Results pair with writes by position, so both arrays need the same length and order.
    WriteResult ok[] = {{true, 6}, {true, 6}, {true, 6}};
    cache.apply(ops, ok);
    out.clear();
    cache.page(Order::newest, 0, 1, out);
    // The two ratings add 10 to a sum of 12 and 2 to a count of 3, so the score is 22/5 = 4.4, and
    // the play makes 8.
    EXPECT_EQ(out, "6.1,4.4:8_ALPHA2;");
}

TEST(PageCache, WritesMoveLevelsInTheirOrders) {
    PageCache cache;
    add_tied_levels(cache);
    // Level 2 gets one five-star rating and four plays: best first, most played stays behind 10.
    std::vector<WriteOp> ops{rating(2, 5), play(2), play(2), play(2), play(2), upload("Newcomer")};
    std::vector<WriteResult> results{{true, 2}, {true, 2}, {true, 2}, {true, 2}, {true, 2}, {true, 7}};
    cache.apply(ops, results);
    EXPECT_EQ(page_ids(cache, Order::newest), (std::vector<std::int64_t>{7, 6, 5, 4, 3, 2, 1}));
    // Level 2 now scores 5/1 = 5 and passes the 4.5 of level 4. The unrated level 7 ties with 5 at
    // 0 and goes ahead as the newer one.
    EXPECT_EQ(page_ids(cache, Order::best), (std::vector<std::int64_t>{2, 4, 6, 3, 1, 7, 5}));
    // Level 2 goes from 3 to 7 plays and ties with 6 and 4, but its lower id puts it behind both.
    // Level 7 starts with one play, level with 5 and ahead of it.
    EXPECT_EQ(page_ids(cache, Order::most_played), (std::vector<std::int64_t>{3, 1, 6, 4, 2, 7, 5}));
    EXPECT_EQ(cache.find(7), (LevelSummary{7, "Newcomer", 2, 1, 0, 0})) << "a new level starts unrated with one play";
}

TEST(PageCache, WritesThatFoundNoLevelChangeNothing) {
    PageCache cache;
    add_tied_levels(cache);
    WriteOp ops[] = {play(99), rating(99, 5), play(1)};
    // The third result fails for a level that the cache does hold, so the flag alone must stop the
    // write: level 1 keeps its 10 plays.
    WriteResult results[] = {{false, 99}, {false, 99}, {false, 1}};
    cache.apply(ops, results);
    EXPECT_EQ(cache.size(), 6u);
    EXPECT_EQ(cache.find(1)->plays, 10);
    EXPECT_FALSE(cache.contains(99));
}

TEST(PageCache, SearchFindsTheWordInsideNamesWhateverTheCase) {
    PageCache cache;
    add_tied_levels(cache);
    EXPECT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{6, 4, 1}));
    EXPECT_EQ(search_ids(cache, "pha"), (std::vector<std::int64_t>{6, 4, 1}));
    EXPECT_EQ(search_ids(cache, "a2"), (std::vector<std::int64_t>{6}));
    // Offset and count apply to the matches, not to all levels: the second of 6, 4, 1 is 4. An
    // offset equal to the number of matches gives an empty page.
    EXPECT_EQ(search_ids(cache, "alpha", 1, 1), (std::vector<std::int64_t>{4}));
    EXPECT_TRUE(search_ids(cache, "alpha", 3, 8).empty());
    EXPECT_TRUE(search_ids(cache, "zeta").empty());
}

TEST(PageCache, RememberedSearchesSeeLevelsAddedLater) {
    PageCache cache;
    add_tied_levels(cache);
    // Searching before the uploads matters: an answer kept from this call would lack level 7
    // unless the cache brings it up to date.
    ASSERT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{6, 4, 1}));
    std::vector<WriteOp> ops{upload("NewAlpha"), upload("Other")};
    std::vector<WriteResult> results{{true, 7}, {true, 8}};
    cache.apply(ops, results);
    EXPECT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{7, 6, 4, 1}));
    // A crowd of other words in between changes nothing.
    for (int i = 0; i < 100; ++i) search_ids(cache, "w" + std::to_string(i));
    EXPECT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{7, 6, 4, 1}));
    EXPECT_EQ(search_ids(cache, "other"), (std::vector<std::int64_t>{8}));
}

// Brute force over a random history: every order of the cache equals a plain sort of the same levels.
TEST(PageCache, AgreesWithAPlainSortAfterRandomWrites) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(20240611);
    PageCache cache;
    // Level id sits at index id - 1. Uploads keep this true by always taking the next id, and
    // nothing is removed in this test.
    std::vector<LevelSummary> truth;
    for (std::int64_t id = 1; id <= 60; ++id) {
        LevelSummary l{id, "L" + std::to_string(id), 1, 1, 0, 0};
        truth.push_back(l);
        cache.add(l);
    }
    for (int round = 0; round < 40; ++round) {
        std::vector<WriteOp> ops;
        std::vector<WriteResult> results;
        for (int k = 0; k < 25; ++k) {
            // truth grows within a batch, so a write may hit a level uploaded earlier in the same
            // batch. The cache has to apply the writes in order for that to work.
            std::int64_t id = 1 + static_cast<std::int64_t>(rng() % truth.size());
            switch (rng() % 5) {
                case 0:
                    ops.push_back(upload("U" + std::to_string(truth.size() + 1)));
                    // Taken before truth grows, so the new id is the current size plus one, the
                    // same number as in the name above.
                    results.push_back({true, static_cast<std::int64_t>(truth.size()) + 1});
                    truth.push_back({results.back().id, ops.back().name, 2, 1, 0, 0});
                    break;
                case 1:
                case 2:
                    ops.push_back(play(id));
                    results.push_back({true, id});
                    ++truth[id - 1].plays;
                    break;
                default: {
                    int stars = 1 + static_cast<int>(rng() % 5);
                    ops.push_back(rating(id, stars));
                    // Now and then a client's second rating, which replaces its first.
                    const int replaced = truth[id - 1].rating_count && rng() % 3 == 0 ? 1 : 0;
                    // The third field tells the cache how many stars the new rating replaces, 0
                    // for a first rating. If 4 stars replace 1, the sum grows by 3 and the number
                    // of ratings stays.
                    results.push_back({true, id, replaced});
                    truth[id - 1].rating_sum += stars - replaced;
                    truth[id - 1].rating_count += replaced ? 0 : 1;
                }
            }
        }
        cache.apply(ops, results);
    }
    // Sorts a copy, so truth keeps the index rule that the lookups by id - 1 depend on.
    auto sorted = [&](auto before) {
        std::vector<LevelSummary> v = truth;
        std::sort(v.begin(), v.end(), before);
        std::vector<std::int64_t> ids;
        for (auto& l : v) ids.push_back(l.id);
        return ids;
    };
    // Comparing these quotients for equality is sound for ties: equal fractions such as 8/2 and
    // 12/3, or 10/3 and 20/6, round to the same value.
    auto score = [](const LevelSummary& l) { return l.rating_count ? static_cast<long double>(l.rating_sum) / l.rating_count : 0.0L; };
    EXPECT_EQ(page_ids(cache, Order::newest, 0, 100000), sorted([](auto& a, auto& b) { return a.id > b.id; }));
    EXPECT_EQ(page_ids(cache, Order::most_played, 0, 100000),
              sorted([](auto& a, auto& b) { return a.plays != b.plays ? a.plays > b.plays : a.id > b.id; }));
    EXPECT_EQ(page_ids(cache, Order::best, 0, 100000),
              sorted([&](auto& a, auto& b) { return score(a) != score(b) ? score(a) > score(b) : a.id > b.id; }));
    // The orders show only ids, so this also compares the name and the counts of every level.
    for (const LevelSummary& l : truth) ASSERT_EQ(cache.find(l.id), l);
}

// What other servers report: a newer revision sets the counts, also lower ones (a rating replaced by a
// worse one), an older revision changes nothing, and unknown levels join in their place by id even
// when they come late.
TEST(PageCache, MergedReportsOfANewerRevisionSetTheCounts) {
    PageCache cache;
    add_tied_levels(cache);
    // The second argument is the revision that these counts belong to; the reports below are
    // measured against it.
    cache.add({7, "Seventh", 1, 2, 10, 2}, 5);
    // The report with the same revision carries different counts on purpose: an equal revision
    // must be passed over just like an older one.
    const LevelState older{{7, "Seventh", 1, 1, 4, 1}, 4}, same{{7, "Seventh", 1, 9, 9, 9}, 5},
        newer{{7, "Seventh", 1, 12, 3, 2}, 8};
    cache.merge(std::vector<LevelState>{older, same});
    EXPECT_EQ(cache.find(7), (LevelSummary{7, "Seventh", 1, 2, 10, 2}));
    // The report appears twice in one batch, and the repeat must change nothing. Counts are set,
    // not added, so plays end at 12, not 24.
    cache.merge(std::vector<LevelState>{newer, newer});
    EXPECT_EQ(cache.find(7), newer.level) << "a newer revision may lower the score";
    EXPECT_EQ(page_ids(cache, Order::most_played), (std::vector<std::int64_t>{7, 3, 1, 6, 4, 2, 5}));
    EXPECT_EQ(page_ids(cache, Order::best), (std::vector<std::int64_t>{4, 6, 3, 1, 7, 5, 2}));  // 3/2 = 1.5
    // Level 9 is told before level 8, as happens when two servers' batches commit out of id order.
    cache.merge(std::vector<LevelState>{{{9, "Late2", 2, 1, 0, 0}, 0}});
    ASSERT_EQ(search_ids(cache, "late"), (std::vector<std::int64_t>{9}));
    cache.merge(std::vector<LevelState>{{{8, "Late1", 2, 4, 0, 0}, 3}});
    EXPECT_EQ(page_ids(cache, Order::newest), (std::vector<std::int64_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The word was searched when only level 9 matched, so level 8 has to enter behind it, not at
    // the front as a newly uploaded level would. The next search uses a word not asked before and
    // must agree.
    EXPECT_EQ(search_ids(cache, "late"), (std::vector<std::int64_t>{9, 8}));
    EXPECT_EQ(search_ids(cache, "la"), (std::vector<std::int64_t>{9, 8}));
    // The writer's own answers with totals behave the same: an older revision than the one held is
    // passed over.
    WriteOp ops[] = {play(8), play(8)};
    // After the replaced stars come a flag that totals follow, then plays, sum, number of ratings
    // and revision. Level 8 is held at revision 3, so revision 9 is taken and makes revision 4,
    // next in the batch, out of date. With totals the plays are set to 6 instead of being raised
    // by one for each play.
    WriteResult fresh{true, 8, 0, true, 6, 5, 1, 9}, stale{true, 8, 0, true, 5, 0, 0, 4};
    WriteResult results[] = {fresh, stale};
    cache.apply(ops, results);
    EXPECT_EQ(cache.find(8), (LevelSummary{8, "Late1", 2, 6, 5, 1}));
}

TEST(PageCache, RemovedLevelsLeaveEveryListAndStayOut) {
    PageCache cache;
    add_tied_levels(cache);
    ASSERT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{6, 4, 1}));
    // Id 99 was never in the cache; removing it must do no harm to the rest.
    cache.remove(std::vector<std::int64_t>{4, 99});
    EXPECT_FALSE(cache.contains(4));
    EXPECT_TRUE(cache.removed(4));
    // removed() is true for levels that were taken out, not for those still held.
    EXPECT_FALSE(cache.removed(3));
    EXPECT_EQ(cache.size(), 5u);
    EXPECT_EQ(page_ids(cache, Order::newest), (std::vector<std::int64_t>{6, 5, 3, 2, 1}));
    EXPECT_EQ(page_ids(cache, Order::best), (std::vector<std::int64_t>{6, 3, 1, 5, 2}));
    EXPECT_EQ(page_ids(cache, Order::most_played), (std::vector<std::int64_t>{3, 1, 6, 2, 5}));
    EXPECT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{6, 1}));
    // A report or a write answer that was under way when it went does not bring it back.
    cache.merge(std::vector<LevelState>{{{4, "alphabet", 4, 8, 9, 2}, 10}});
    WriteOp ops[] = {play(4), upload("Again")};
    // Two further ways back are tried: a play answered with totals at a newer revision, and an
    // upload whose answer names the removed id 4. Neither may add a level.
    WriteResult results[] = {{true, 4, 0, true, 9, 9, 2, 11}, {true, 4}};
    cache.apply(ops, results);
    EXPECT_FALSE(cache.contains(4));
    EXPECT_EQ(search_ids(cache, "alpha"), (std::vector<std::int64_t>{6, 1}));
}

// Brute force over a random history of reports, some of them stale, delivered out of id order, and
// removals: the cache always equals a plain sort of the newest state of the levels left.
TEST(PageCache, AgreesWithAPlainSortAfterRandomReportsAndRemovals) {
    std::mt19937 rng(7031);
    PageCache cache;
    // A map, because ids can have gaps here and removals take levels out. It holds the newest
    // state of each level that is left.
    std::map<std::int64_t, LevelState> truth;
    std::vector<LevelState> history;  // every state ever reported, for stale repeats
    std::int64_t next_id = 1;
    for (int round = 0; round < 300; ++round) {
        std::vector<LevelState> reports;
        for (int k = 0; k < 8; ++k) {
            const unsigned what = rng() % 10;
            // The check for an empty truth also protects the branches below, which take a
            // remainder by its size and pick an element from it.
            if (what < 3 || truth.empty()) {
                // New levels, told in a shuffled order.
                std::int64_t id = next_id + static_cast<std::int64_t>(rng() % 3);
                next_id = std::max(next_id, id + 1);
                if (truth.count(id) || cache.removed(id)) continue;
                LevelState l{{id, (rng() % 2 ? "Hit" : "Miss") + std::to_string(id), 1 + static_cast<int>(rng() % 5), 1, 0, 0}, 0};
                truth[id] = l;
                reports.push_back(l);
            } else if (what < 7) {
                auto it = std::next(truth.begin(), static_cast<long>(rng() % truth.size()));
                // A reference, so the changes land in truth, while reports and history receive
                // copies that keep the state of this moment.
                LevelState& l = it->second;
                l.level.plays += static_cast<std::int64_t>(rng() % 3);
                if (rng() % 3 == 0 && l.level.rating_count > 0) {
                    // The sum falls while the number of ratings stays, so the level must be able
                    // to move down in the best order.
                    l.level.rating_sum -= 1;  // a client's rating replaced by a lower one
                } else if (rng() % 2) {
                    l.level.rating_sum += 1 + static_cast<std::int64_t>(rng() % 5);
                    ++l.level.rating_count;
                }
                // Raised even when the counts happened not to change, so this report is newer than
                // any earlier one for the level.
                ++l.revision;
                reports.push_back(l);
            } else if (what < 9 && !history.empty()) {
                // The repeat may be of an older revision, of the current one, or of a level
                // removed since. In all three cases the cache must stay as it is, so truth isn't
                // touched.
                reports.push_back(history[rng() % history.size()]);  // stale, or not
            } else {
                auto it = std::next(truth.begin(), static_cast<long>(rng() % truth.size()));
                const std::int64_t id = it->first;
                // Waiting reports go in first, because the chosen level may have been created or
                // changed in this very round. Merged after the removal, they would test only that
                // it stays out.
                cache.merge(reports);
                reports.clear();
                cache.remove(std::vector<std::int64_t>{id});
                truth.erase(it);
            }
        }
        cache.merge(reports);
        history.insert(history.end(), reports.begin(), reports.end());
        // Asking for the word in six of the rounds gives the cache an answer to keep, which the
        // reports and removals that follow must then update. The comparison at the end would show
        // one left out of date.
        if (round % 50 == 0) search_ids(cache, "hit");
    }
    std::vector<LevelSummary> left;
    for (const auto& [id, l] : truth) left.push_back(l.level);
    // Only the names are lowercased, so the word has to be passed in lower case.
    auto sorted = [&](auto before, const std::string& word = "") {
        std::vector<LevelSummary> v;
        for (const auto& l : left) {
            std::string lower = l.name;
            // The cast is needed because tolower is undefined for negative values, which a plain
            // char can hold.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find(word) != std::string::npos) v.push_back(l);
        }
        std::sort(v.begin(), v.end(), before);
        std::vector<std::int64_t> ids;
        for (auto& l : v) ids.push_back(l.id);
        return ids;
    };
    auto score = [](const LevelSummary& l) { return l.rating_count ? static_cast<long double>(l.rating_sum) / l.rating_count : 0.0L; };
    auto newest = [](auto& a, auto& b) { return a.id > b.id; };
    EXPECT_EQ(cache.size(), left.size());
    EXPECT_EQ(page_ids(cache, Order::newest, 0, 100000), sorted(newest));
    EXPECT_EQ(page_ids(cache, Order::most_played, 0, 100000),
              sorted([](auto& a, auto& b) { return a.plays != b.plays ? a.plays > b.plays : a.id > b.id; }));
    EXPECT_EQ(page_ids(cache, Order::best, 0, 100000),
              sorted([&](auto& a, auto& b) { return score(a) != score(b) ? score(a) > score(b) : a.id > b.id; }));
    EXPECT_EQ(search_ids(cache, "hit"), sorted(newest, "hit"));
    for (const LevelSummary& l : left) ASSERT_EQ(cache.find(l.id), l);
}

// The name index against a plain scan: random names over a small alphabet, so that words match
// many levels, a few names with characters the index does not hold, and pages at every depth.
TEST(PageCache, SearchAgreesWithAPlainScan) {
    std::mt19937 rng(7);
    const std::string alphabet = "abc12";
    auto random_word = [&](std::size_t max) {
        std::string w;
        // The length, 1 to max, is drawn once in the loop's first part; the loop then adds letters
        // until the word has it.
        for (std::size_t n = 1 + rng() % max; w.size() < n;) w += alphabet[rng() % alphabet.size()];
        return w;
    };
    PageCache cache;
    std::vector<std::pair<std::int64_t, std::string>> names;
    for (std::int64_t id = 1; id <= 1500; ++id) {
        std::string name = random_word(15);
        // Happens for 15 of the 1500 names, so searches must combine these with the names that the
        // index does hold and still return them in order of id.
        if (id % 97 == 0) name = "x-" + name.substr(0, 10);  // not a letter or digit: kept aside by the index
        // Mixes the case of first letters, which the lowercase words below must still match. A
        // leading digit stays as it is.
        if (id % 5 == 0) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        names.emplace_back(id, name);
        // The first 1000 levels go in one by one and the other 500 through apply, so both ways of
        // filling the index are compared with the same scan.
        if (id <= 1000) {
            cache.add({id, name, 1, 1, 0, 0});
        } else {
            // Later levels arrive through batches, as uploads do.
            std::vector<WriteOp> ops{upload(name)};
            std::vector<WriteResult> results{{true, id}};
            cache.apply(ops, results);
        }
    }
    // The fixed words cover single characters, which match a great many names, the character '-'
    // that the index doesn't hold, and "zzz", which can't match because no name contains a z.
    std::vector<std::string> words{"a", "1", "ab", "c2", "abc", "x-a", "-", "aaaa", "a1b2c", "zzz"};
    for (int i = 0; i < 150; ++i) words.push_back(random_word(6));
    for (const std::string& word : words) {
        std::vector<std::int64_t> all;
        // Names were stored by rising id, so walking backwards gives the newest first, the order
        // in which search must answer.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            std::string lower = it->second;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find(word) != std::string::npos) all.push_back(it->first);
        }
        ASSERT_EQ(search_ids(cache, word, 0, 100000), all) << word;
        for (std::int64_t offset : {0, 8, 40, 400}) {
            // Both ends are clamped to the number of matches. With 43 matches, offset 40 expects
            // the last 3 and offset 400 expects an empty page.
            std::vector<std::int64_t> want(all.begin() + std::min<std::size_t>(all.size(), offset),
                                           all.begin() + std::min<std::size_t>(all.size(), offset + 8));
            ASSERT_EQ(search_ids(cache, word, offset, 8), want) << word << " at " << offset;
        }
    }
}

}  // namespace
