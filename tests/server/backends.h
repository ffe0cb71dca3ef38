// The store under test, SQLite or PostgreSQL, for the suites that run once on each.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "pg_cluster.h"
#include "server_fixtures.h"
#include "storage_open.h"

namespace server_test {

/// Names the instantiations "sqlite" and "postgresql".
inline std::string backend_name(const testing::TestParamInfo<std::string>& info) { return info.param; }

/// A fresh database of one backend per test: a file in a temporary folder, or a new database on the
/// shared test cluster. A PostgreSQL test is skipped, saying why, when the cluster cannot be had
/// (failed when KORBO_REQUIRE_POSTGRESQL is set).
class BackendTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            KORBO_REQUIRE_POSTGRESQL(pg);
            db_ = pg->new_database();
        } else {
            db_ = dir_.file("levels.db");
        }
    }

    bool postgres() const { return GetParam() == "postgresql"; }
    const std::string& db() const { return db_; }

    std::unique_ptr<level_server::Storage> open(int readers = 8,
                                                level_server::StoreUser user = level_server::StoreUser::server) const {
        return level_server::open_storage(db_, readers, user);
    }

    /// Runs SQL on the database with a connection of its own, as another program would.
    void run_sql(const std::string& sql) const {
        if (postgres()) {
            pqxx::connection c(db_);
            pqxx::nontransaction(c).exec(sql);
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }

    TempDir dir_;

private:
    std::string db_;
};

/// Waits up to `seconds` for `done`; true once it holds.
inline bool eventually(const std::function<bool()>& done, double seconds = 1.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace server_test
