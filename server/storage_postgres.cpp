// PostgreSQL level store: schema and migrations, batched writes with atomic counts, pooled readers,
// refusals at once while the database is out of reach, and the LISTEN side of the change feed.
#include "storage_postgres.h"

#include <libpq-fe.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <pqxx/pqxx>
#include <thread>

#include "change_feed.h"
#include "validation.h"

namespace level_server {
namespace {

using Clock = std::chrono::steady_clock;

// Each entry brings the schema from version (index) to version (index + 1), the same steps as the
// SQLite backend's in PostgreSQL's types. Entries are never edited once released.
const char* const migrations[] = {
    // 0 -> 1. Texts apart from the summaries: counting a play rewrites a small row, and the scan of
    // summaries at start reads no level text.
    R"sql(
    CREATE TABLE levels (
        id           bigserial PRIMARY KEY,
        name         text    NOT NULL,
        background   integer NOT NULL CHECK (background BETWEEN 1 AND 5),
        plays        bigint  NOT NULL CHECK (plays >= 0),
        rating_sum   bigint  NOT NULL DEFAULT 0,
        rating_count bigint  NOT NULL DEFAULT 0,
        created      bigint  NOT NULL
    );
    CREATE TABLE level_texts (
        id   bigint PRIMARY KEY REFERENCES levels (id),
        text text NOT NULL
    );
    )sql",
    // 1 -> 2. Who rated what: a client's second rating of a level replaces its first. (The texts are
    // rewritten in their stored form in the same step, as on SQLite.)
    R"sql(
    CREATE TABLE ratings (
        level_id bigint  NOT NULL REFERENCES levels (id),
        client   text    NOT NULL,
        stars    integer NOT NULL CHECK (stars BETWEEN 1 AND 5),
        PRIMARY KEY (level_id, client)
    );
    )sql",
    // 2 -> 3. The operator's removals, so that every server learns of them, also one that was out of
    // reach when they were made; and a revision per level, raised by every change of its counts, by
    // which the servers tell a newer report of a level from an older one.
    R"sql(
    CREATE TABLE removals (
        seq      bigserial PRIMARY KEY,
        level_id bigint NOT NULL,
        name     text   NOT NULL,
        removed  bigint NOT NULL
    );
    ALTER TABLE levels ADD COLUMN revision bigint NOT NULL DEFAULT 0;
    )sql",
    // 3 -> 4. The play window, shared by every server on the database: a client's play of a level
    // counts once in the window, whichever server it comes through, and a restart forgets nothing.
    R"sql(
    CREATE TABLE play_window (
        client   text             NOT NULL,
        level_id bigint           NOT NULL,
        counted  double precision NOT NULL,
        PRIMARY KEY (client, level_id)
    );
    CREATE INDEX play_window_by_time ON play_window (counted);
    )sql",
    // 4 -> 5. What the computer fighters made of each level, stored once its check has played; `seq`
    // orders them as stored, so that every server takes in the ones stored since it last looked.
    R"sql(
    CREATE TABLE level_figures (
        seq           bigserial        PRIMARY KEY,
        level_id      bigint           NOT NULL UNIQUE,
        outcome       text             NOT NULL,
        bouts         integer          NOT NULL,
        decided       integer          NOT NULL,
        wins_by_spawn text             NOT NULL,
        median_frames double precision NOT NULL,
        early_deaths  integer          NOT NULL
    );
    )sql",
};
static_assert(std::size(migrations) == PostgresStorage::schema_version);

// The version lives in a table of its own; a database with tables but without it is another program's.
const char* const schema_table = "korbo_levels_schema";
// Taken by every migration, so that servers starting at once on a new database migrate it once.
const std::int64_t migration_lock = 0x4B52424C;

std::string quote_conninfo(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// The parsed keywords of a URI, or a StorageError.
std::map<std::string, std::string> parse_uri(const std::string& uri) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(uri.c_str(), &err);
    if (!opts) {
        std::string why = err ? err : "cannot be read";
        PQfreemem(err);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw StorageError("the database address is not a valid PostgreSQL URI: " + why);
    }
    std::map<std::string, std::string> out;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (o->val && *o->val) out[o->keyword] = o->val;
    PQconninfoFree(opts);
    return out;
}

// A result field as text, empty for NULL.
std::string text_of(const pqxx::field& f) { return f.is_null() ? std::string() : std::string(f.c_str(), f.size()); }

std::string number_array(const std::vector<std::int64_t>& values) {
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    return out + "}";
}

std::string double_array(const std::vector<double>& values) {
    std::string out = "{";
    char buf[32];
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        std::snprintf(buf, sizeof buf, "%.17g", values[i]);
        out += buf;
    }
    return out + "}";
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Whether an error means the connection is gone, rather than a statement that failed.
bool connection_lost(const pqxx::connection* c) { return !c || !c->is_open(); }

// Refuses at once, for a short while, after the database could not be reached: a request during an
// outage is answered with a refusal instead of waiting for a connection attempt of its own.
class Reach {
public:
    explicit Reach(std::string label) : label_(std::move(label)) {}

    void check() const {
        std::lock_guard g(mutex_);
        if (!problem_.empty() && Clock::now() < retry_at_) throw StorageError(label_ + " is out of reach: " + problem_);
    }
    void failed(const std::string& why) {
        std::lock_guard g(mutex_);
        if (problem_.empty()) std::fprintf(stderr, "korbo-levels: %s is out of reach: %s\n", label_.c_str(), why.c_str());
        problem_ = why;
        retry_at_ = Clock::now() + std::chrono::milliseconds(PostgresStorage::retry_ms);
    }
    void worked() {
        std::lock_guard g(mutex_);
        if (!problem_.empty()) std::fprintf(stderr, "korbo-levels: %s is reachable again\n", label_.c_str());
        problem_.clear();
    }
    std::string problem() const {
        std::lock_guard g(mutex_);
        return problem_;
    }

private:
    std::string label_;
    mutable std::mutex mutex_;
    std::string problem_;
    Clock::time_point retry_at_{};
};

