// The backend chosen by the form of the database address.
#include "storage_open.h"

#include "storage_postgres.h"
#include "storage_sqlite.h"

namespace level_server {

std::unique_ptr<Storage> open_storage(const std::string& db, int readers, StoreUser user, double statement_seconds) {
    if (is_postgresql_uri(db))
        return std::make_unique<PostgresStorage>(
            db, readers, user == StoreUser::server ? PostgresStorage::Access::server : PostgresStorage::Access::tool,
            statement_seconds);
    return std::make_unique<SqliteStorage>(
        db, readers, user == StoreUser::server ? SqliteStorage::Access::server : SqliteStorage::Access::tool,
        user == StoreUser::server ? statement_seconds : 10);
}

}  // namespace level_server
