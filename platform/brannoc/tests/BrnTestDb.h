// Test databases for the layer's contract tests: the sample database built
// from samples/sample-db.sql in a SQLite file of a private folder, or loaded
// into a private schema of the loopback PostgreSQL server (ZEL_PG_* set by
// scripts/pg-test-server.sh).
#pragma once

#include "BrnSqlServer.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

struct BrnTestDb {
    // "SQLite", "PostgreSQL", "PostgreSQLOdbc" (through psqlODBC),
    // "MariaDbOdbc" (the MariaDB test server through its driver) or
    // "SQLiteOdbc" (the SQLite file through the SQLite ODBC driver: an
    // engine of neither notation).
    std::string engine;
    std::string code;          // "SL", "PG" or "OD"
    std::string connect;       // connection text for AttachDirect
    std::string user, password;
    std::string schema;        // PostgreSQL schema of this test
    std::string database;      // MariaDB database of this test
    std::string folder;        // SQLite folder of this test
    std::string file;          // the SQLite file of this test

    // False with a reason when the engine is not available (PostgreSQL
    // variables missing).
    bool Create(const std::string& engineName, std::string& whyNot);
    void Destroy();
    // Runs statements directly on the engine (setup only).
    bool RunScript(const std::string& sql, std::string& error);

    static bool PgAvailable();
    static bool MariaDbAvailable();
    // The test odbcinst.ini that registers the SQLite ODBC driver is set.
    static bool SqliteOdbcAvailable();
    // PostgreSQL behind either road.
    bool IsPostgres() const { return engine.rfind("PostgreSQL", 0) == 0; }
};

// A connection to the loopback PostgreSQL server as the test role (ZEL_PG_*),
// for setup; null when it does not answer.
PGconn* BrnTestPgAdmin();

// Helpers over a BrnSqlServer.
std::string BrnTestExplain(BrnSqlServer& server);
// Declares, opens (polling) and answers the final status.
int BrnTestOpen(BrnSqlServer& server, BrnRequest& req);
// All rows of an open request, each GetRowSize bytes.
std::vector<std::vector<BYTE>> BrnTestFetchAll(BrnSqlServer& server, BrnRequest& req, int* failure = nullptr);
// One fetched row's values as texts ("NULL" for null, CHAR without its
// padding, reals with ten significant digits).
std::vector<std::string> BrnTestRowTexts(BrnRequest& req, const std::vector<BYTE>& row);
