// The SQLite backend of the level store: one database file in WAL mode.
#pragma once

#include <memory>
#include <string>

#include "storage.h"

namespace level_server {

class SqliteStorage final : public Storage {
public:
    /// The schema this build creates and migrates to; kept in the file's user_version.
    static constexpr int schema_version = level_schema_version;
    /// Marks the file as ours in the SQLite header ('KRBL'), so another program's database is refused.
    static constexpr int application_id = 0x4B52424C;

    /// Who opens the file: the server, alone on it, or the operator's tools, beside a running server.
    enum class Access { server, tool };

    /// Opens the file, creating it when missing. Refuses, with a StorageError that names the file and
    /// the reason, a file that is not a SQLite database, fails its integrity check, belongs to another
    /// program or carries a newer schema. Migrates an older schema.
    /// `readers` bounds the connections that serve level texts in parallel.
    /// A server locks the file for its lifetime; the tools do not (they work beside a running
    /// server), they refuse a missing file rather than create it, and skip the integrity check.
    /// `busy_seconds` bounds how long a statement waits for another connection's lock (a tool's
    /// removal beside the server) before it fails.
    explicit SqliteStorage(const std::string& path, int readers = 8, Access access = Access::server, double busy_seconds = 10);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::vector<WriteResult> commit(std::span<const WriteOp> batch) override;
    std::optional<std::string> level_text(std::int64_t id) override;
    void for_each_summary(const std::function<void(const LevelSummary&)>& visit) override;
    void for_each_state(const std::function<void(const LevelState&)>& visit) override;
    void keep_play_window(double seconds, std::size_t most) override;
    void for_each_window_play(double since, std::size_t most, const std::function<void(const WindowPlay&)>& visit) override;
    void for_each_text(const std::function<bool(std::int64_t id, const std::string& text)>& visit) override;
    std::vector<Removal> removals_since(std::int64_t seq) override;
    bool remove(std::int64_t id) override;
    std::vector<LevelDetails> recent(int count) override;
    StoreStats stats() override;
    std::vector<std::int64_t> unchecked_levels(std::size_t most) override;
    void store_figures(const LevelFigures& figures) override;
    std::int64_t for_each_figures(std::int64_t seq, const std::function<void(const LevelFigures&)>& visit) override;
    /// Looks for new removals (made by the operator's tools, through another connection) every
    /// `poll_ms`; the server alone writes everything else.
    std::unique_ptr<Watch> watch(ChangeSink& sink) override;

    /// How often a watch looks for removals.
    static constexpr int poll_ms = 200;

    struct Impl;  ///< opaque: keeps SQLite out of this header

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
