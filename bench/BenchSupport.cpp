/*
 * Fills a bench_rows table on SQLite or PostgreSQL, then reads it back by two roads that must
 * produce the same 55-byte rows. Create loads the table and sets the connection data that both
 * roads use. PlainLoop decodes each row by hand through the engine's C calls and leaves the last
 * one in lastPlainRow. BenchLayer attaches to the same database, stores the rows in a table buffer
 * and compares its last row with that copy. The comparison happens only if PlainLoop ran before
 * the layer's fetch.
 */
#include "BenchSupport.h"
#include "ProcessMemory.h"

#include "catalog/metareader/ConnectInfo.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr char kSelect[] = "SELECT i, b, d, t, ts FROM bench_rows";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Copies bytewise because fields follow each other without padding: the BIGINT starts at offset 5,
// where a direct 8-byte store would be misaligned.
template <typename T> void Put(BYTE* at, T v) { std::memcpy(at, &v, sizeof v); }

// The plain loops' own reading of "YYYY-MM-DD HH:MM:SS" into the layout's
// date and time words.
bool PlainStamp(const char* s, size_t n, BYTE* at) {
    // Digits are read at fixed positions, so a shorter text is refused before anything is written.
    if (n < 19) return false;
    auto d = [&](int i, int len) {
        int v = 0;
        for (int k = 0; k < len; ++k) v = v * 10 + (s[i + k] - '0');
        return v;
    };
    // "2020-09-13 12:26:41" gives date 20200913 and time 122641000. The last three digits are
    // milliseconds, left at zero since a fraction after the seconds is not read. The largest time,
    // 235959000, still fits 32 bits.
    const std::int32_t date = d(0, 4) * 10000 + d(5, 2) * 100 + d(8, 2);
    const std::int32_t time = d(11, 2) * 10000000 + d(14, 2) * 100000 + d(17, 2) * 1000;
    Put(at, date);
    Put(at + 4, time);
    return true;
}

// Writes a length word, then 20 bytes of text. The unused tail is zeroed because the row buffer is
// reused and later compared bytewise: "abc" after a longer value would otherwise keep old letters
// behind it.
void PlainText(const char* s, size_t n, BYTE* at) {
    if (n > 20) n = 20;
    Put<WORD>(at, static_cast<WORD>(n));
    std::memcpy(at + 2, s, n);
    std::memset(at + 2 + n, 0, 20 - n);
}

// Several statements in one PQexec call run as one transaction unless the text says otherwise, and
// the first failure ends them. The message is copied into why only on failure.
bool PgRun(PGconn* c, const std::string& sql, std::string& why) {
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) why = PQerrorMessage(c);
    PQclear(r);
    return ok;
}

}  // namespace

// Removes only what Create got as far as naming. The schema goes over a fresh admin connection,
// after the plain loop's own has closed; an error from the drop is discarded.
BenchDatabase::~BenchDatabase() {
    if (m_plain != nullptr) PQfinish(m_plain);
    if (!m_path.empty()) std::filesystem::remove(m_path);
    if (!m_schema.empty()) {
        if (PGconn* c = BrnTestPgAdmin()) {
            std::string ignored;
            PgRun(c, "DROP SCHEMA IF EXISTS " + m_schema + " CASCADE", ignored);
            PQfinish(c);
        }
    }
}

