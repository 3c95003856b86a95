/*
 * Builds a private copy of the sample database on the engine a test names, and drives requests
 * against it through BrnSqlServer. Create fills the connection fields and records what it makes in
 * folder, database or schema; Destroy removes whatever those fields name, so they also serve as
 * the record of what exists. RunScript goes around the layer and picks its road from file and
 * engine. For queries, BrnTestOpen must succeed before BrnTestFetchAll collects the raw rows,
 * which BrnTestRowTexts then turns into texts using the request's column descriptions.
 */
#include "BrnTestDb.h"

#include "BrnRowLayout.h"
#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "BrnTestOdbc.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

// An unset variable and an empty one give the same result, so callers only test for empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The environment variable wins over the folder compiled in. A file that cannot be read gives an
// empty text, which Create reports.
std::string SampleScript() {
    std::string src = Env("ZEL_SOURCE_DIR");
    if (src.empty()) src = ZEL_TEST_SOURCE_DIR;
    std::ifstream in(src + "/samples/sample-db.sql");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id separates test programs running at once, the counter separates calls within one,
// and the random part helps against names left by an earlier run with the same id.
std::string UniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    return std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" + std::to_string(rd() % 100000);
}

// Carries no user or password; Create hands those over in their own fields.
std::string PgAdminConnInfo() {
    return "host=" + Env("ZEL_PG_HOST") + " port=" + Env("ZEL_PG_PORT") + " dbname=" + Env("ZEL_PG_DB");
}

}  // namespace

PGconn* BrnTestPgAdmin() {
    std::string host = Env("ZEL_PG_HOST"), port = Env("ZEL_PG_PORT"), db = Env("ZEL_PG_DB"),
                user = Env("ZEL_PG_USER"), pw = Env("ZEL_PG_PASSWORD");
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* vals[] = {host.c_str(), port.c_str(), db.c_str(), user.c_str(), pw.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keys, vals, 0);
    // libpq returns a connection object even when connecting fails, so it must be finished here
    // too. On success the caller has to call PQfinish.
    if (PQstatus(c) != CONNECTION_OK) {
        PQfinish(c);
        return nullptr;
    }
    return c;
}

namespace {

// PQexec accepts several statements in one string, stops at the first that fails and returns only
// the last result, so one status check covers a whole script.
bool PgExec(PGconn* c, const std::string& sql, std::string& error) {
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) error = PQerrorMessage(c);
    PQclear(r);
    return ok;
}

}  // namespace

namespace {

// The session mode the layer reads MariaDB statements in, for the setup
// scripts too.
const char* const kMariaDbMode =
    "SET SESSION sql_mode = 'ANSI_QUOTES,PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES';\n";

}  // namespace

bool BrnTestDb::MariaDbAvailable() { return !Env("ZEL_MY_HOST").empty() && !Env("ZEL_MY_PORT").empty(); }

bool BrnTestDb::SqliteOdbcAvailable() { return !Env("ODBCSYSINI").empty(); }

bool BrnTestDb::PgAvailable() {
    return !Env("ZEL_PG_HOST").empty() && !Env("ZEL_PG_PORT").empty() && !Env("ZEL_PG_DB").empty() &&
           !Env("ZEL_PG_USER").empty();
}

