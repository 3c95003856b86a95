// The database, the plain engine loops and the layer road of the fetch
// benchmark.
#pragma once

#include "Brannoc.h"
#include "data/memory/TableBuffer.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlQuery.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

enum class BenchEngine { Sqlite, Postgres };

// The row layout both roads write: INTEGER, BIGINT, DOUBLE, VARCHAR(20) and
// TIMESTAMP, each followed by its null indicator.
struct BenchLayout {
    static constexpr DWORD kInt = 0, kBig = 5, kDouble = 14, kText = 23, kStamp = 46, kRowSize = 55;
};

class BenchDatabase {
public:
    ~BenchDatabase();
    // A table of `rows` rows on the engine; false with a reason when the
    // engine is not there.
    bool Create(BenchEngine engine, long rows, std::string& why);
    // Every row read with the engine's own calls into one row buffer.
    long PlainLoop();

    BenchEngine engine = BenchEngine::Sqlite;
    std::string code;      // "SL" or "PG"
    std::string connect;   // for AttachDirect
    std::string user, password;
    std::string query;     // the select both roads run
    std::vector<BYTE> lastPlainRow;

private:
    long SqliteLoop();
    long PgLoop();
    struct pg_conn* m_plain = nullptr;  // the plain loop's own connection
    std::string m_path;    // SQLite file
    std::string m_schema;  // PostgreSQL schema
};

class BenchLayer : public ITableBufferOwner {
public:
    ~BenchLayer() override;
    bool Attach(BenchDatabase& db, std::string& why);
    // Opens the statement and fetches every row into the table buffer in
    // batches of 100, as a query run does; answers the rows stored.
    long FetchAllIntoTableBuffer();

    DWORD MemorySettingBytes() const { return m_settings.memoryBudgetBytes; }
    std::uint64_t PageFileBytes() { return m_buffer.GetPageFile().GetFileLength(); }

    BOOL FetchRows(DWORD) override { return FALSE; }
    void FreeLargeValues(DWORD, DWORD) override {}

private:
    SqlEnvironment m_environment{nullptr, TRUE};
    std::unique_ptr<SqlQuery> m_statement;
    CTableBuffer m_buffer;
    ResultMemorySettings m_settings;
    BenchDatabase* m_db = nullptr;
};

// The most resident memory the process held so far (VmHWM).
std::uint64_t BenchPeakResidentBytes();
