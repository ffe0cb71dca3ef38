// The PostgreSQL backend of the level store: one database shared by any number of servers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage.h"

namespace level_server {

/// Whether `db` names a PostgreSQL database (a libpq URI) rather than a SQLite file.
bool is_postgresql_uri(const std::string& db);

/// The libpq connection string for `uri`, with the defaults this server relies on where the URI does
/// not set them: a connect time-out, TCP keep-alives and the application name. Throws StorageError
/// for a URI that libpq cannot read.
/// `statement_timeout_ms` above 0 also bounds every statement there (PostgreSQL's statement_timeout),
/// and the connect time-out follows it.
std::string postgresql_conninfo(const std::string& uri, int statement_timeout_ms = 0);

/// `uri` without its password, for messages.
std::string postgresql_label(const std::string& uri);

/// The text of a PostgreSQL array of text values, for binding as one parameter.
std::string postgresql_text_array(const std::vector<std::string>& values);

class PostgresStorage final : public Storage {
public:
    static constexpr int schema_version = level_schema_version;
    /// The channel the servers notify each other on.
    static constexpr const char* channel = "korbo_levels";
    /// How long the store refuses at once after the database could not be reached, before trying again.
    static constexpr int retry_ms = 250;

    enum class Access { server, tool };

    /// Connects, creates or migrates the schema (under an advisory lock, so that servers starting
    /// together migrate once), and refuses a database that holds another program's tables or a newer
    /// schema. `readers` bounds the pooled connections that serve texts and scans; the writer and the
    /// watch have their own. The tools refuse a database without the schema rather than create it.
    /// Every statement of a request has `statement_seconds` (PostgreSQL cancels it past that, and a
    /// database that does not answer at all has the connection cut here); then the request is
    /// refused and the database is taken as out of reach.
    explicit PostgresStorage(const std::string& uri, int readers = 8, Access access = Access::server,
                             double statement_seconds = 3);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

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
    /// LISTENs on the channel with a connection of its own; every commit of every server on the
    /// database (this one's included) is told there. After the connection was lost it reconnects,
    /// reports the removals it missed and asks the sink to resync.
    std::unique_ptr<Watch> watch(ChangeSink& sink) override;
    std::string problem() const override;
    bool shared() const override { return true; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
