// The operator's tools. They open the store as a tool (beside any running servers, without taking a
// server's lock) and never go through the network.
#include "admin.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>

#include "protocol.h"
#include "storage_open.h"

namespace level_server {

// Runs the operator's commands against the level store and prints the results as plain text.
// run_admin() splits the arguments into the --db value and command words, checks the command and
// its number, and only then opens the store, so a bad command line returns 2 without touching the
// database. The checked number then goes into the matching store call, with utc() turning stored
// seconds into text. A std::exception from the store ends in one message and status 1.
const char* const admin_usage_text = R"(korbo-levels admin: the operator's tools

usage: korbo-levels admin COMMAND --db DATABASE

  remove ID        takes level ID and its text out of the store; every running server
                   drops it from its lists within a second. The removal is recorded
                   (id, name, time) and counted in stats.
  list-recent N    the N newest levels: id, upload time, name, background, plays,
                   score, ratings and size of the level text.
  stats            levels, plays, ratings, text bytes, removals, the levels the bots have
                   checked and not yet, the plays the play window remembers (the database
                   keeps the servers' window), the newest upload and the size of the database.

  --db DATABASE    a SQLite file path, or postgresql://... for a PostgreSQL database,
                   as given to the server. The tools work while servers run.

To find who uploaded a level, look for "id=ID" in the servers' request logs: the line
of the upload holds the time and the client's address.
Exit status: 0 done, 1 no such level or the database failed, 2 a bad command line.
)";

namespace {

// Zero and negative times give "-" instead of a date in 1970 or before. 86400 gives
// "1970-01-02T00:00:00Z", 20 characters, which is the width of the upload column in list-recent.
std::string utc(std::int64_t seconds) {
    if (seconds <= 0) return "-";
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Accepts s only when from_chars uses it up to the end and the value lies in low..high, both
// included. An empty string, "12x", "+5" and a number too large for 64 bits return false, and out
// then keeps its old value.
bool parse_count(const std::string& s, std::int64_t low, std::int64_t high, std::int64_t& out) {
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

int run_admin(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::vector<std::string> words;
    std::string db;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(admin_usage_text, out);
            return 0;
        }
        if (args[i] == "--db") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                std::fprintf(err, "korbo-levels admin: --db needs a value\n");
                return 2;
            }
            db = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            std::fprintf(err, "korbo-levels admin: unknown option %s\n", args[i].c_str());
            return 2;
        } else {
            words.push_back(args[i]);
        }
    }
    auto usage = [&](const std::string& why) {
        std::fprintf(err, "korbo-levels admin: %s\ntry korbo-levels admin --help\n", why.c_str());
        return 2;
    };
    if (words.empty()) return usage("a command is needed: remove ID, list-recent N or stats");
    const std::string& command = words[0];
    std::int64_t number = 0;
    if (command == "remove") {
        if (words.size() != 2 || !parse_count(words[1], 1, INT64_MAX, number)) return usage("remove wants one level id");
    } else if (command == "list-recent") {
        if (words.size() != 2 || !parse_count(words[1], 1, 100000, number)) return usage("list-recent wants a count from 1 to 100000");
    } else if (command == "stats") {
        if (words.size() != 1) return usage("stats takes no argument");
    } else {
        return usage("unknown command '" + command + "'");
    }
    if (db.empty()) return usage("--db DATABASE is required");

    try {
        auto store = open_storage(db, 1, StoreUser::tool);
        if (command == "remove") {
            if (!store->remove(number)) {
                std::fprintf(err, "korbo-levels admin: there is no level %lld\n", static_cast<long long>(number));
                return 1;
            }
            std::fprintf(out, "removed level %lld\n", static_cast<long long>(number));
        } else if (command == "list-recent") {
            std::fprintf(out, "%10s  %-20s  %-15s  %2s  %8s  %5s  %7s  %7s\n", "id", "uploaded (UTC)", "name", "bg", "plays",
                         "score", "ratings", "bytes");
            for (const LevelDetails& d : store->recent(static_cast<int>(number)))
                std::fprintf(out, "%10lld  %-20s  %-15s  %2d  %8lld  %5s  %7lld  %7lld\n", static_cast<long long>(d.level.id),
                             utc(d.created).c_str(), d.level.name.c_str(), d.level.background,
                             static_cast<long long>(d.level.plays),
                             format_score(d.level.rating_sum, d.level.rating_count).c_str(),
                             static_cast<long long>(d.level.rating_count), static_cast<long long>(d.text_bytes));
        } else {
            StoreStats st = store->stats();
            std::fprintf(out, "backend        %s, schema version %d\n", st.backend.c_str(), st.schema_version);
            std::fprintf(out, "levels         %lld\n", static_cast<long long>(st.levels));
            std::fprintf(out, "plays          %lld\n", static_cast<long long>(st.plays));
            std::fprintf(out, "ratings        %lld, mean score %s\n", static_cast<long long>(st.ratings),
                         format_score(st.rating_sum, st.ratings).c_str());
            std::fprintf(out, "text bytes     %lld\n", static_cast<long long>(st.text_bytes));
            std::fprintf(out, "removed        %lld\n", static_cast<long long>(st.removals));
            std::fprintf(out, "bots' figures  %lld levels checked, %lld not yet\n", static_cast<long long>(st.checked),
                         static_cast<long long>(std::max<std::int64_t>(0, st.levels - st.checked)));
            std::fprintf(out, "play window    %lld plays remembered", static_cast<long long>(st.play_window));
            if (st.play_window > 0)
                std::fprintf(out, ", the oldest from %s", utc(static_cast<std::int64_t>(st.play_window_oldest)).c_str());
            std::fputc('\n', out);
            std::fprintf(out, "newest upload  %s\n", utc(st.newest_created).c_str());
            std::fprintf(out, "database bytes %lld\n", static_cast<long long>(st.database_bytes));
        }
    } catch (const std::exception& e) {
        std::fprintf(err, "korbo-levels admin: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace level_server
