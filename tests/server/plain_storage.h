// A base for the tests' own stores, which need only writes and reads: no removals, nothing to watch.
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
    std::unique_ptr<level_server::Watch> watch(level_server::ChangeSink&) override { return std::make_unique<Idle>(); }

private:
    // Nobody else writes to a test's own store.
    struct Idle : level_server::Watch {
        void start() override {}
    };
};

}  // namespace server_test
