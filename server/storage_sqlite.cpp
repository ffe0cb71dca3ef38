// SQLite level store: start-up checks, schema migrations, batched durable writes and pooled readers.
#include "storage_sqlite.h"

#include "validation.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <climits>
#include <ctime>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace level_server {
namespace {

// Each entry brings the schema from version (index) to version (index + 1). Entries are never edited
// once released: a change of schema is a new entry.
const char* const migrations[] = {
    // 0 -> 1. Texts live apart from the summaries so that counting a play rewrites a small row and the
    // start-up scan of summaries does not read every level text.
    R"sql(
    CREATE TABLE levels (
        id           INTEGER PRIMARY KEY AUTOINCREMENT,
        name         TEXT    NOT NULL,
        background   INTEGER NOT NULL CHECK (background BETWEEN 1 AND 5),
        plays        INTEGER NOT NULL CHECK (plays >= 0),
        rating_sum   INTEGER NOT NULL DEFAULT 0,
        rating_count INTEGER NOT NULL DEFAULT 0,
        created      INTEGER NOT NULL
    );
    CREATE TABLE level_texts (
        id   INTEGER PRIMARY KEY REFERENCES levels (id),
        text TEXT NOT NULL
    );
    )sql",
    // 1 -> 2. Who rated what: a client's second rating of a level replaces its first.
    R"sql(
    CREATE TABLE ratings (
        level_id INTEGER NOT NULL REFERENCES levels (id),
        client   TEXT    NOT NULL,
        stars    INTEGER NOT NULL CHECK (stars BETWEEN 1 AND 5),
        PRIMARY KEY (level_id, client)
    ) WITHOUT ROWID;
    )sql",
    // 2 -> 3. The operator's removals, kept so that every running server learns of them and so that
    // what was taken out, and when, can be looked up later; and a revision per level, raised by every
    // change of its counts, by which servers sharing a database tell a newer report from an older one.
    R"sql(
    CREATE TABLE removals (
        seq      INTEGER PRIMARY KEY AUTOINCREMENT,
        level_id INTEGER NOT NULL,
        name     TEXT    NOT NULL,
        removed  INTEGER NOT NULL
    );
    ALTER TABLE levels ADD COLUMN revision INTEGER NOT NULL DEFAULT 0;
    )sql",
    // 3 -> 4. The play window: who played which level when, so that a restart does not forget whose
    // plays were counted within the window.
    R"sql(
    CREATE TABLE play_window (
        client   TEXT    NOT NULL,
        level_id INTEGER NOT NULL,
        counted  REAL    NOT NULL,
        PRIMARY KEY (client, level_id)
    ) WITHOUT ROWID;
    CREATE INDEX play_window_by_time ON play_window (counted);
    )sql",
    // 4 -> 5. What the computer fighters made of each level, stored once its check has played; `seq`
    // orders them as stored, so that a server can take in the ones stored since it last looked.
    R"sql(
    CREATE TABLE level_figures (
        seq           INTEGER PRIMARY KEY AUTOINCREMENT,
        level_id      INTEGER NOT NULL UNIQUE,
        outcome       TEXT    NOT NULL,
        bouts         INTEGER NOT NULL,
        decided       INTEGER NOT NULL,
        wins_by_spawn TEXT    NOT NULL,
        median_frames REAL    NOT NULL,
        early_deaths  INTEGER NOT NULL
    );
    )sql",
};
static_assert(std::size(migrations) == SqliteStorage::schema_version);

// A connection with its prepared statements; finalised and closed on destruction.
class Db {
public:
    Db(const std::string& path, const std::string& label, bool create = true, int busy_ms = 10000) : label_(label) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw StorageError(label_ + ": cannot open the database: " + msg);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busy_ms);
    }
    ~Db() {
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    [[noreturn]] void fail(const std::string& what) const {
        throw StorageError(label_ + ": " + what + ": " + sqlite3_errmsg(db_));
    }

    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw StorageError(label_ + ": " + msg);
        }
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            fail(std::string("cannot prepare ") + sql);
        statements_.push_back(s);
        return s;
    }

    // Runs a statement that yields rows of one column and returns them as text.
    std::vector<std::string> column_texts(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) fail(sql);
        std::vector<std::string> rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) fail(sql);
        return rows;
    }

    // Runs a one-off statement: `bind` sets its parameters, `row` is called for every row.
    void query(const char* sql, const std::function<void(sqlite3_stmt*)>& bind,
               const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) fail(sql);
        if (bind) bind(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            if (row) row(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) fail(sql);
    }

    std::int64_t integer(const char* sql) {
        auto rows = column_texts(sql);
        return rows.empty() ? 0 : std::stoll(rows.front());
    }

    // Steps a write statement to its end, then resets it for the next use.
    void run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) fail("write failed");
    }

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string label_;
    std::vector<sqlite3_stmt*> statements_;
};