bool BenchDatabase::Create(BenchEngine e, long rows, std::string& why) {
    engine = e;
    query = kSelect;
    const std::string n = std::to_string(rows);
    if (engine == BenchEngine::Sqlite) {
        code = "SL";
        // Process id and row count in the name keep parallel runs and tables of different sizes
        // apart.
        m_path = (std::filesystem::temp_directory_path() / ("zel-fetch-bench-" + std::to_string(getpid()) + "-" + n +
                                                            ".db"))
                     .string();
        std::filesystem::remove(m_path);
        connect = m_path;
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        // One transaction without journal or syncs spares the load a disk wait per row. Row 1
        // holds 1, 1000003, 0.5, the letters a to t and 2020-09-13 12:26:41; the text is cut to 20
        // characters, so the appended number falls away.
        const std::string sql =
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
            "CREATE TABLE bench_rows (i INT NOT NULL, b BIGINT NOT NULL, d DOUBLE PRECISION NOT NULL,"
            " t VARCHAR(20) NOT NULL, ts TIMESTAMP NOT NULL);"
            "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < " + n + ")"
            " INSERT INTO bench_rows SELECT x, x * 1000003, x * 0.5, substr('abcdefghijklmnopqrst' || x, 1, 20),"
            " datetime(1600000000 + x, 'unixepoch') FROM s; COMMIT;";
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        if (err) {
            why = err;
            sqlite3_free(err);
        }
        sqlite3_close(db);
        return rc == SQLITE_OK;
    }
    code = "PG";
    if (Env("ZEL_PG_HOST").empty()) {
        why = "no PostgreSQL server named (ZEL_PG_*; scripts/pg-test-server.sh start)";
        return false;
    }
    PGconn* c = BrnTestPgAdmin();
    if (!c) {
        why = "the PostgreSQL server does not answer";
        return false;
    }
    // Set before anything is created, so the destructor also cleans up after a load that failed
    // halfway.
    m_schema = "fetch_bench_" + std::to_string(getpid()) + "_" + n;
    user = Env("ZEL_PG_USER");
    password = Env("ZEL_PG_PASSWORD");
    // The search_path lets the unqualified bench_rows in the shared select find this schema. The
    // inner quotes hold the option together despite its space.
    connect = "host=" + Env("ZEL_PG_HOST") + " port=" + Env("ZEL_PG_PORT") + " dbname=" + Env("ZEL_PG_DB") +
              " options='-c search_path=" + m_schema + "'";
    // The cast to bigint matters: from x = 2148 on, x * 1000003 exceeds a 32-bit integer and
    // PostgreSQL would reject the insert.
    const bool ok =
        PgRun(c, "DROP SCHEMA IF EXISTS " + m_schema + " CASCADE; CREATE SCHEMA " + m_schema, why) &&
        PgRun(c,
              "SET search_path = " + m_schema +
                  "; CREATE TABLE bench_rows (i INT NOT NULL, b BIGINT NOT NULL, d DOUBLE PRECISION NOT NULL,"
                  " t VARCHAR(20) NOT NULL, ts TIMESTAMP NOT NULL);"
                  " INSERT INTO bench_rows SELECT x, x::bigint * 1000003, x * 0.5,"
                  " substr('abcdefghijklmnopqrst' || x, 1, 20),"
                  " to_timestamp(1600000000 + x) AT TIME ZONE 'UTC' FROM generate_series(1, " + n + ") AS s(x);"
                  " ANALYZE bench_rows",
              why);
    PQfinish(c);
    return ok;
}

long BenchDatabase::PlainLoop() { return engine == BenchEngine::Sqlite ? SqliteLoop() : PgLoop(); }

// Opens and prepares anew on each call, so that cost is part of the loop, whereas PgLoop keeps its
// connection.
long BenchDatabase::SqliteLoop() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr);
    std::vector<BYTE> row(BenchLayout::kRowSize, 0);
    long total = 0;
    BYTE* r = row.data();
    while (sqlite3_step(st) == SQLITE_ROW) {
        const DWORD offsets[] = {BenchLayout::kInt, BenchLayout::kBig, BenchLayout::kDouble, BenchLayout::kText,
                                 BenchLayout::kStamp};
        // Field sizes without the indicator, which sits right behind the value: text at 23 takes 2
        // + 20 bytes, its indicator is at 45 and the stamp starts at 46.
        const DWORD lengths[] = {4, 8, 8, 22, 8};
        for (int c = 0; c < 5; ++c) {
            BYTE* at = r + offsets[c];
            const bool isNull = sqlite3_column_type(st, c) == SQLITE_NULL;
            at[lengths[c]] = isNull ? 1 : 0;
            if (isNull) continue;
            switch (c) {
            case 0: Put<std::int32_t>(at, sqlite3_column_int(st, 0)); break;
            case 1: Put<std::int64_t>(at, sqlite3_column_int64(st, 1)); break;
            case 2: Put<double>(at, sqlite3_column_double(st, 2)); break;
            case 3:
                PlainText(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                          static_cast<size_t>(sqlite3_column_bytes(st, 3)), at);
                break;
            default:
                PlainStamp(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                           static_cast<size_t>(sqlite3_column_bytes(st, 4)), at);
                break;
            }
        }
        ++total;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // One buffer served all rows, so it now holds the last one.
    lastPlainRow = row;
    return total;
}

