// The sample business database: the fixed script (samples/sample-db.sql)
// plus, for larger runs, a deterministic number of further orders with their
// lines, so every build of one size gives the same rows.
#pragma once

#include <string>

// INSERT statements for `orders` further orders (ids from 1001) with one to
// four lines each, over the customers, staff and products of the script.
std::string BrnSampleGrowthSql(long orders);

// The script rewritten for PostgreSQL: BLOB columns become BYTEA and the
// hex literals X'..' become bytea literals.
std::string BrnSampleForPostgres(const std::string& sqliteScript);
// The SQLite sample script for MariaDB (a session with ANSI quotes): large
// values in LONGBLOB, timestamps as DATETIME (MariaDB's TIMESTAMP follows
// the session's time zone and updates itself), and intervals, which MariaDB
// does not store, as their text.
std::string BrnSampleForMariaDb(const std::string& sqliteScript);