bool BrnTestDb::Create(const std::string& engineName, std::string& whyNot) {
    engine = engineName;
    std::string script = SampleScript();
    if (script.empty()) { whyNot = "samples/sample-db.sql not found"; return false; }
    if (engine == "SQLite" || engine == "SQLiteOdbc") {
        // Both SQLite engines use the same file, built directly through SQLite; they differ only
        // in code and connect.
        const bool odbc = engine == "SQLiteOdbc";
        if (odbc && !SqliteOdbcAvailable()) { whyNot = "ODBCSYSINI not set (run scripts/mariadb-test-server.sh start)"; return false; }
        code = odbc ? "OD" : "SL";
        folder = (std::filesystem::temp_directory_path() / ("brn-test-" + UniqueSuffix())).string();
        std::filesystem::create_directories(folder);
        file = folder + "/sample.db";
        connect = odbc ? BrnTestSqliteOdbcConnect(file) : file;
        if (!BrnCreateSqliteDatabase(file, script, whyNot)) return false;
        return true;
    }
    if (engine == "MariaDbOdbc") {
        code = "OD";
        if (!MariaDbAvailable()) { whyNot = "ZEL_MY_* not set (run scripts/mariadb-test-server.sh start)"; return false; }
        user = Env("ZEL_MY_USER");
        password = Env("ZEL_MY_PASSWORD");
        database = "zt_" + UniqueSuffix();
        // The new database does not exist yet, so this statement runs over a connection to the one
        // named by ZEL_MY_DB.
        if (!BrnTestOdbcRun(BrnTestMariaDbConnect(Env("ZEL_MY_DB")), user, password,
                            "CREATE DATABASE " + database + " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\n", whyNot)) {
            // Nothing was created, so the name is cleared and Destroy has nothing to drop. If
            // loading the script fails below, the name stays and the half-filled database is still
            // dropped.
            database.clear();
            return false;
        }
        connect = BrnTestMariaDbConnect(database);
        // The mode holds for one session and BrnTestOdbcRun opens a new one on each call, so it
        // has to lead the script itself.
        return BrnTestOdbcRun(connect, user, password, kMariaDbMode + BrnSampleForMariaDb(script), whyNot);
    }
    // PostgreSQL, straight through libpq or through psqlODBC: the same
    // private schema either way.
    const bool odbc = engine == "PostgreSQLOdbc";
    code = odbc ? "OD" : "PG";
    if (!PgAvailable()) { whyNot = "ZEL_PG_* not set (run scripts/pg-test-server.sh start)"; return false; }
    user = Env("ZEL_PG_USER");
    password = Env("ZEL_PG_PASSWORD");
    schema = "brn_" + UniqueSuffix();
    // Sets the search path as the connection opens, so unqualified table names are found in this
    // test's schema.
    connect = PgAdminConnInfo() + " options='-c search_path=" + schema + "'";
    if (odbc) {
        // The driver gets the same search path as a statement to run on connecting. An empty
        // result here can only mean ODBCSYSINI, as PgAvailable has already checked the host and
        // port.
        connect = BrnTestPgOdbcConnect("ConnSettings={SET search_path TO " + schema + "};");
        if (connect.empty()) { whyNot = "ODBCSYSINI not set (run scripts/mariadb-test-server.sh start)"; return false; }
    }
    script = BrnSampleForPostgres(script);
    PGconn* c = BrnTestPgAdmin();
    if (!c) { whyNot = "the PostgreSQL test server does not answer"; return false; }
    std::string error;
    // The schema and the script share one connection because the search path lasts only for its
    // session. If the first step fails the script does not run, so its tables cannot land in
    // another schema.
    bool ok = PgExec(c, "CREATE SCHEMA " + schema + "; SET search_path = " + schema, error) &&
              PgExec(c, script, error);
    PQfinish(c);
    if (!ok) whyNot = error;
    return ok;
}

bool BrnTestDb::RunScript(const std::string& sql, std::string& error) {
    // file is set for both SQLite engines, so setup skips the ODBC driver there.
    if (!file.empty()) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // The message is allocated by SQLite and must be released with sqlite3_free.
        if (err) { error = err; sqlite3_free(err); }
        sqlite3_close(db);
        return rc == SQLITE_OK;
    }
    if (engine == "MariaDbOdbc") return BrnTestOdbcRun(connect, user, password, kMariaDbMode + sql + ";\n", error);
    PGconn* c = BrnTestPgAdmin();
    if (!c) return false;
    // This is a new session, so the search path is set again ahead of the statements.
    bool ok = PgExec(c, "SET search_path = " + schema + "; " + sql, error);
    PQfinish(c);
    return ok;
}

