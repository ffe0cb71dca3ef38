// The checks' workers: one thread looks for levels without figures and takes in what the store holds,
// the others play the checks.
#include "web/level_checks.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "match/level_check.h"

namespace level_server {

std::string figures_wins_text(const std::vector<int>& wins) {
    std::string out;
    for (std::size_t i = 0; i < wins.size(); ++i) {
        if (i) out += ' ';
        out += std::to_string(wins[i]);
    }
    return out;
}

std::vector<int> figures_wins(std::string_view text) {
    std::vector<int> out;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        std::string_view part = text.substr(0, space);
        int n = 0;
        std::from_chars(part.data(), part.data() + part.size(), n);
        out.push_back(n);
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return out;
}

namespace {

// The spawns that get a fighter: the first four markers.
std::vector<int> fought_spawns(const LevelFigures& f) {
    std::vector<int> w = f.wins_by_spawn;
    if (w.size() > 4) w.resize(4);
    return w;
}

}  // namespace

FiguresMarks marks_of(const LevelFigures& f) {
    FiguresMarks m;
    if (f.outcome != "played" || f.bouts <= 0) return m;
    // Pearson's chi-square of the wins against an even share, held to the value that a fair level
    // passes by chance once in a thousand checks (for one, two or three degrees of freedom).
    const std::vector<int> wins = fought_spawns(f);
    int decided = 0;
    for (int w : wins) decided += w;
    if (wins.size() >= 2 && decided > 0) {
        const double expected = static_cast<double>(decided) / static_cast<double>(wins.size());
        double chi = 0;
        for (int w : wins) chi += (w - expected) * (w - expected) / expected;
        static constexpr double limit[] = {0, 10.83, 13.82, 16.27};
        m.unfair = chi > limit[std::min<std::size_t>(wins.size() - 1, 3)];
    }
    // A fighter dead within a second of the bell in a quarter of the bouts or more.
    m.dies_early = f.early_deaths * 4 >= f.bouts;
    return m;
}

std::string figures_line(const LevelFigures& f) {
    if (f.outcome == "too_few_markers") return "the bots could not play it: it has fewer than two spawns";
    if (f.outcome != "played") return "the bots could not play it";
    std::string out = "decided " + std::to_string(f.decided) + " of " + std::to_string(f.bouts);
    const std::vector<int> wins = fought_spawns(f);
    if (!wins.empty()) {
        out += ", wins by spawn ";
        for (std::size_t i = 0; i < wins.size(); ++i) {
            if (i) out += " \u00b7 ";
            out += std::to_string(wins[i]);
        }
    }
    return out;
}

struct LevelChecks::Impl {
    LevelService& service;
    Storage& storage;
    LevelCheckOptions options;

    mutable std::shared_mutex figures_mutex;
    std::unordered_map<std::int64_t, LevelFigures> figures;
    std::int64_t seen_seq = 0;  // the store's figures taken in so far; the finder's alone

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::int64_t> queue;
    std::unordered_set<std::int64_t> queued;  // queued or being checked
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;

    Impl(LevelService& s, Storage& st, LevelCheckOptions o) : service(s), storage(st), options(o) {}

    void take_in() {
        std::vector<LevelFigures> found;
        seen_seq = storage.for_each_figures(seen_seq, [&](const LevelFigures& f) { found.push_back(f); });
        if (found.empty()) return;
        std::unique_lock g(figures_mutex);
        for (LevelFigures& f : found) figures[f.level_id] = std::move(f);
    }

    bool known(std::int64_t id) const {
        std::shared_lock g(figures_mutex);
        return figures.count(id) != 0;
    }

    // Looks for levels to check every few hundred milliseconds, and takes in what the store holds.
    void finder() {
        while (!stopping) {
            try {
                take_in();
                std::vector<std::int64_t> ids = storage.unchecked_levels(256);
                std::lock_guard g(mutex);
                for (std::int64_t id : ids)
                    if (!queued.count(id) && !known(id) && service.lists().contains(id)) {
                        queued.insert(id);
                        queue.push_back(id);
                    }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "korbo-levels: looking for levels to check: %s\n", e.what());
            }
            wake.notify_all();
            std::unique_lock g(mutex);
            wake.wait_for(g, std::chrono::milliseconds(options.poll_ms), [&] { return stopping.load(); });
        }
    }

    void checker() {
        while (true) {
            std::int64_t id;
            {
                std::unique_lock g(mutex);
                wake.wait(g, [&] { return stopping || !queue.empty(); });
                if (stopping) return;
                id = queue.front();
                queue.pop_front();
            }
            check(id);
            std::lock_guard g(mutex);
            queued.erase(id);
        }
    }

    void check(std::int64_t id) {
        try {
            auto text = storage.level_text(id);
            if (!text || service.lists().removed(id)) return;
            ::CheckOptions o;
            o.bouts = options.bouts;
            o.threads = 1;
            o.seed = static_cast<std::uint64_t>(id);
            o.cancel = &stopping;
            LevelCheck c = check_level(*text, o);
            if (c.outcome == CheckOutcome::cancelled || stopping) return;
            LevelFigures f;
            f.level_id = id;
            f.outcome = c.outcome == CheckOutcome::played          ? "played"
                        : c.outcome == CheckOutcome::too_few_markers ? "too_few_markers"
                                                                     : "not_a_level";
            f.bouts = c.bouts;
            f.decided = c.decided;
            f.wins_by_spawn = c.wins_by_spawn;
            f.median_frames = c.median_frames;
            f.early_deaths = c.early_deaths;
            storage.store_figures(f);
            std::unique_lock g(figures_mutex);
            figures.emplace(id, std::move(f));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "korbo-levels: checking level %lld: %s\n", static_cast<long long>(id), e.what());
        }
    }
};

LevelChecks::LevelChecks(LevelService& service, Storage& storage, LevelCheckOptions options)
    : impl_(std::make_unique<Impl>(service, storage, options)) {
    impl_->threads.emplace_back([this] { impl_->finder(); });
    for (int i = 0; i < std::max(1, options.threads); ++i) impl_->threads.emplace_back([this] { impl_->checker(); });
}

LevelChecks::~LevelChecks() {
    {
        std::lock_guard g(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    for (auto& t : impl_->threads) t.join();
}

std::optional<LevelFigures> LevelChecks::find(std::int64_t id) const {
    std::shared_lock g(impl_->figures_mutex);
    auto it = impl_->figures.find(id);
    if (it == impl_->figures.end()) return std::nullopt;
    return it->second;
}

}  // namespace level_server