std::string column_text(sqlite3_stmt* s, int column) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

// An exclusive flock on the database file for the life of the store: a second server on the same file
// would keep lists in memory that the first one's writes never reach. flock locks are apart from the
// fcntl locks SQLite takes, and the descriptor stays open until SQLite has closed, because closing any
// descriptor of the file would drop SQLite's own locks.
class FileLock {
public:
    FileLock(const std::string& path, const std::string& label) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) throw StorageError(label + ": cannot open the file: " + std::strerror(errno));
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            throw StorageError(label + " is in use by another korbo-levels, refusing to start");
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

struct Reader {
    Db db;
    sqlite3_stmt* text;
    sqlite3_stmt* summaries;
    Reader(const std::string& path, const std::string& label)
        : db(path, label),
          text(db.prepare("SELECT text FROM level_texts WHERE id = ?1")),
          summaries(db.prepare(
              "SELECT id, name, background, plays, rating_sum, rating_count, revision FROM levels ORDER BY id")) {
        db.exec("PRAGMA query_only = ON");
        // Pages are read through a shared mapping of the file rather than copied into a cache per
        // connection: with a reader per worker thread, private caches would hold the same pages many
        // times over.
        db.exec("PRAGMA mmap_size = 1073741824");
        db.exec("PRAGMA cache_size = -1024");
    }
};

// Copies the log back into the database file on a thread of its own. SQLite would do it inside the
// commit that crosses the threshold, and that batch's writers would wait for thousands of page writes
// and a sync of the database file. A passive checkpoint runs beside the writer and the readers.
class Checkpointer {
public:
    static constexpr int log_pages = 1000;