long BenchDatabase::PgLoop() {
    // Connects on first use and keeps the connection for later calls; the destructor closes it.
    if (m_plain == nullptr) {
        const std::string host = Env("ZEL_PG_HOST"), port = Env("ZEL_PG_PORT"), dbname = Env("ZEL_PG_DB");
        const std::string options = "-c search_path=" + m_schema;
        const char* keys[] = {"host", "port", "dbname", "user", "password", "options", nullptr};
        const char* vals[] = {host.c_str(), port.c_str(), dbname.c_str(), user.c_str(), password.c_str(),
                              options.c_str(), nullptr};
        m_plain = PQconnectdbParams(keys, vals, 0);
        if (PQstatus(m_plain) != CONNECTION_OK) return -1;
    }
    PGconn* c = m_plain;
    std::vector<BYTE> row(BenchLayout::kRowSize, 0);
    BYTE* r = row.data();
    long total = 0;
    PQsendQuery(c, query.c_str());
    // Must come after PQsendQuery and before the first PQgetResult. Without it libpq would collect
    // the whole result in memory before handing over a row.
    PQsetSingleRowMode(c);
    // Runs until null, since the connection accepts no new query before that. After the rows comes
    // a result with no tuples, which is cleared but not counted.
    while (PGresult* res = PQgetResult(c)) {
        if (PQresultStatus(res) == PGRES_SINGLE_TUPLE) {
            const DWORD offsets[] = {BenchLayout::kInt, BenchLayout::kBig, BenchLayout::kDouble, BenchLayout::kText,
                                     BenchLayout::kStamp};
            const DWORD lengths[] = {4, 8, 8, 22, 8};
            for (int k = 0; k < 5; ++k) {
                BYTE* at = r + offsets[k];
                const bool isNull = PQgetisnull(res, 0, k);
                at[lengths[k]] = isNull ? 1 : 0;
                if (isNull) continue;
                const char* v = PQgetvalue(res, 0, k);
                switch (k) {
                case 0: Put<std::int32_t>(at, static_cast<std::int32_t>(std::strtol(v, nullptr, 10))); break;
                case 1: Put<std::int64_t>(at, std::strtoll(v, nullptr, 10)); break;
                case 2: Put<double>(at, std::strtod(v, nullptr)); break;
                case 3: PlainText(v, static_cast<size_t>(PQgetlength(res, 0, k)), at); break;
                default: PlainStamp(v, static_cast<size_t>(PQgetlength(res, 0, k)), at); break;
                }
            }
            ++total;
        }
        PQclear(res);
    }
    lastPlainRow = row;
    return total;
}

// The statement was built on a handle to m_environment, so it is destroyed ahead of the other
// members.
BenchLayer::~BenchLayer() { m_statement.reset(); }

// Keeps a pointer to db, which must outlive later fetches. The environment has to be connected
// before the statement is made on it.
bool BenchLayer::Attach(BenchDatabase& db, std::string& why) {
    m_db = &db;
    if (!m_environment.Initialize()) {
        why = "the database layer did not start";
        return false;
    }
    int code = 0;
    const ConnectInfo definition("Bench", db.connect.c_str(), "LOCAL", db.code.c_str(), "");
    if (!m_environment.Connect(nullptr, definition, db.user.c_str(), db.password.c_str(), &code)) {
        why = "the environment cannot attach the database (status " + std::to_string(code) + ")";
        return false;
    }
    m_environment.SetDatabaseAttached(TRUE);
    m_statement = std::make_unique<SqlQuery>(SqlEnvironmentHandle(&m_environment));
    m_statement->SetSqlText(nullptr, db.query.c_str());
    // Both roads must agree on 55 bytes per row, or the later bytewise comparison would be
    // meaningless.
    if (m_statement->GetRowSize() != static_cast<long>(BenchLayout::kRowSize)) {
        why = "the layer describes another row layout";
        return false;
    }
    m_settings = ResultMemorySettings();  // the defaults: 2048000 bytes in memory
    return true;
}

long BenchLayer::FetchAllIntoTableBuffer() {
    const UINT rowSize = static_cast<UINT>(m_statement->GetRowSize());
    m_buffer.Reset();
    // The table buffer gets one byte more per row than a fetch delivers, 56 against 55. BulkFetch
    // fills a separate array of packed 55-byte rows, and StoreRows moves them over.
    m_buffer.Init(rowSize + 1, this, m_settings);
    m_buffer.SetRowGeometry(rowSize + 1, rowSize, rowSize);
    if (!m_statement->Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1)) return -1;
    constexpr unsigned long kBatch = 100;
    std::vector<BYTE> fetch(static_cast<size_t>(rowSize) * kBatch);
    for (;;) {
        unsigned long got = 0;
        if (!m_statement->BulkFetch(fetch.data(), kBatch, &got) || got == 0) break;
        // Fewer rows stored than fetched makes the whole run answer -1.
        if (m_buffer.StoreRows(fetch.data(), static_cast<UINT>(got)) != got) return -1;
    }
    m_statement->CloseCursor();
    // The last row of both roads must be the same bytes.
    const long rows = static_cast<long>(m_buffer.GetEndRow());
    if (rows > 0 && !m_db->lastPlainRow.empty()) {
        // Compares only the 55 fetched bytes, not the extra one. A row that cannot be read counts
        // as a mismatch.
        const BYTE* last = m_buffer.GetRow(static_cast<DWORD>(rows - 1), CTableBuffer::kReadNoFetch);
        if (last == nullptr || std::memcmp(last, m_db->lastPlainRow.data(), rowSize) != 0) return -1;
    }
    return rows;
}

// The mark does not fall when memory is freed, so it also covers whatever ran earlier in the
// process.
std::uint64_t BenchPeakResidentBytes() { return BenchStatusBytes("VmHWM"); }
