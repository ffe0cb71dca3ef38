// Picks the backend for a --db value: a PostgreSQL URI, or the path of a SQLite file.
#pragma once

#include <memory>
#include <string>

#include "storage.h"

namespace level_server {

/// Who opens the store: a server, or the operator's tools beside running servers.
enum class StoreUser { server, tool };

/// `db` is "postgresql://…" (or "postgres://…"), a libpq URI, or else a SQLite file path.
/// `readers` bounds the connections that serve level texts. Throws StorageError.
/// `statement_seconds` is the deadline of a request's call on the database (PostgreSQL); a SQLite
/// file, local and read through a mapping, has none but its lock waits.
std::unique_ptr<Storage> open_storage(const std::string& db, int readers, StoreUser user = StoreUser::server,
                                      double statement_seconds = 3);

}  // namespace level_server