    Checkpointer(const std::string& path, const std::string& label) : db_(path, label), thread_([this] { loop(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard g(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Installed on the writer connection; replaces SQLite's own checkpoint after commits.
    static int after_commit(void* self, sqlite3*, const char*, int pages_in_log) {
        if (pages_in_log >= log_pages) static_cast<Checkpointer*>(self)->request();
        return SQLITE_OK;
    }

private:
    void request() {
        {
            std::lock_guard g(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }

    void loop() {
        std::unique_lock g(mutex_);
        for (;;) {
            wake_.wait(g, [&] { return stop_ || wanted_; });
            if (stop_) return;
            wanted_ = false;
            g.unlock();
            int rc = sqlite3_wal_checkpoint_v2(db_.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY && !warned_) {
                // Not fatal: commits go on and the log grows; the next request tries again.
                std::fprintf(stderr, "korbo-levels: checkpoint failed: %s\n", sqlite3_errmsg(db_.handle()));
                warned_ = true;
            }
            g.lock();
        }
    }

    Db db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, wanted_ = false, warned_ = false;
    std::thread thread_;
};

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SqliteStorage::Impl {
    std::string path;
    std::string label;
    Access access;
    std::unique_ptr<FileLock> file_lock;  // before the connections: taken first, released last
    Db writer;
    std::mutex writer_mutex;  // the batches of the writer thread and a removal share the connection
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* insert_level = nullptr;
    sqlite3_stmt* insert_text = nullptr;
    sqlite3_stmt* add_play = nullptr;
    sqlite3_stmt* add_rating = nullptr;
    sqlite3_stmt* find_rating = nullptr;
    sqlite3_stmt* replace_rating = nullptr;
    sqlite3_stmt* keep_rating = nullptr;
    sqlite3_stmt* window_play = nullptr;
    sqlite3_stmt* window_unplay = nullptr;
    sqlite3_stmt* window_expire = nullptr;
    sqlite3_stmt* window_trim = nullptr;
    double window_seconds = 0;
    std::int64_t window_most = 0;
    std::int64_t window_rows = 0;  // what the table holds, counted along with the batches
    double window_expired_at = 0;

    std::mutex readers_mutex;
    std::condition_variable reader_free;
    std::vector<std::unique_ptr<Reader>> idle_readers;
    int readers_open = 0;
    int readers_max = 8;

    std::unique_ptr<Checkpointer> checkpointer;  // last: its thread stops before any connection closes

    static std::unique_ptr<FileLock> lock_for(Access access, const std::string& path, const std::string& label) {
        std::unique_ptr<FileLock> lock;
        if (access == Access::server) {
            lock = std::make_unique<FileLock>(path, label);
        } else if (::access(path.c_str(), F_OK) != 0) {
            throw StorageError(label + " does not exist");
        }
        return lock;
    }

    Impl(const std::string& p, int readers, Access a, int busy_ms)
        : path(p),
          label("database " + p),
          access(a),
          file_lock(lock_for(a, p, label)),
          writer(p, label, a == Access::server, busy_ms),
          readers_max(readers < 1 ? 1 : readers) {
        check_file();
        migrate();
        // WAL lets downloads read while a batch commits; FULL syncs the log at every commit, so an
        // acknowledged write survives a power cut and not only a crash of this process.
        auto mode = writer.column_texts("PRAGMA journal_mode = WAL");
        if (mode.empty() || mode.front() != "wal") throw StorageError(label + ": cannot switch to WAL mode");
        writer.exec("PRAGMA synchronous = FULL");
        if (access == Access::server) {
            writer.exec("PRAGMA cache_size = -65536");            // the summaries table stays in memory
            writer.exec("PRAGMA journal_size_limit = 67108864");  // the log file shrinks back after a burst
            checkpointer = std::make_unique<Checkpointer>(path, label);
            sqlite3_wal_hook(writer.handle(), &Checkpointer::after_commit, checkpointer.get());
        }
        begin = writer.prepare("BEGIN IMMEDIATE");
        commit = writer.prepare("COMMIT");
        rollback = writer.prepare("ROLLBACK");
        insert_level = writer.prepare(
            "INSERT INTO levels (name, background, plays, created) VALUES (?1, ?2, 1, ?3)");
        insert_text = writer.prepare("INSERT INTO level_texts (id, text) VALUES (?1, ?2)");
        add_play = writer.prepare("UPDATE levels SET plays = plays + 1, revision = revision + 1 WHERE id = ?1");
        add_rating = writer.prepare(
            "UPDATE levels SET rating_sum = rating_sum + ?2, rating_count = rating_count + 1, revision = revision + 1 "
            "WHERE id = ?1");
        find_rating = writer.prepare("SELECT stars FROM ratings WHERE level_id = ?1 AND client = ?2");
        replace_rating = writer.prepare(
            "UPDATE levels SET rating_sum = rating_sum + ?2 - ?3, revision = revision + 1 WHERE id = ?1");
        keep_rating = writer.prepare(
            "INSERT INTO ratings (level_id, client, stars) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (level_id, client) DO UPDATE SET stars = excluded.stars");
        // A play counts when the client's last counted play of the level is older than the window.
        window_play = writer.prepare(
            "INSERT INTO play_window (client, level_id, counted) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (client, level_id) DO UPDATE SET counted = excluded.counted "
            "WHERE play_window.counted <= excluded.counted - ?4");
        window_unplay = writer.prepare("DELETE FROM play_window WHERE client = ?1 AND level_id = ?2");
        window_expire = writer.prepare("DELETE FROM play_window WHERE counted <= ?1");
        window_trim = writer.prepare(
            "DELETE FROM play_window WHERE counted < "
            "(SELECT counted FROM play_window ORDER BY counted DESC LIMIT 1 OFFSET ?1)");
    }

    // Before the commit of a batch: plays older than the window go, and past the bound the oldest.
    // The bound is let over by an eighth before the table is cut back, so that the cut, which walks
    // the newest entries, is seldom.
    void tend_play_window(double now) {
        if (window_seconds <= 0) return;
        sqlite3* db = writer.handle();
        if (now - window_expired_at >= 1) {
            window_expired_at = now;
            sqlite3_bind_double(window_expire, 1, now - window_seconds);
            writer.run(window_expire);
            window_rows -= sqlite3_changes(db);
        }
        if (window_rows > window_most + window_most / 8 + 64) {
            sqlite3_bind_int64(window_trim, 1, window_most - 1);
            writer.run(window_trim);
            window_rows -= sqlite3_changes(db);
        }
    }

    // Reading the schema is the first access to the file: a file that is not a database fails here.
    // The tools skip the full check: the server that runs beside them did it at its start.
    void check_file() {
        std::vector<std::string> problems;
        try {
            writer.integer("SELECT count(*) FROM sqlite_master");
            if (access == Access::tool) return;
            problems = writer.column_texts("PRAGMA integrity_check(20)");
        } catch (const StorageError& e) {
            throw StorageError(std::string(e.what()) +
                               "; the file is not a readable SQLite database, refusing to start");
        }
        if (problems.size() == 1 && problems.front() == "ok") return;
        std::string msg = label + " failed its integrity check, refusing to start; restore it from a backup. ";
        for (size_t i = 0; i < problems.size() && i < 5; ++i) msg += (i ? "; " : "") + problems[i];
        throw StorageError(msg);
    }

    void migrate() {
        std::int64_t app = writer.integer("PRAGMA application_id");
        std::int64_t version = writer.integer("PRAGMA user_version");
        std::int64_t objects = writer.integer("SELECT count(*) FROM sqlite_master");
        if (app == 0 && version == 0 && objects == 0) {
            if (access == Access::tool) throw StorageError(label + " holds no levels yet: start korbo-levels on it first");
            writer.exec(("PRAGMA application_id = " + std::to_string(SqliteStorage::application_id)).c_str());
        } else if (app != SqliteStorage::application_id) {
            throw StorageError(label + " is not a level database (it belongs to another program), refusing to start");
        }
        if (version > SqliteStorage::schema_version)
            throw StorageError(label + " has schema version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(SqliteStorage::schema_version) +
                               "; run a newer korbo-levels");
        if (access == Access::tool && version < SqliteStorage::schema_version)
            throw StorageError(label + " has schema version " + std::to_string(version) +
                               "; start this korbo-levels on it once to bring it up to date");
        for (std::int64_t v = version; v < SqliteStorage::schema_version; ++v) {
            writer.exec("BEGIN IMMEDIATE");
            try {
                writer.exec(migrations[v]);
                if (v + 1 == 2) store_texts_in_one_form();
                writer.exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
                writer.exec("COMMIT");
            } catch (...) {
                sqlite3_exec(writer.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }

    // Part of 1 -> 2: every level text in the one form an upload is now stored in. A text that an
    // older server took and that no longer passes the upload's checks is left as it is.
    void store_texts_in_one_form() {
        sqlite3_stmt* all = nullptr;
        sqlite3_stmt* set = nullptr;
        if (sqlite3_prepare_v2(writer.handle(), "SELECT id, text FROM level_texts", -1, &all, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(writer.handle(), "UPDATE level_texts SET text = ?2 WHERE id = ?1", -1, &set, nullptr) != SQLITE_OK) {
            sqlite3_finalize(all);
            writer.fail("cannot read the level texts");
        }
        std::vector<std::pair<std::int64_t, std::string>> changed;
        int rc;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            std::string_view text(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 1)));
            LevelCheck c = check_level_text(text);
            if (c.canonical && *c.canonical != text) changed.emplace_back(sqlite3_column_int64(all, 0), std::move(*c.canonical));
        }
        sqlite3_finalize(all);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(set);
            writer.fail("reading the level texts failed");
        }
        for (const auto& [id, text] : changed) {
            sqlite3_bind_int64(set, 1, id);
            sqlite3_bind_text(set, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            rc = sqlite3_step(set);
            sqlite3_reset(set);
            if (rc != SQLITE_DONE) {
                sqlite3_finalize(set);
                writer.fail("rewriting a level text failed");
            }
        }
        sqlite3_finalize(set);
        if (!changed.empty())
            std::fprintf(stderr, "korbo-levels: %s: %zu level texts rewritten in their stored form\n", path.c_str(), changed.size());
    }

    std::unique_ptr<Reader> acquire() {
        std::unique_lock lock(readers_mutex);
        reader_free.wait(lock, [&] { return !idle_readers.empty() || readers_open < readers_max; });
        if (!idle_readers.empty()) {
            auto r = std::move(idle_readers.back());
            idle_readers.pop_back();
            return r;
        }
        ++readers_open;
        lock.unlock();
        try {
            return std::make_unique<Reader>(path, label);
        } catch (...) {
            std::lock_guard relock(readers_mutex);
            --readers_open;
            reader_free.notify_one();
            throw;
        }
    }

    void release(std::unique_ptr<Reader> r) {
        std::lock_guard lock(readers_mutex);
        idle_readers.push_back(std::move(r));
        reader_free.notify_one();
    }
};

namespace {

// A reader connection borrowed from the pool for one call.
class Lease {
public:
    explicit Lease(SqliteStorage::Impl& m) : m_(m), r_(m.acquire()) {}
    ~Lease() { m_.release(std::move(r_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Reader& operator*() { return *r_; }
    Reader* operator->() { return r_.get(); }

private:
    SqliteStorage::Impl& m_;
    std::unique_ptr<Reader> r_;
};

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path, int readers, Access access, double busy_seconds)
    : impl_(std::make_unique<Impl>(path, readers, access, static_cast<int>(busy_seconds * 1000))) {}

// Members go in reverse order: the readers close before the writer, whose close, the last one,
// checkpoints the log into the database file and removes it.
SqliteStorage::~SqliteStorage() = default;

std::vector<WriteResult> SqliteStorage::commit(std::span<const WriteOp> batch) {
    Impl& m = *impl_;
    std::lock_guard g(m.writer_mutex);
    std::vector<WriteResult> results;
    results.reserve(batch.size());
    m.writer.run(m.begin);
    try {
        const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
        sqlite3* db = m.writer.handle();
        for (const WriteOp& op : batch) {
            WriteResult r;
            switch (op.kind) {
                case WriteOp::Kind::upload:
                    sqlite3_bind_text(m.insert_level, 1, op.name.data(), static_cast<int>(op.name.size()),
                                      SQLITE_STATIC);
                    sqlite3_bind_int(m.insert_level, 2, op.background);
                    sqlite3_bind_int64(m.insert_level, 3, now);
                    m.writer.run(m.insert_level);
                    r.id = sqlite3_last_insert_rowid(db);
                    sqlite3_bind_int64(m.insert_text, 1, r.id);
                    sqlite3_bind_text(m.insert_text, 2, op.text.data(), static_cast<int>(op.text.size()),
                                      SQLITE_STATIC);
                    m.writer.run(m.insert_text);
                    r.found = true;
                    break;
                case WriteOp::Kind::play: {
                    r.id = op.id;
                    const bool windowed = m.window_seconds > 0 && !op.client.empty();
                    if (windowed) {
                        sqlite3_bind_text(m.window_play, 1, op.client.data(), static_cast<int>(op.client.size()), SQLITE_STATIC);
                        sqlite3_bind_int64(m.window_play, 2, op.id);
                        sqlite3_bind_double(m.window_play, 3, op.at);
                        sqlite3_bind_double(m.window_play, 4, m.window_seconds);
                        m.writer.run(m.window_play);
                        if (sqlite3_changes(db) == 0) {
                            r.found = true;
                            r.repeat = true;
                            break;
                        }
                        ++m.window_rows;
                    }
                    sqlite3_bind_int64(m.add_play, 1, op.id);
                    m.writer.run(m.add_play);
                    r.found = sqlite3_changes(db) == 1;
                    if (windowed && !r.found) {
                        sqlite3_bind_text(m.window_unplay, 1, op.client.data(), static_cast<int>(op.client.size()), SQLITE_STATIC);
                        sqlite3_bind_int64(m.window_unplay, 2, op.id);
                        m.writer.run(m.window_unplay);
                        m.window_rows -= sqlite3_changes(db);
                    }
                    break;
                }
                case WriteOp::Kind::rating: {
                    r.id = op.id;
                    if (!op.client.empty()) {
                        sqlite3_bind_int64(m.find_rating, 1, op.id);
                        sqlite3_bind_text(m.find_rating, 2, op.client.data(), static_cast<int>(op.client.size()),
                                          SQLITE_STATIC);
                        int rc = sqlite3_step(m.find_rating);
                        if (rc == SQLITE_ROW) r.replaced = sqlite3_column_int(m.find_rating, 0);
                        sqlite3_reset(m.find_rating);
                        if (rc != SQLITE_ROW && rc != SQLITE_DONE) m.writer.fail("reading a rating failed");
                    }
                    sqlite3_stmt* sum = r.replaced ? m.replace_rating : m.add_rating;
                    sqlite3_bind_int64(sum, 1, op.id);
                    sqlite3_bind_int(sum, 2, op.stars);
                    if (r.replaced) sqlite3_bind_int(sum, 3, r.replaced);
                    m.writer.run(sum);
                    r.found = sqlite3_changes(db) == 1;
                    if (r.found && !op.client.empty()) {
                        sqlite3_bind_int64(m.keep_rating, 1, op.id);
                        sqlite3_bind_text(m.keep_rating, 2, op.client.data(), static_cast<int>(op.client.size()),
                                          SQLITE_STATIC);
                        sqlite3_bind_int(m.keep_rating, 3, op.stars);
                        m.writer.run(m.keep_rating);
                    }
                    break;
                }
            }
            results.push_back(r);
        }
        m.tend_play_window(wall_seconds());
        m.writer.run(m.commit);
    } catch (...) {
        // A failed COMMIT may already have rolled back; a second rollback then fails, which is harmless.
        sqlite3_step(m.rollback);
        sqlite3_reset(m.rollback);
        throw;
    }
    return results;
}

void SqliteStorage::keep_play_window(double seconds, std::size_t most) {
    Impl& m = *impl_;
    std::lock_guard g(m.writer_mutex);
    m.window_seconds = seconds;
    m.window_most = static_cast<std::int64_t>(std::max<std::size_t>(1, most));
    m.window_rows = m.writer.integer("SELECT count(*) FROM play_window");
}

void SqliteStorage::for_each_window_play(double since, std::size_t most, const std::function<void(const WindowPlay&)>& visit) {
    Lease reader(*impl_);
    WindowPlay p;
    reader->db.query(
        "SELECT client, level_id, counted FROM "
        "(SELECT client, level_id, counted FROM play_window WHERE counted > ?1 ORDER BY counted DESC LIMIT ?2) "
        "ORDER BY counted",
        [&](sqlite3_stmt* s) {
            sqlite3_bind_double(s, 1, since);
            sqlite3_bind_int64(s, 2, static_cast<std::int64_t>(std::min<std::size_t>(most, INT64_MAX)));
        },
        [&](sqlite3_stmt* s) {
            p.client = column_text(s, 0);
            p.level_id = sqlite3_column_int64(s, 1);
            p.at = sqlite3_column_double(s, 2);
            visit(p);
        });
}

void SqliteStorage::for_each_text(const std::function<bool(std::int64_t id, const std::string& text)>& visit) {
    Lease reader(*impl_);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(reader->db.handle(), "SELECT id, text FROM level_texts ORDER BY id DESC", -1, &s, nullptr) != SQLITE_OK)
        reader->db.fail("cannot read the level texts");
    std::string text;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        text = column_text(s, 1);
        if (!visit(sqlite3_column_int64(s, 0), text)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) reader->db.fail("reading the level texts failed");
}

std::optional<std::string> SqliteStorage::level_text(std::int64_t id) {
    Lease reader(*impl_);
    sqlite3_stmt* s = reader->text;
    sqlite3_bind_int64(s, 1, id);
    int rc = sqlite3_step(s);
    std::optional<std::string> text;
    if (rc == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        text.emplace(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_reset(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reader->db.fail("reading a level failed");
    return text;
}

void SqliteStorage::for_each_summary(const std::function<void(const LevelSummary&)>& visit) {
    for_each_state([&](const LevelState& s) { visit(s.level); });
}

void SqliteStorage::for_each_state(const std::function<void(const LevelState&)>& visit) {
    Lease reader(*impl_);
    sqlite3_stmt* s = reader->summaries;
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() { sqlite3_reset(s); }
    } reset{s};
    int rc;
    LevelState state;
    LevelSummary& l = state.level;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        l.id = sqlite3_column_int64(s, 0);
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        l.name.assign(name ? name : "");
        l.background = sqlite3_column_int(s, 2);
        l.plays = sqlite3_column_int64(s, 3);
        l.rating_sum = sqlite3_column_int64(s, 4);
        l.rating_count = sqlite3_column_int64(s, 5);
        state.revision = sqlite3_column_int64(s, 6);
        visit(state);
    }
    if (rc != SQLITE_DONE) reader->db.fail("reading the levels failed");
}

namespace {

std::string column_string(sqlite3_stmt* s, int column) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

std::vector<Removal> read_removals(Db& db, std::int64_t seq) {
    std::vector<Removal> out;
    db.query("SELECT seq, level_id FROM removals WHERE seq > ?1 ORDER BY seq",
             [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, seq); },
             [&](sqlite3_stmt* s) { out.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)}); });
    return out;
}

// Polls the removals table on a connection of its own. The tools remove through another process, so
// there is nothing to be told by; a query on a small table every 200 ms costs nothing.
class SqliteWatch final : public Watch {
public:
    SqliteWatch(const std::string& path, const std::string& label, ChangeSink& sink)
        : db_(path, label, false), sink_(sink) {
        db_.exec("PRAGMA query_only = ON");
        auto all = read_removals(db_, 0);
        last_ = all.empty() ? 0 : all.back().seq;
    }
    ~SqliteWatch() override {
        {
            std::lock_guard g(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    void start() override {
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }

private:
    void loop() {
        std::unique_lock g(mutex_);
        while (!wake_.wait_for(g, std::chrono::milliseconds(SqliteStorage::poll_ms), [&] { return stop_; })) {
            g.unlock();
            try {
                auto found = read_removals(db_, last_);
                if (!found.empty()) {
                    std::vector<std::int64_t> ids;
                    for (const Removal& r : found) ids.push_back(r.level_id);
                    last_ = found.back().seq;
                    sink_.levels_removed(ids);
                }
            } catch (const StorageError& e) {
                std::fprintf(stderr, "korbo-levels: looking for removals failed: %s\n", e.what());
            }
            g.lock();
        }
    }

    Db db_;
    ChangeSink& sink_;
    std::int64_t last_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

std::vector<Removal> SqliteStorage::removals_since(std::int64_t seq) {
    Lease reader(*impl_);
    return read_removals(reader->db, seq);
}

bool SqliteStorage::remove(std::int64_t id) {
    Impl& m = *impl_;
    std::lock_guard g(m.writer_mutex);
    Db& db = m.writer;
    m.writer.run(m.begin);
    try {
        std::optional<std::string> name;
        auto bind_id = [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, id); };
        db.query("SELECT name FROM levels WHERE id = ?1", bind_id, [&](sqlite3_stmt* s) { name = column_string(s, 0); });
        if (name) {
            db.query("DELETE FROM ratings WHERE level_id = ?1", bind_id, {});
            db.query("DELETE FROM level_figures WHERE level_id = ?1", bind_id, {});
            db.query("DELETE FROM level_texts WHERE id = ?1", bind_id, {});
            db.query("DELETE FROM levels WHERE id = ?1", bind_id, {});
            db.query("INSERT INTO removals (level_id, name, removed) VALUES (?1, ?2, ?3)",
                     [&](sqlite3_stmt* s) {
                         sqlite3_bind_int64(s, 1, id);
                         sqlite3_bind_text(s, 2, name->data(), static_cast<int>(name->size()), SQLITE_TRANSIENT);
                         sqlite3_bind_int64(s, 3, static_cast<std::int64_t>(std::time(nullptr)));
                     },
                     {});
        }
        m.writer.run(m.commit);
        return name.has_value();
    } catch (...) {
        sqlite3_step(m.rollback);
        sqlite3_reset(m.rollback);
        throw;
    }
}

std::vector<LevelDetails> SqliteStorage::recent(int count) {
    Lease reader(*impl_);
    std::vector<LevelDetails> out;
    reader->db.query(
        "SELECT l.id, l.name, l.background, l.plays, l.rating_sum, l.rating_count, l.created, length(t.text) "
        "FROM levels l LEFT JOIN level_texts t ON t.id = l.id ORDER BY l.id DESC LIMIT ?1",
        [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, count < 0 ? 0 : count); },
        [&](sqlite3_stmt* s) {
            LevelDetails d;
            d.level = {sqlite3_column_int64(s, 0), column_string(s, 1), sqlite3_column_int(s, 2),
                       sqlite3_column_int64(s, 3), sqlite3_column_int64(s, 4), sqlite3_column_int64(s, 5)};
            d.created = sqlite3_column_int64(s, 6);
            d.text_bytes = sqlite3_column_int64(s, 7);
            out.push_back(std::move(d));
        });
    return out;
}

StoreStats SqliteStorage::stats() {
    Lease reader(*impl_);
    StoreStats st;
    st.backend = "sqlite";
    st.schema_version = static_cast<int>(reader->db.integer("PRAGMA user_version"));
    reader->db.query(
        "SELECT count(*), coalesce(sum(plays), 0), coalesce(sum(rating_count), 0), coalesce(sum(rating_sum), 0), "
        "coalesce(max(created), 0) FROM levels",
        {},
        [&](sqlite3_stmt* s) {
            st.levels = sqlite3_column_int64(s, 0);
            st.plays = sqlite3_column_int64(s, 1);
            st.ratings = sqlite3_column_int64(s, 2);
            st.rating_sum = sqlite3_column_int64(s, 3);
            st.newest_created = sqlite3_column_int64(s, 4);
        });
    st.text_bytes = reader->db.integer("SELECT coalesce(sum(length(text)), 0) FROM level_texts");
    st.removals = reader->db.integer("SELECT count(*) FROM removals");
    reader->db.query("SELECT count(*), coalesce(min(counted), 0) FROM play_window", {}, [&](sqlite3_stmt* s) {
        st.play_window = sqlite3_column_int64(s, 0);
        st.play_window_oldest = sqlite3_column_double(s, 1);
    });
    st.checked = reader->db.integer("SELECT count(*) FROM level_figures");
    st.database_bytes = reader->db.integer("PRAGMA page_count") * reader->db.integer("PRAGMA page_size");
    return st;
}

std::vector<std::int64_t> SqliteStorage::unchecked_levels(std::size_t most) {
    Lease reader(*impl_);
    std::vector<std::int64_t> ids;
    reader->db.query(
        "SELECT id FROM levels l WHERE NOT EXISTS (SELECT 1 FROM level_figures f WHERE f.level_id = l.id) ORDER BY id LIMIT ?1",
        [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, static_cast<std::int64_t>(most)); },
        [&](sqlite3_stmt* st) { ids.push_back(sqlite3_column_int64(st, 0)); });
    return ids;
}

void SqliteStorage::store_figures(const LevelFigures& f) {
    Impl& m = *impl_;
    const std::string wins = figures_wins_text(f.wins_by_spawn);
    std::lock_guard g(m.writer_mutex);
    m.writer.query(
        "INSERT OR IGNORE INTO level_figures (level_id, outcome, bouts, decided, wins_by_spawn, median_frames, early_deaths) "
        "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE EXISTS (SELECT 1 FROM levels WHERE id = ?1)",
        [&](sqlite3_stmt* st) {
            sqlite3_bind_int64(st, 1, f.level_id);
            sqlite3_bind_text(st, 2, f.outcome.data(), static_cast<int>(f.outcome.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, f.bouts);
            sqlite3_bind_int(st, 4, f.decided);
            sqlite3_bind_text(st, 5, wins.data(), static_cast<int>(wins.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 6, f.median_frames);
            sqlite3_bind_int(st, 7, f.early_deaths);
        },
        {});
}

std::int64_t SqliteStorage::for_each_figures(std::int64_t seq, const std::function<void(const LevelFigures&)>& visit) {
    std::vector<LevelFigures> found;
    {
        Lease reader(*impl_);
        reader->db.query(
            "SELECT seq, level_id, outcome, bouts, decided, wins_by_spawn, median_frames, early_deaths FROM level_figures "
            "WHERE seq > ?1 ORDER BY seq",
            [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, seq); },
            [&](sqlite3_stmt* st) {
                seq = sqlite3_column_int64(st, 0);
                LevelFigures f;
                f.level_id = sqlite3_column_int64(st, 1);
                f.outcome = column_string(st, 2);
                f.bouts = sqlite3_column_int(st, 3);
                f.decided = sqlite3_column_int(st, 4);
                f.wins_by_spawn = figures_wins(column_string(st, 5));
                f.median_frames = sqlite3_column_double(st, 6);
                f.early_deaths = sqlite3_column_int(st, 7);
                found.push_back(std::move(f));
            });
    }
    for (const LevelFigures& f : found) visit(f);
    return seq;
}

std::unique_ptr<Watch> SqliteStorage::watch(ChangeSink& sink) {
    return std::make_unique<SqliteWatch>(impl_->path, impl_->label, sink);
}

}  // namespace level_server
