// Command-line parsing and the help text.
#include "options.h"

#include <charconv>

#include "storage_postgres.h"

namespace level_server {

// Turns the command-line arguments into an Options, or into one message about the first thing
// wrong with them, and holds the help text. parse_options starts from the defaults in Options and
// walks the arguments as pairs of option and value. Helpers here check integers and HOST:PORT,
// while CIDR blocks, rate limits and PostgreSQL addresses go to parsers of their own. The text
// repeats defaults by hand, so a default changed in Options has to be changed here too.
const char* const usage_text = R"(korbo-levels: the level server of Korbo

usage: korbo-levels --db DATABASE [options]
       korbo-levels admin remove ID | list-recent N | stats --db DATABASE

  --listen HOST:PORT   where to serve (default 127.0.0.1:8088); port 0 picks a free one.
                       Use [::1]:PORT for an IPv6 address. Once listening, one line
                       "korbo-levels: listening on HOST:PORT" goes to standard output.
  --db DATABASE        the store, required: a SQLite file path (created when missing),
                       or postgresql://USER@HOST:PORT/DBNAME?... (a libpq URI; the schema
                       is created when missing). Several servers may share one
                       PostgreSQL database; a SQLite file takes one server.
  --db-connections N   PostgreSQL: pooled connections for reads, besides the writer's
                       and the one that listens for other servers' changes (default 8).
  --trusted-proxy CIDR a proxy in front of the server (repeatable), e.g. 127.0.0.1/32:
                       for its connections the limits and the log take the client from
                       X-Forwarded-For; from anyone else the header is ignored.
  --threads N          worker threads for uploads, plays and ratings, each of which
                       waits for its write to commit (default 128); N bounds the writes
                       in flight. Connections never hold a worker while they wait.
  --io-threads N       event loops that read requests and answer lists, searches and
                       cached downloads (default: one per processor, at most 8); no
                       loop waits for the database.
  --max-connections N  open connections at most (default 10000). Past it the oldest
                       idle connection is closed for a newcomer; with none idle the
                       newcomer gets 503 at once. Lowered to fit the file limit.
  --upload-limit R[:B] uploads per client address: R a minute, bursts of B (default 6:10).
  --rating-limit R[:B] ratings per client address: R a minute, bursts of B (default 60:30).
  --play-limit R[:B]   plays per client address, repeats included: R a minute, bursts
                       of B (default 30:60).
                       R = 0 turns a limit off. IPv6 clients are counted per /64.
                       Over the limit the reply is 429. A limit is charged only by a
                       request that is otherwise good.
  --play-window S      a client's plays of one level count once in S seconds (default
                       3600; 0 counts every play); a counted play is answered "ok", a
                       repeat "not counted: ...". The window is kept in the database, so
                       a restart forgets nothing, and on PostgreSQL every server shares it.
                       A client's rating of a level replaces its earlier one.
  --play-window-clients N
                       (client, level) pairs the play window remembers at most (default
                       1000000, about 85 bytes each in memory). When it is full the
                       oldest are forgotten: a new play is always counted.
  --limit-clients N    client addresses each limit tracks at most (default 100000).
                       When the table is full, a newcomer takes the place of the client
                       with the most tokens left; only when every tracked client is out
                       of tokens is the newcomer refused (429) until one refills.
  --connections-per-client N
                       open connections from one client address at most (default 64,
                       for a household behind one router); past it a new one gets 503
                       at once. A trusted proxy's connections are not counted.
  --db-timeout S       the longest a database statement may take (default 3): past it
                       the statement is abandoned and the request refused (503), so a
                       database that stops answering holds up nothing else.
  --header-timeout S   a request's line and header fields must arrive within S seconds
                       of its first byte (default 5); else 408 and the connection closes.
  --timeout S          a request's body must arrive within S seconds of its head, and a
                       reply must be taken within S seconds (default 5).
  --keep-alive S       how long a connection may wait for its next request (default 5).
  --text-cache MB      memory for the texts of recently downloaded levels (default 64; 0 = none).
  --draw-threads N     workers that draw the levels' pictures for the web pages (default 2).
  --picture-cache MB   memory for the pictures drawn so far (default 64; 0 = none).
  --check-threads N    workers that play each new level's check (40 computer bouts) and
                       store what the bots found (default 1; 0 = no checks).
  --log PATH|-|off     the request log: one line per request (UTC time, method, path,
                       status, milliseconds, the client's address and a stored upload's
                       level id), never a body. Default "-", standard error.
  --help               this text.

At start the database is checked (SQLite integrity check) and its schema created or
migrated; a file that fails the check, is not a level database or has a newer schema is
refused with a message on standard error and exit status 1. Bad options exit with 2.

SIGTERM or SIGINT stop the server cleanly: no new connections, requests under way are
answered, every queued write commits, the database is closed. Writes are acknowledged
only once committed and synced, so even a kill -9 loses no acknowledged write.

GET /health answers 200 "ok N levels" while writes commit, 503 once one failed or while
the database is out of reach. See korbo-levels admin --help for the operator's tools.
Request bodies are capped at 256 KiB (413), the request line at 8 KiB (414), a header
field at 8 KiB, the head at 16 KiB and 64 fields (431). Ambiguous framing (two lengths,
a length beside chunked coding, a length that is no number) is 400. Every refusal of a
request's framing closes the connection.
)";

