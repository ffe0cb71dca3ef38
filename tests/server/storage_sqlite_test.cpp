// The SQLite store: its file, its schema marks, and the files it refuses to start on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "server_fixtures.h"
#include "storage_sqlite.h"

using namespace level_server;
using server_test::TempDir;

namespace {

WriteOp upload(const std::string& name, int background, const std::string& text) {
    return WriteOp{WriteOp::Kind::upload, 0, 0, name, background, text};
}
WriteOp rating_by(std::int64_t id, int stars, const std::string& client) {
    WriteOp op{WriteOp::Kind::rating, id, stars, {}, 1, {}};
    op.client = client;
    return op;
}

std::vector<LevelSummary> summaries(Storage& s) {
    std::vector<LevelSummary> out;
    s.for_each_summary([&](const LevelSummary& l) { out.push_back(l); });
    return out;
}

// Runs SQL on a file with a connection of its own, as another program would.
void run_sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::string refusal(const std::string& path) {
    try {
        SqliteStorage s(path);
    } catch (const StorageError& e) {
        return e.what();
    }
    return "";
}

// The batches, reopening and parallel reads of every backend are in store_test.cpp.

TEST(SqliteStorage, CreatesTheCurrentSchemaAndMarksTheFile) {
    TempDir dir;
    const std::string path = dir.file("levels.db");
    { SqliteStorage s(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_step(st);
        std::string v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(pragma("PRAGMA user_version"), std::to_string(SqliteStorage::schema_version));
    EXPECT_EQ(pragma("PRAGMA application_id"), std::to_string(SqliteStorage::application_id));
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
}

TEST(SqliteStorage, RefusesFilesItCannotTrust) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* message;  // a part of the refusal
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) { std::ofstream(p) << std::string(8192, 'x'); },
         "not a readable SQLite database"},
        {"another program's database",
         [](const std::string& p) { run_sql(p, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('hi');"); },
         "belongs to another program"},
        {"a newer schema",
         [](const std::string& p) {
             { SqliteStorage s(p); }
             run_sql(p, "PRAGMA user_version = 99");
         },
         "schema version 99"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".db");
        c.make(path);
        EXPECT_NE(refusal(path).find(c.message), std::string::npos) << c.name << ": got '" << refusal(path) << "'";
    }
}

// Overwrites the root b-tree page of the level texts in a real database: the header stays valid and
// the level summaries still read, so only the integrity check can tell.
TEST(SqliteStorage, RefusesADatabaseThatFailsItsIntegrityCheck) {
    TempDir dir;
    const std::string path = dir.file("levels.db");
    {
        SqliteStorage s(path);
        std::vector<WriteOp> batch;
        for (int i = 0; i < 400; ++i) batch.push_back(upload("Level" + std::to_string(i), 1, server_test::level_text(40)));
        s.commit(batch);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'level_texts'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(root - 1) * 4096);
        std::string junk(4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    std::string why = refusal(path);
    EXPECT_TRUE(why.find("integrity check") != std::string::npos || why.find("not a readable") != std::string::npos) << why;
    EXPECT_NE(why.find(path), std::string::npos) << "the message must name the file: " << why;
}

TEST(SqliteStorage, RefusesAFileAlreadyInUse) {
    TempDir dir;
    const std::string path = dir.file("levels.db");
    SqliteStorage first(path);
    EXPECT_NE(refusal(path).find("in use"), std::string::npos);
}

TEST(SqliteStorage, TakesAnEmptyFileAsANewDatabase) {
    TempDir dir;
    const std::string path = dir.file("levels.db");
    std::ofstream(path).close();
    SqliteStorage s(path);
    EXPECT_TRUE(summaries(s).empty());
}

// A client's ratings replacing each other is in store_test.cpp, for every backend.

// A file of the first schema: migrated, its texts stored in their one form, the ones that fail the
// checks of an upload left alone.
TEST(SqliteStorage, MigratesTheFirstSchemaAndItsTexts) {
    TempDir dir;
    const std::string path = dir.file("old.db");
    run_sql(path, "PRAGMA application_id = " + std::to_string(SqliteStorage::application_id) + ";"
                  "CREATE TABLE levels (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                  " background INTEGER NOT NULL CHECK (background BETWEEN 1 AND 5), plays INTEGER NOT NULL CHECK (plays >= 0),"
                  " rating_sum INTEGER NOT NULL DEFAULT 0, rating_count INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL);"
                  "CREATE TABLE level_texts (id INTEGER PRIMARY KEY REFERENCES levels (id), text TEXT NOT NULL);"
                  "INSERT INTO levels (name, background, plays, rating_sum, rating_count, created) VALUES"
                  " ('Odd', 1, 3, 9, 2, 0), ('Junk', 2, 1, 0, 0, 0), ('Fine', 3, 1, 0, 0, 0);"
                  "INSERT INTO level_texts (id, text) VALUES (1, '[0,1e2,-0,48,648.000,96]' || char(10)),"
                  " (2, 'junk'), (3, '[0,48,96]');"
                  "PRAGMA user_version = 1;");
    SqliteStorage s(path);
    EXPECT_EQ(s.level_text(1), "[0,100,0,48,648,96]");
    EXPECT_EQ(s.level_text(2), "junk");
    EXPECT_EQ(s.level_text(3), "[0,48,96]");
    EXPECT_EQ(summaries(s).front(), (LevelSummary{1, "Odd", 1, 3, 9, 2}));
    auto r = s.commit(std::vector<WriteOp>{rating_by(1, 1, "10.0.0.1"), rating_by(1, 2, "10.0.0.1")});
    EXPECT_EQ(r[1].replaced, 1);
}

}  // namespace