// Cuts the connection under a call that overran its deadline: PostgreSQL's own statement_timeout
// cannot help when the database does not run at all (a stopped or frozen host), and a call blocked
// on the socket would wait forever. Shutting the socket down makes the call fail at once.
class Deadlines {
public:
    Deadlines() : thread_([this] { loop(); }) {}
    ~Deadlines() {
        {
            std::lock_guard g(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Deadlines(const Deadlines&) = delete;
    Deadlines& operator=(const Deadlines&) = delete;

    // One guarded call; the connection must outlive it.
    class Guard {
    public:
        Guard(Deadlines& d, int fd, double seconds) : d_(d) { id_ = seconds > 0 && fd >= 0 ? d.arm(fd, seconds) : 0; }
        ~Guard() { finish(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        // Whether the deadline cut the connection; the guard is off from then on.
        bool finish() {
            if (!id_) return fired_;
            fired_ = d_.disarm(id_);
            id_ = 0;
            return fired_;
        }

    private:
        Deadlines& d_;
        std::uint64_t id_ = 0;
        bool fired_ = false;
    };

private:
    struct Entry {
        int fd;
        Clock::time_point until;
        bool fired;
    };
    std::uint64_t arm(int fd, double seconds) {
        std::lock_guard g(mutex_);
        const std::uint64_t id = ++next_;
        entries_[id] = Entry{fd, Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)), false};
        return id;
    }
    bool disarm(std::uint64_t id) {
        std::lock_guard g(mutex_);
        auto it = entries_.find(id);
        const bool fired = it != entries_.end() && it->second.fired;
        if (it != entries_.end()) entries_.erase(it);
        return fired;
    }
    void loop() {
        std::unique_lock g(mutex_);
        while (!wake_.wait_for(g, std::chrono::milliseconds(50), [&] { return stop_; })) {
            const auto now = Clock::now();
            for (auto& [id, e] : entries_)
                if (!e.fired && now >= e.until) {
                    // Under the lock: the call is still waiting, so the descriptor is still its own.
                    ::shutdown(e.fd, SHUT_RDWR);
                    e.fired = true;
                }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t next_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

std::string first_line(const std::string& s) {
    std::string out = s.substr(0, s.find('\n'));
    while (!out.empty() && (out.back() == ' ' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

bool is_postgresql_uri(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string postgresql_conninfo(const std::string& uri, int statement_timeout_ms) {
    auto keys = parse_uri(uri);
    // Bounded waits: a database host that stops answering is noticed in seconds, not in the
    // kernel's two hours.
    if (statement_timeout_ms > 0) {
        // libpq takes whole seconds, 2 at least.
        keys.emplace("connect_timeout", std::to_string(std::max(2, (statement_timeout_ms + 999) / 1000)));
        std::string& options = keys["options"];
        options += (options.empty() ? "" : " ") + std::string("-c statement_timeout=") + std::to_string(statement_timeout_ms);
    }
    keys.emplace("connect_timeout", "5");
    keys.emplace("keepalives", "1");
    keys.emplace("keepalives_idle", "5");
    keys.emplace("keepalives_interval", "2");
    keys.emplace("keepalives_count", "3");
    keys.emplace("tcp_user_timeout", "10000");
    keys.emplace("application_name", "korbo-levels");
    std::string out;
    for (const auto& [k, v] : keys) {
        if (!out.empty()) out += ' ';
        out += k + "=" + quote_conninfo(v);
    }
    return out;
}

std::string postgresql_label(const std::string& uri) {
    std::map<std::string, std::string> keys;
    try {
        keys = parse_uri(uri);
    } catch (const StorageError&) {
        return "database (an unreadable PostgreSQL address)";
    }
    auto get = [&](const char* k) {
        auto it = keys.find(k);
        return it == keys.end() ? std::string() : it->second;
    };
    std::string label = "database postgresql://";
    if (!get("user").empty()) label += get("user") + "@";
    label += get("host").empty() ? "localhost" : get("host");
    if (!get("port").empty()) label += ":" + get("port");
    label += "/" + get("dbname");
    return label;
}

std::string postgresql_text_array(const std::vector<std::string>& values) {
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : values[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

namespace {

// A connection with the statements this store uses prepared on it.
std::unique_ptr<pqxx::connection> open_connection(const std::string& conninfo) {
    auto c = std::make_unique<pqxx::connection>(conninfo);
    c->prepare("text", "SELECT text FROM level_texts WHERE id = $1");
    c->prepare("summaries", "SELECT id, name, background, plays, rating_sum, rating_count, revision FROM levels ORDER BY id");
    c->prepare("removals_since", "SELECT seq, level_id FROM removals WHERE seq > $1 ORDER BY seq");
    c->prepare("new_ids", "SELECT nextval(pg_get_serial_sequence('levels', 'id')) FROM generate_series(1, $1)");
    c->prepare("insert_levels",
               "INSERT INTO levels (id, name, background, plays, created) "
               "SELECT u.id, u.name, u.background, 1, $4 FROM unnest($1::bigint[], $2::text[], $3::integer[]) "
               "AS u (id, name, background)");
    c->prepare("insert_texts", "INSERT INTO level_texts (id, text) SELECT * FROM unnest($1::bigint[], $2::text[])");
    // Rows are locked in id order before they are updated, so that two servers' batches on the same
    // levels wait for each other instead of deadlocking.
    c->prepare("lock_levels", "SELECT id FROM levels WHERE id = ANY($1::bigint[]) ORDER BY id FOR UPDATE");
    c->prepare("add_counts",
               "UPDATE levels AS l SET plays = l.plays + d.plays, rating_sum = l.rating_sum + d.stars, "
               "rating_count = l.rating_count + d.ratings, revision = l.revision + 1 "
               "FROM unnest($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[]) AS d (id, plays, stars, ratings) "
               "WHERE l.id = d.id "
               "RETURNING l.id, l.name, l.background, l.plays, l.rating_sum, l.rating_count, l.revision");
    // The clients' earlier ratings of the levels of a batch, read once their rows are locked: nobody
    // changes a level's ratings without that lock. One lookup of the key per rating: written as a
    // join, the planner scanned the whole table for every batch (a hash join, the ratings table
    // being new and small when it was last analysed), and ratings slowed as the table grew.
    c->prepare("find_ratings",
               "SELECT q.level_id, q.client, r.stars FROM unnest($1::bigint[], $2::text[]) AS q (level_id, client) "
               "CROSS JOIN LATERAL (SELECT stars FROM ratings WHERE ratings.level_id = q.level_id "
               "AND ratings.client = q.client LIMIT 1) AS r");
    c->prepare("keep_ratings",
               "INSERT INTO ratings (level_id, client, stars) SELECT * FROM unnest($1::bigint[], $2::text[], $3::integer[]) "
               "ON CONFLICT (level_id, client) DO UPDATE SET stars = excluded.stars");
    c->prepare("notify", "SELECT pg_notify($1, p) FROM unnest($2::text[]) AS p");
    // The plays that count: those whose client's last counted play of the level is older than the
    // window (or that it never played). The rows come sorted, so two servers lock them in one order.
    c->prepare("window_plays",
               "INSERT INTO play_window (client, level_id, counted) "
               "SELECT * FROM unnest($1::text[], $2::bigint[], $3::float8[]) "
               "ON CONFLICT (client, level_id) DO UPDATE SET counted = excluded.counted "
               "WHERE play_window.counted <= excluded.counted - $4 "
               "RETURNING client, level_id");
    c->prepare("window_expire", "DELETE FROM play_window WHERE counted <= $1");
    c->prepare("window_trim",
               "DELETE FROM play_window WHERE counted < "
               "(SELECT counted FROM play_window ORDER BY counted DESC LIMIT 1 OFFSET $1)");
    // Prepared now, while the connection is known to work, rather than at each statement's first use,
    // which may come after the database went away (the library then loses the half-made result).
    for (const char* name : {"text", "summaries", "removals_since", "new_ids", "insert_levels", "insert_texts", "lock_levels",
                             "add_counts", "find_ratings", "keep_ratings", "notify", "window_plays", "window_expire",
                             "window_trim"})
        c->prepare_now(name);
    return c;
}

}  // namespace

struct PostgresStorage::Impl {
    std::string conninfo;
    std::string label;
    Access access;
    Reach reach;
    double statement_seconds;
    // The deadline of a request's call on the database: PostgreSQL's own, and a little more before
    // the connection is cut, so that a database that answers gets to say why.
    double cut_after;
    Deadlines deadlines;

    std::unique_ptr<pqxx::connection> writer;  // the writer thread's, and a removal's, under writer_mutex
    std::mutex writer_mutex;

    std::mutex pool_mutex;
    std::condition_variable pool_free;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    int open = 0;
    int max_open = 8;

    // The play window, tended by the writer (under writer_mutex).
    double window_seconds = 0;
    std::int64_t window_most = 0;
    std::int64_t window_rows = 0;  // what the table holds, as far as this server's batches tell
    double window_expired_at = 0;

    Impl(const std::string& uri, int readers, Access a, double seconds)
        : conninfo(postgresql_conninfo(uri, static_cast<int>(seconds * 1000))), label(postgresql_label(uri)), access(a),
          reach(label), statement_seconds(seconds), cut_after(seconds > 0 ? seconds + 0.25 : 0), max_open(readers < 1 ? 1 : readers) {
        std::unique_ptr<pqxx::connection> c;
        try {
            // Migrations may rewrite every level: no statement deadline there.
            c = std::make_unique<pqxx::connection>(postgresql_conninfo(uri));
        } catch (const std::exception& e) {
            throw StorageError(label + ": cannot connect: " + first_line(e.what()));
        }
        try {
            migrate(*c);
        } catch (const pqxx::failure& e) {
            throw StorageError(label + ": " + first_line(e.what()));
        }
    }

    void migrate(pqxx::connection& c) {
        for (;;) {
            pqxx::work w(c);
            w.exec_params("SELECT pg_advisory_xact_lock($1)", migration_lock);
            const bool marked = !w.exec_params1("SELECT to_regclass($1)", std::string(schema_table))[0].is_null();
            if (!marked) {
                const auto tables = w.exec1("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()")[0].as<std::int64_t>();
                if (tables > 0)
                    throw StorageError(label + " is not a level database (it holds another program's tables), refusing to start");
                if (access == Access::tool) throw StorageError(label + " holds no levels yet: start korbo-levels on it first");
                w.exec(std::string("CREATE TABLE ") + schema_table + " (version integer NOT NULL)");
                w.exec(std::string("INSERT INTO ") + schema_table + " (version) VALUES (0)");
            }
            const int version = w.exec1(std::string("SELECT version FROM ") + schema_table)[0].as<int>();
            if (version > schema_version)
                throw StorageError(label + " has schema version " + std::to_string(version) + ", newer than this server's " +
                                   std::to_string(schema_version) + "; run a newer korbo-levels");
            if (version == schema_version) {
                w.commit();
                return;
            }
            if (access == Access::tool)
                throw StorageError(label + " has schema version " + std::to_string(version) +
                                   "; start this korbo-levels on it once to bring it up to date");
            // One step per transaction, as on SQLite; the lock is taken again for the next.
            w.exec(migrations[version]);
            if (version + 1 == 2) store_texts_in_one_form(w);
            w.exec_params(std::string("UPDATE ") + schema_table + " SET version = $1", version + 1);
            w.commit();
        }
    }

    // Part of 1 -> 2: every level text in the one form an upload is now stored in. A text that an
    // older server took and that no longer passes the upload's checks is left as it is.
    void store_texts_in_one_form(pqxx::work& w) {
        std::size_t changed = 0;
        for (const auto& row : w.exec("SELECT id, text FROM level_texts")) {
            const std::string text = text_of(row[1]);
            LevelCheck c = check_level_text(text);
            if (c.canonical && *c.canonical != text) {
                w.exec_params("UPDATE level_texts SET text = $2 WHERE id = $1", row[0].as<std::int64_t>(), *c.canonical);
                ++changed;
            }
        }
        if (changed) std::fprintf(stderr, "korbo-levels: %s: %zu level texts rewritten in their stored form\n", label.c_str(), changed);
    }

    // A new connection, or a refusal at once while the database was out of reach a moment ago.
    std::unique_ptr<pqxx::connection> connect() {
        reach.check();
        try {
            auto c = open_connection(conninfo);
            reach.worked();
            return c;
        } catch (const std::exception& e) {
            reach.failed(first_line(e.what()));
            throw StorageError(label + " is out of reach: " + first_line(e.what()));
        }
    }

    std::unique_ptr<pqxx::connection> acquire() {
        std::unique_lock lock(pool_mutex);
        if (!pool_free.wait_for(lock, std::chrono::seconds(2), [&] { return !idle.empty() || open < max_open; }))
            throw StorageError(label + ": every connection is busy");
        if (!idle.empty()) {
            auto c = std::move(idle.back());
            idle.pop_back();
            return c;
        }
        ++open;
        lock.unlock();
        try {
            return connect();
        } catch (...) {
            std::lock_guard relock(pool_mutex);
            --open;
            pool_free.notify_one();
            throw;
        }
    }

    void release(std::unique_ptr<pqxx::connection> c) {
        std::lock_guard lock(pool_mutex);
        if (c && c->is_open()) {
            idle.push_back(std::move(c));
        } else {
            --open;
        }
        pool_free.notify_one();
    }

    // After one connection was found broken the others likely are too (the database restarted).
    void drop_idle() {
        std::lock_guard lock(pool_mutex);
        open -= static_cast<int>(idle.size());
        idle.clear();
        pool_free.notify_all();
    }

    // Runs `read` on a pooled connection. A connection found broken is dropped with the idle ones and
    // the read tried once more on a new one, which is how the first read after the database came back
    // succeeds.
    // A call cut by its deadline: the database did not answer in time, and is taken as out of reach
    // (refused at once for a moment, the idle connections dropped, as likely stuck as this one).
    [[noreturn]] void overran() {
        const std::string why = "no answer within " + seconds_text(statement_seconds);
        reach.failed(why);
        drop_idle();
        throw StorageError(label + " is out of reach: " + why);
    }
    static std::string seconds_text(double s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g s", s);
        return buf;
    }

    // A read of a whole table (at start, or catching up): not a request's call, so without the
    // statement deadline. The connection goes back to the pool with its deadline set again.
    template <class F>
    auto unbounded(F&& f) {
        return read(
            [&](pqxx::nontransaction& n) {
                if (statement_seconds > 0) n.exec("SET statement_timeout = 0");
                auto out = f(n);
                if (statement_seconds > 0)
                    n.exec("SET statement_timeout = " + std::to_string(static_cast<int>(statement_seconds * 1000)));
                return out;
            },
            0);
    }

    template <class F>
    auto read(F&& f, double deadline = -1) {
        if (deadline < 0) deadline = cut_after;
        for (int attempt = 0;; ++attempt) {
            auto c = acquire();
            Deadlines::Guard guard(deadlines, c->sock(), deadline);
            try {
                auto out = [&] {
                    pqxx::nontransaction n(*c);
                    return f(n);
                }();  // the transaction ends before the connection goes back to the pool
                if (guard.finish()) c.reset();  // cut just as it answered: of no further use
                release(std::move(c));
                return out;
            } catch (const pqxx::failure& e) {
                const bool cut = guard.finish();
                const bool lost = cut || connection_lost(c.get());
                c.reset();
                release(nullptr);
                if (cut) overran();
                if (!lost) throw StorageError(label + ": " + first_line(e.what()));
                drop_idle();
                if (attempt > 0) {
                    reach.failed(first_line(e.what()));
                    throw StorageError(label + " is out of reach: " + first_line(e.what()));
                }
            }
        }
    }

    // Runs `f` in a transaction on the writer connection and commits it. A connection lost before
    // the commit is replaced and the transaction run once more; one lost during the commit leaves its
    // outcome unknown, which is reported and never retried.
    template <class F>
    auto write(F&& f) {
        std::lock_guard g(writer_mutex);
        for (int attempt = 0;; ++attempt) {
            if (!writer) {
                writer = connect();
                // An acknowledged write is on disk, whatever the database's default.
                pqxx::nontransaction(*writer).exec("SET synchronous_commit = on");
                // Every statement of a batch reaches its rows by key. The plans of prepared statements
                // are kept, and one made while a table was new and nearly empty (the ratings, the play
                // window) scans it whole; kept as the table grows, it made every batch slower than the
                // last. No scan, then, whatever the table's size was when the plan was made.
                pqxx::nontransaction(*writer).exec("SET enable_seqscan = off");
            }
            // The whole transaction has the deadline: a batch is a handful of statements.
            Deadlines::Guard guard(deadlines, writer->sock(), cut_after);
            try {
                pqxx::work w(*writer);
                auto out = f(w);
                w.commit();
                if (guard.finish()) writer.reset();  // cut just as it committed: of no further use
                return out;
            } catch (const pqxx::in_doubt_error& e) {
                const bool cut = guard.finish();
                writer.reset();
                if (cut) reach.failed("no answer within " + seconds_text(statement_seconds));
                throw StorageError(label + ": the connection broke during a commit, which may or may not have happened: " +
                                   first_line(e.what()));
            } catch (const pqxx::failure& e) {
                const bool cut = guard.finish();
                const bool lost = cut || connection_lost(writer.get());
                if (!lost) throw StorageError(label + ": " + first_line(e.what()));
                writer.reset();
                if (cut) overran();  // not tried again: the request has had its time
                if (attempt > 0) {
                    reach.failed(first_line(e.what()));
                    throw StorageError(label + " is out of reach: " + first_line(e.what()));
                }
            }
        }
    }

    // In a batch's transaction: plays older than the window go, and past the bound the oldest. The
    // bound is let over by an eighth before the table is cut back, so that the cut is seldom.
    void tend_play_window(pqxx::work& w) {
        if (window_seconds <= 0) return;
        const double now = wall_seconds();
        if (now - window_expired_at >= 1) {
            window_expired_at = now;
            window_rows -= w.exec_prepared("window_expire", now - window_seconds).affected_rows();
        }
        if (window_rows > window_most + window_most / 8 + 64) {
            w.exec_prepared("window_trim", window_most - 1);
            window_rows = w.exec1("SELECT count(*) FROM play_window")[0].as<std::int64_t>();
        }
    }

    void notify(pqxx::work& w, const ChangeSet& changes) {
        auto payloads = encode_changes(changes);
        if (!payloads.empty()) w.exec_prepared("notify", std::string(channel), postgresql_text_array(payloads));
    }
};

PostgresStorage::PostgresStorage(const std::string& uri, int readers, Access access, double statement_seconds)
    : impl_(std::make_unique<Impl>(uri, readers, access, access == Access::tool ? 0 : statement_seconds)) {}

PostgresStorage::~PostgresStorage() = default;

std::vector<WriteResult> PostgresStorage::commit(std::span<const WriteOp> batch) {
    Impl& m = *impl_;
    std::vector<std::size_t> uploads;
    std::vector<std::int64_t> counted;  // the levels that plays and ratings of the batch touch
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (batch[i].kind == WriteOp::Kind::upload)
            uploads.push_back(i);
        else
            counted.push_back(batch[i].id);
    }
    std::sort(counted.begin(), counted.end());
    counted.erase(std::unique(counted.begin(), counted.end()), counted.end());
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    return m.write([&](pqxx::work& w) {
        std::vector<WriteResult> results(batch.size());
        ChangeSet changes;
        if (!uploads.empty()) {
            std::vector<std::int64_t> ids;
            for (const auto& row : w.exec_prepared("new_ids", static_cast<std::int64_t>(uploads.size())))
                ids.push_back(row[0].as<std::int64_t>());
            std::sort(ids.begin(), ids.end());
            std::vector<std::string> names, texts;
            std::vector<std::int64_t> backgrounds;
            for (std::size_t k = 0; k < uploads.size(); ++k) {
                const WriteOp& op = batch[uploads[k]];
                names.push_back(op.name);
                texts.push_back(op.text);
                backgrounds.push_back(op.background);
                results[uploads[k]] = WriteResult{true, ids[k]};
                changes.levels.push_back(LevelState{LevelSummary{ids[k], op.name, op.background, 1, 0, 0}, 0});
            }
            const std::string id_array = number_array(ids);
            w.exec_prepared("insert_levels", id_array, postgresql_text_array(names), number_array(backgrounds), now);
            w.exec_prepared("insert_texts", id_array, postgresql_text_array(texts));
        }
        if (!counted.empty()) {
            // Rows are locked in id order, so that two servers' batches on the same levels wait for
            // each other instead of deadlocking, and a level's ratings hold still while they are read.
            std::set<std::int64_t> existing;
            for (const auto& row : w.exec_prepared("lock_levels", number_array(counted))) existing.insert(row[0].as<std::int64_t>());
            std::map<std::pair<std::int64_t, std::string>, int> stars_of;  // the clients' ratings as they now stand
            {
                std::vector<std::int64_t> levels;
                std::vector<std::string> clients;
                for (const WriteOp& op : batch)
                    if (op.kind == WriteOp::Kind::rating && !op.client.empty() && existing.count(op.id)) {
                        levels.push_back(op.id);
                        clients.push_back(op.client);
                    }
                if (!levels.empty())
                    for (const auto& row : w.exec_prepared("find_ratings", number_array(levels), postgresql_text_array(clients)))
                        stars_of[{row[0].as<std::int64_t>(), text_of(row[1])}] = row[2].as<int>();
            }
            // The plays the window counts. A pair played twice in one batch counts once at most.
            std::set<std::pair<std::string, std::int64_t>> first_plays;
            if (m.window_seconds > 0) {
                std::map<std::pair<std::string, std::int64_t>, double> asked;
                for (const WriteOp& op : batch)
                    if (op.kind == WriteOp::Kind::play && !op.client.empty() && existing.count(op.id))
                        asked.emplace(std::make_pair(op.client, op.id), op.at);
                if (!asked.empty()) {
                    std::vector<std::string> clients;
                    std::vector<std::int64_t> levels;
                    std::vector<double> times;
                    for (const auto& [key, at] : asked) {
                        clients.push_back(key.first);
                        levels.push_back(key.second);
                        times.push_back(at);
                    }
                    for (const auto& row : w.exec_prepared("window_plays", postgresql_text_array(clients), number_array(levels),
                                                           double_array(times), m.window_seconds))
                        first_plays.emplace(text_of(row[0]), row[1].as<std::int64_t>());
                    m.window_rows += static_cast<std::int64_t>(first_plays.size());
                }
            }
            // What the batch adds to each level: summed here, added to what the database holds there,
            // never a count read here and written back. A rating that replaces the client's earlier
            // one adds the difference of the stars and no rating.
            struct Delta {
                std::int64_t plays = 0, stars = 0, ratings = 0;
            };
            std::map<std::int64_t, Delta> deltas;
            std::map<std::pair<std::int64_t, std::string>, int> kept;
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const WriteOp& op = batch[i];
                if (op.kind == WriteOp::Kind::upload || !existing.count(op.id)) continue;
                if (op.kind == WriteOp::Kind::play && m.window_seconds > 0 && !op.client.empty() &&
                    !first_plays.erase(std::make_pair(op.client, op.id))) {
                    results[i].found = true;
                    results[i].repeat = true;
                    continue;
                }
                Delta& d = deltas[op.id];
                if (op.kind == WriteOp::Kind::play) {
                    ++d.plays;
                    continue;
                }
                int before = 0;
                if (!op.client.empty()) {
                    auto key = std::make_pair(op.id, op.client);
                    auto it = stars_of.find(key);
                    if (it != stars_of.end()) before = it->second;
                    stars_of[key] = op.stars;
                    kept[key] = op.stars;
                }
                results[i].replaced = before;
                d.stars += op.stars - before;
                if (!before) ++d.ratings;
            }
            if (!kept.empty()) {
                std::vector<std::int64_t> levels, stars;
                std::vector<std::string> clients;
                for (const auto& [key, n] : kept) {
                    levels.push_back(key.first);
                    clients.push_back(key.second);
                    stars.push_back(n);
                }
                w.exec_prepared("keep_ratings", number_array(levels), postgresql_text_array(clients), number_array(stars));
            }
            std::vector<std::int64_t> ids, plays, stars, ratings;
            for (const auto& [id, d] : deltas) {
                ids.push_back(id);
                plays.push_back(d.plays);
                stars.push_back(d.stars);
                ratings.push_back(d.ratings);
            }
            std::map<std::int64_t, LevelState> after;
            if (!ids.empty())
                for (const auto& row : w.exec_prepared("add_counts", number_array(ids), number_array(plays), number_array(stars),
                                                       number_array(ratings))) {
                    LevelState l{{row[0].as<std::int64_t>(), text_of(row[1]), row[2].as<int>(), row[3].as<std::int64_t>(),
                                  row[4].as<std::int64_t>(), row[5].as<std::int64_t>()},
                                 row[6].as<std::int64_t>()};
                    changes.levels.push_back(l);
                    after.emplace(l.level.id, std::move(l));
                }
            for (std::size_t i = 0; i < batch.size(); ++i) {
                if (batch[i].kind == WriteOp::Kind::upload) continue;
                WriteResult& r = results[i];
                r.id = batch[i].id;
                auto it = after.find(r.id);
                if (it == after.end()) continue;
                r.found = true;
                r.totals = true;
                r.plays = it->second.level.plays;
                r.rating_sum = it->second.level.rating_sum;
                r.rating_count = it->second.level.rating_count;
                r.revision = it->second.revision;
            }
        }
        m.tend_play_window(w);
        m.notify(w, changes);
        return results;
    });
}

void PostgresStorage::keep_play_window(double seconds, std::size_t most) {
    Impl& m = *impl_;
    const std::int64_t rows =
        m.unbounded([](pqxx::nontransaction& n) { return n.exec1("SELECT count(*) FROM play_window")[0].as<std::int64_t>(); });
    std::lock_guard g(m.writer_mutex);
    m.window_seconds = seconds;
    m.window_most = static_cast<std::int64_t>(std::max<std::size_t>(1, most));
    m.window_rows = rows;
}

void PostgresStorage::for_each_window_play(double since, std::size_t most, const std::function<void(const WindowPlay&)>& visit) {
    auto rows = impl_->unbounded([&](pqxx::nontransaction& n) {
        return n.exec_params(
            "SELECT client, level_id, counted FROM "
            "(SELECT client, level_id, counted FROM play_window WHERE counted > $1 ORDER BY counted DESC LIMIT $2) AS w "
            "ORDER BY counted",
            since, static_cast<std::int64_t>(std::min<std::size_t>(most, INT64_MAX)));
    });
    WindowPlay p;
    for (const auto& row : rows) {
        p.client = text_of(row[0]);
        p.level_id = row[1].as<std::int64_t>();
        p.at = row[2].as<double>();
        visit(p);
    }
}

void PostgresStorage::for_each_text(const std::function<bool(std::int64_t id, const std::string& text)>& visit) {
    // By pages of ids, each a short statement, rather than one result of every text.
    std::int64_t below = INT64_MAX;
    for (;;) {
        auto rows = impl_->unbounded([&](pqxx::nontransaction& n) {
            return n.exec_params("SELECT id, text FROM level_texts WHERE id < $1 ORDER BY id DESC LIMIT 2000", below);
        });
        if (rows.empty()) return;
        for (const auto& row : rows) {
            below = row[0].as<std::int64_t>();
            if (!visit(below, text_of(row[1]))) return;
        }
    }
}

std::optional<std::string> PostgresStorage::level_text(std::int64_t id) {
    return impl_->read([&](pqxx::nontransaction& n) -> std::optional<std::string> {
        auto r = n.exec_prepared("text", id);
        if (r.empty()) return std::nullopt;
        return text_of(r[0][0]);
    });
}

void PostgresStorage::for_each_summary(const std::function<void(const LevelSummary&)>& visit) {
    for_each_state([&](const LevelState& s) { visit(s.level); });
}

void PostgresStorage::for_each_state(const std::function<void(const LevelState&)>& visit) {
    // One statement, so one snapshot. The rows are gathered before any is visited: a visit that
    // throws must not leave the connection in the middle of a result.
    // Every level in one statement: not a request's call, so it runs without the statement deadline.
    auto rows = impl_->unbounded([&](pqxx::nontransaction& n) { return n.exec_prepared("summaries"); });
    LevelState s;
    LevelSummary& l = s.level;
    for (const auto& row : rows) {
        l.id = row[0].as<std::int64_t>();
        l.name = text_of(row[1]);
        l.background = row[2].as<int>();
        l.plays = row[3].as<std::int64_t>();
        l.rating_sum = row[4].as<std::int64_t>();
        l.rating_count = row[5].as<std::int64_t>();
        s.revision = row[6].as<std::int64_t>();
        visit(s);
    }
}

std::vector<Removal> PostgresStorage::removals_since(std::int64_t seq) {
    return impl_->read([&](pqxx::nontransaction& n) {
        std::vector<Removal> out;
        for (const auto& row : n.exec_prepared("removals_since", seq))
            out.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>()});
        return out;
    });
}

bool PostgresStorage::remove(std::int64_t id) {
    Impl& m = *impl_;
    return m.write([&](pqxx::work& w) {
        auto found = w.exec_params("SELECT name FROM levels WHERE id = $1 FOR UPDATE", id);
        if (found.empty()) return false;
        const std::string name = text_of(found[0][0]);
        w.exec_params("DELETE FROM ratings WHERE level_id = $1", id);
        w.exec_params("DELETE FROM level_figures WHERE level_id = $1", id);
        w.exec_params("DELETE FROM level_texts WHERE id = $1", id);
        w.exec_params("DELETE FROM levels WHERE id = $1", id);
        auto seq = w.exec_params1("INSERT INTO removals (level_id, name, removed) VALUES ($1, $2, $3) RETURNING seq", id,
                                  name, static_cast<std::int64_t>(std::time(nullptr)))[0]
                       .as<std::int64_t>();
        ChangeSet changes;
        changes.removals.push_back({seq, id});
        m.notify(w, changes);
        return true;
    });
}

std::vector<LevelDetails> PostgresStorage::recent(int count) {
    return impl_->read([&](pqxx::nontransaction& n) {
        std::vector<LevelDetails> out;
        auto rows = n.exec_params(
            "SELECT l.id, l.name, l.background, l.plays, l.rating_sum, l.rating_count, l.created, octet_length(t.text) "
            "FROM levels l LEFT JOIN level_texts t ON t.id = l.id ORDER BY l.id DESC LIMIT $1",
            std::max(count, 0));
        for (const auto& row : rows) {
            LevelDetails d;
            d.level = {row[0].as<std::int64_t>(), text_of(row[1]), row[2].as<int>(), row[3].as<std::int64_t>(),
                       row[4].as<std::int64_t>(), row[5].as<std::int64_t>()};
            d.created = row[6].as<std::int64_t>();
            d.text_bytes = row[7].is_null() ? 0 : row[7].as<std::int64_t>();
            out.push_back(std::move(d));
        }
        return out;
    });
}

StoreStats PostgresStorage::stats() {
    return impl_->read([&](pqxx::nontransaction& n) {
        StoreStats st;
        st.backend = "postgresql";
        st.schema_version = n.exec1(std::string("SELECT version FROM ") + schema_table)[0].as<int>();
        auto r = n.exec1(
            "SELECT count(*), coalesce(sum(plays), 0), coalesce(sum(rating_count), 0), coalesce(sum(rating_sum), 0), "
            "coalesce(max(created), 0) FROM levels");
        st.levels = r[0].as<std::int64_t>();
        st.plays = r[1].as<std::int64_t>();
        st.ratings = r[2].as<std::int64_t>();
        st.rating_sum = r[3].as<std::int64_t>();
        st.newest_created = r[4].as<std::int64_t>();
        st.text_bytes = n.exec1("SELECT coalesce(sum(octet_length(text)), 0) FROM level_texts")[0].as<std::int64_t>();
        st.removals = n.exec1("SELECT count(*) FROM removals")[0].as<std::int64_t>();
        st.database_bytes = n.exec1("SELECT pg_database_size(current_database())")[0].as<std::int64_t>();
        auto pw = n.exec1("SELECT count(*), coalesce(min(counted), 0) FROM play_window");
        st.play_window = pw[0].as<std::int64_t>();
        st.play_window_oldest = pw[1].as<double>();
        st.checked = n.exec1("SELECT count(*) FROM level_figures")[0].as<std::int64_t>();
        return st;
    });
}

std::vector<std::int64_t> PostgresStorage::unchecked_levels(std::size_t most) {
    return impl_->read([&](pqxx::nontransaction& n) {
        std::vector<std::int64_t> ids;
        auto rows = n.exec_params(
            "SELECT id FROM levels l WHERE NOT EXISTS (SELECT 1 FROM level_figures f WHERE f.level_id = l.id) "
            "ORDER BY id LIMIT $1",
            static_cast<std::int64_t>(most));
        for (const auto& row : rows) ids.push_back(row[0].as<std::int64_t>());
        return ids;
    });
}

void PostgresStorage::store_figures(const LevelFigures& f) {
    impl_->write([&](pqxx::work& w) {
        w.exec_params(
            "INSERT INTO level_figures (level_id, outcome, bouts, decided, wins_by_spawn, median_frames, early_deaths) "
            "SELECT $1, $2, $3, $4, $5, $6, $7 WHERE EXISTS (SELECT 1 FROM levels WHERE id = $1) "
            "ON CONFLICT (level_id) DO NOTHING",
            f.level_id, f.outcome, f.bouts, f.decided, figures_wins_text(f.wins_by_spawn), f.median_frames, f.early_deaths);
        return true;
    });
}

std::int64_t PostgresStorage::for_each_figures(std::int64_t seq, const std::function<void(const LevelFigures&)>& visit) {
    auto rows = impl_->unbounded([&](pqxx::nontransaction& n) {
        return n.exec_params(
            "SELECT seq, level_id, outcome, bouts, decided, wins_by_spawn, median_frames, early_deaths FROM level_figures "
            "WHERE seq > $1 ORDER BY seq",
            seq);
    });
    for (const auto& row : rows) {
        seq = row[0].as<std::int64_t>();
        LevelFigures f;
        f.level_id = row[1].as<std::int64_t>();
        f.outcome = text_of(row[2]);
        f.bouts = row[3].as<int>();
        f.decided = row[4].as<int>();
        f.wins_by_spawn = figures_wins(text_of(row[5]));
        f.median_frames = row[6].as<double>();
        f.early_deaths = row[7].as<int>();
        visit(f);
    }
    return seq;
}

std::string PostgresStorage::problem() const { return impl_->reach.problem(); }

namespace {

// The LISTEN side: a connection of its own, a thread that waits for notifications, and the catching
// up after the connection was lost.
class PgWatch final : public Watch {
public:
    PgWatch(PostgresStorage::Impl& store, PostgresStorage& storage, ChangeSink& sink)
        : store_(store), storage_(storage), sink_(sink) {
        // Listening starts before the caller reads the levels, so that nothing committed meanwhile is
        // missed; what arrives is held until start(). If the database cannot be reached now, the
        // thread keeps trying, and catches up when it can.
        try {
            listen();
            const auto all = storage_.removals_since(0);
            last_seq_ = all.empty() ? 0 : all.back().seq;
        } catch (const std::exception&) {
            drop();
            missed_ = true;
        }
    }
    ~PgWatch() override {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        drop();
    }
    void start() override {
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }

private:
    class Receiver final : public pqxx::notification_receiver {
    public:
        Receiver(pqxx::connection_base& c, PgWatch& w) : notification_receiver(c, PostgresStorage::channel), w_(w) {}
        void operator()(const std::string& payload, int) override { w_.take(payload); }

    private:
        PgWatch& w_;
    };

    void listen() {
        conn_ = std::make_unique<pqxx::connection>(store_.conninfo);
        receiver_ = std::make_unique<Receiver>(*conn_, *this);
        // The receiver LISTENs once the connection runs a statement.
        pqxx::nontransaction(*conn_).exec("SELECT 1");
    }

    void drop() {
        receiver_.reset();
        conn_.reset();
    }

    void take(const std::string& payload) {
        int bad = 0;
        ChangeSet changes = decode_changes(payload, &bad);
        if (bad) std::fprintf(stderr, "korbo-levels: %d unreadable lines in a change notification\n", bad);
        if (!changes.levels.empty()) sink_.levels_changed(changes.levels);
        if (!changes.removals.empty()) {
            std::vector<std::int64_t> ids;
            for (const Removal& r : changes.removals) {
                ids.push_back(r.level_id);
                last_seq_ = std::max(last_seq_, r.seq);
            }
            sink_.levels_removed(ids);
        }
    }

    // Brings the sink up to date after notifications may have been missed.
    void catch_up() {
        auto found = storage_.removals_since(last_seq_);
        if (!found.empty()) {
            std::vector<std::int64_t> ids;
            for (const Removal& r : found) ids.push_back(r.level_id);
            last_seq_ = found.back().seq;
            sink_.levels_removed(ids);
        }
        sink_.resync();
    }

    void loop() {
        while (!stop_) {
            try {
                if (!conn_) {
                    listen();
                    missed_ = true;
                }
                if (missed_) {
                    catch_up();
                    missed_ = false;
                }
                conn_->await_notification(0, 100000);
            } catch (const std::exception& e) {
                if (conn_ && conn_->is_open() && !missed_) {
                    std::fprintf(stderr, "korbo-levels: a change notification failed: %s\n", first_line(e.what()).c_str());
                    continue;
                }
                // Lost, or could not catch up: listen anew and catch up again once the database answers.
                drop();
                missed_ = true;
                for (int waited = 0; waited < PostgresStorage::retry_ms && !stop_; waited += 50)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

    PostgresStorage::Impl& store_;
    PostgresStorage& storage_;
    ChangeSink& sink_;
    std::unique_ptr<pqxx::connection> conn_;
    std::unique_ptr<Receiver> receiver_;
    std::int64_t last_seq_ = 0;
    bool missed_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<Watch> PostgresStorage::watch(ChangeSink& sink) { return std::make_unique<PgWatch>(*impl_, *this, sink); }

}  // namespace level_server