namespace {

// Accepts `s` only when all of it is a decimal integer in [low, high], both ends included. `out`
// is written on success alone, so a refused value leaves the field as it was.
bool parse_int(const std::string& s, int low, int high, int& out) {
    int v = 0;
    // from_chars skips no spaces and takes no plus sign, so " 8" and "+8" both fail.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // An empty string, a non-number or a number too big for int sets ec. Trailing characters leave
    // ptr short of the end: "80x" stops after 80. The range check then refuses values such as -1
    // where low is 0.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

bool parse_listen(const std::string& s, Options& o) {
    // The last colon is the separator, since an IPv6 host has colons of its own: "[::1]:8088"
    // splits into "[::1]" and "8088".
    size_t colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = s.substr(0, colon);
    // The brackets only set the address apart from the port, so they are dropped: "[::1]" is
    // stored as "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // Catches "[]:8088", whose host turns out empty only once the brackets are off.
    if (host.empty()) return false;
    // An empty port, as in "localhost:", fails here too. The host is stored only after the port
    // has passed, so a refused value changes neither field.
    if (!parse_int(s.substr(colon + 1), 0, 65535, o.port)) return false;
    o.host = host;
    return true;
}

}  // namespace

std::variant<Options, std::string> parse_options(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return o;
        }
        if (a.rfind("--", 0) != 0) return "unexpected argument '" + a + "'";
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        if (a == "--listen") {
            if (!parse_listen(v, o)) return "--listen wants HOST:PORT, got '" + v + "'";
        } else if (a == "--db") {
            if (v.empty()) return "--db wants a file path or a postgresql:// address";
            if (is_postgresql_uri(v)) {
                try {
                    postgresql_conninfo(v);
                } catch (const StorageError& e) {
                    return std::string("--db: ") + e.what();
                }
            }
            o.db = v;
        } else if (a == "--db-connections") {
            if (!parse_int(v, 1, 1000, o.db_connections)) return "--db-connections wants 1 to 1000, got '" + v + "'";
        } else if (a == "--trusted-proxy") {
            auto block = parse_cidr(v);
            if (!block) return "--trusted-proxy wants an address or ADDRESS/BITS, got '" + v + "'";
            o.trusted_proxies.push_back(*block);
        } else if (a == "--threads") {
            if (!parse_int(v, 1, 4096, o.threads)) return "--threads wants 1 to 4096, got '" + v + "'";
        } else if (a == "--upload-limit" || a == "--rating-limit" || a == "--play-limit") {
            auto limit = parse_rate_limit(v);
            if (!limit) return a + " wants RATE[:BURST] per minute, got '" + v + "'";
            (a == "--upload-limit" ? o.upload_limit : a == "--rating-limit" ? o.rating_limit : o.play_limit) = *limit;
        } else if (a == "--limit-clients") {
            if (!parse_int(v, 1, 10000000, o.limit_clients)) return "--limit-clients wants 1 to 10000000, got '" + v + "'";
        } else if (a == "--play-window-clients") {
            if (!parse_int(v, 1, 100000000, o.play_window_clients))
                return "--play-window-clients wants 1 to 100000000, got '" + v + "'";
        } else if (a == "--connections-per-client") {
            if (!parse_int(v, 1, 1000000, o.connections_per_client))
                return "--connections-per-client wants 1 to 1000000, got '" + v + "'";
        } else if (a == "--db-timeout") {
            if (!parse_int(v, 1, 600, o.db_timeout_seconds)) return "--db-timeout wants 1 to 600 seconds, got '" + v + "'";
        } else if (a == "--play-window") {
            if (!parse_int(v, 0, 30 * 24 * 3600, o.play_window_seconds))
                return "--play-window wants 0 to 2592000 seconds, got '" + v + "'";
        } else if (a == "--timeout") {
            if (!parse_int(v, 1, 3600, o.timeout_seconds)) return "--timeout wants 1 to 3600 seconds, got '" + v + "'";
        } else if (a == "--keep-alive") {
            if (!parse_int(v, 1, 3600, o.keep_alive_seconds))
                return "--keep-alive wants 1 to 3600 seconds, got '" + v + "'";
        } else if (a == "--header-timeout") {
            if (!parse_int(v, 1, 3600, o.header_timeout_seconds))
                return "--header-timeout wants 1 to 3600 seconds, got '" + v + "'";
        } else if (a == "--io-threads") {
            if (!parse_int(v, 1, 256, o.io_threads)) return "--io-threads wants 1 to 256, got '" + v + "'";
        } else if (a == "--max-connections") {
            if (!parse_int(v, 1, 1000000, o.max_connections))
                return "--max-connections wants 1 to 1000000, got '" + v + "'";
        } else if (a == "--text-cache") {
            if (!parse_int(v, 0, 65536, o.text_cache_mb)) return "--text-cache wants 0 to 65536 MB, got '" + v + "'";
        } else if (a == "--draw-threads") {
            if (!parse_int(v, 1, 256, o.draw_threads)) return "--draw-threads wants 1 to 256, got '" + v + "'";
        } else if (a == "--check-threads") {
            if (!parse_int(v, 0, 256, o.check_threads)) return "--check-threads wants 0 to 256, got '" + v + "'";
        } else if (a == "--picture-cache") {
            if (!parse_int(v, 0, 65536, o.picture_cache_mb))
                return "--picture-cache wants 0 to 65536 MB, got '" + v + "'";
        } else if (a == "--log") {
            if (v.empty()) return "--log wants a file path, - or off";
            o.log = v;
        } else {
            return "unknown option " + a;
        }
    }
    if (o.db.empty()) return "--db DATABASE is required";
    return o;
}

}  // namespace level_server
