// A base for the tests' own stores, which need only writes and reads: no removals, no figures, nothing to watch.
#pragma once

#include <memory>

#include "storage.h"

namespace server_test {

class PlainStorage : public level_server::Storage {
public:
    std::vector<level_server::Removal> removals_since(std::int64_t) override { return {}; }
    bool remove(std::int64_t) override { return false; }
    std::vector<level_server::LevelDetails> recent(int) override { return {}; }
    level_server::StoreStats stats() override { return {}; }
    // Keeps no figures: there is nothing for the checks to play.
    std::vector<std::int64_t> unchecked_levels(std::size_t) override { return {}; }
    void store_figures(const level_server::LevelFigures&) override {}
    std::int64_t for_each_figures(std::int64_t seq, const std::function<void(const level_server::LevelFigures&)>&) override {
        return seq;
    }
    std::unique_ptr<level_server::Watch> watch(level_server::ChangeSink&) override { return std::make_unique<Idle>(); }

private:
    // Nobody else writes to a test's own store.
    struct Idle : level_server::Watch {
        void start() override {}
    };
};

}  // namespace server_test