// Works after a Create that stopped halfway as well: an empty name is skipped and IF EXISTS covers
// a schema or database that was never made. Errors are dropped, so cleaning up does not fail a
// test.
void BrnTestDb::Destroy() {
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    if (!database.empty()) {
        std::string ignored;
        BrnTestOdbcRun(BrnTestMariaDbConnect(Env("ZEL_MY_DB")), user, password, "DROP DATABASE IF EXISTS " + database + ";\n",
                       ignored);
    }
    if (!schema.empty()) {
        if (PGconn* c = BrnTestPgAdmin()) {
            std::string error;
            PgExec(c, "DROP SCHEMA IF EXISTS " + schema + " CASCADE", error);
            PQfinish(c);
        }
    }
}

std::string BrnTestExplain(BrnSqlServer& server) {
    std::string all;
    char line[2048];
    while (server.Explain(line, sizeof line) > 0) all += std::string(line) + "\n";
    return all;
}

int BrnTestOpen(BrnSqlServer& server, BrnRequest& req) {
    req.Initialize(1);
    if (server.DeclareCursor(req, 0, 0, 0) != 0) return server.GetLastStatus();
    // A nonzero answer means there is nothing to poll for, and the result is taken at once.
    // Otherwise OpenResult is asked every two milliseconds for as long as it answers BRN_RUNNING.
    if (server.OpenAsyncCursor(req, FALSE) != 0) return server.OpenResult(req);
    int rc;
    while ((rc = server.OpenResult(req)) == BRN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return rc;
}

std::vector<std::vector<BYTE>> BrnTestFetchAll(BrnSqlServer& server, BrnRequest& req, int* failure) {
    std::vector<std::vector<BYTE>> rows;
    const size_t size = static_cast<size_t>(req.GetRowSize());
    // Room for seven rows a batch; the extra byte keeps the buffer from being empty when the row
    // size is zero.
    std::vector<BYTE> buffer(size * 7 + 1);
    if (failure) *failure = 0;
    for (;;) {
        server.PrepareSqlBuffer(7, buffer.data(), buffer.size());
        unsigned long got = 0;
        int error = 0;
        int more = server.BulkFetch(req, &got, &error);
        // Rows are copied before error and more are looked at, so a last batch, or rows delivered
        // along with an error, are kept. Row k starts at k * size: with 9-byte rows, row 2 is
        // bytes 18 to 26.
        for (unsigned long k = 0; k < got; ++k)
            rows.emplace_back(buffer.begin() + static_cast<long>(k * size), buffer.begin() + static_cast<long>((k + 1) * size));
        if (error) {
            if (failure) *failure = server.GetLastStatus();
            break;
        }
        if (!more) break;
    }
    return rows;
}

std::vector<std::string> BrnTestRowTexts(BrnRequest& req, const std::vector<BYTE>& row) {
    std::vector<std::string> cells;
    for (int c = 0; c < req.GetVarCount(); ++c) {
        BrnVarInfo vi;
        req.GetVarInfo(c, &vi);
        // indicatorOffset counts from the start of the cell, not of the row, and zero means the
        // column has no null byte. A cell at offset 10 with indicator offset 8 is checked at byte
        // 18.
        if (vi.indicatorOffset && row[vi.offset + vi.indicatorOffset] != 0) {
            cells.push_back("NULL");
            continue;
        }
        // The members are set by position, scale before precision; swapped, they would still
        // compile.
        BrnTypeShape s{vi.sqlType, vi.length, vi.scale, vi.precision};
        BrnValue v = BrnDecodeValue(s, row.data() + vi.offset);
        char buf[64];
        switch (v.kind) {
        case BrnValue::Int: cells.push_back(std::to_string(v.i)); break;
        case BrnValue::Real:
            std::snprintf(buf, sizeof buf, "%.10g", v.d);
            cells.emplace_back(buf);
            break;
        case BrnValue::Null: cells.push_back("NULL"); break;
        default: {
            std::string t = v.s;
            // Only CHAR loses its trailing blanks, as they are padding there: "E" stored in four
            // bytes reads back as "E". In other texts they belong to the value.
            if (vi.sqlType == BRN_TYPE_CHAR)
                while (!t.empty() && t.back() == ' ') t.pop_back();
            cells.push_back(t);
        }
        }
    }
    return cells;
}
