// Rows per second fetched through the layer into row buffers, next to a plain
// sqlite3 step loop over the same query, measured in the same run. The table
// has the columns of the sample's order lines; its size is the first
// argument (1,000,000 by default).
#include "BrnSqlServer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both loops run this one text, so their rates can be compared.
const char kQuery[] = "SELECT order_id, line_no, product_id, quantity, discount FROM big_lines";

std::string MakeDatabase(long rows) {
    std::string path = (std::filesystem::temp_directory_path() / ("brn-bench-" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql =
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
        "CREATE TABLE big_lines (order_id INT NOT NULL, line_no SMALLINT NOT NULL, product_id INT NOT NULL,"
        " quantity INT NOT NULL, discount DECIMAL(4,3));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ")"
        " INSERT INTO big_lines SELECT i / 4 + 1, i % 4 + 1, i % 12 + 1, i % 20 + 1,"
        " CASE WHEN i % 4 = 0 THEN NULL ELSE (i % 150) / 1000.0 END FROM n; COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// One full read through the layer. The request must already hold its prepared statement, and
// buffer must have room for batch rows.
long LayerLoop(BrnSqlServer& server, BrnRequest& req, std::vector<BYTE>& buffer, unsigned long batch) {
    req.Initialize(1);
    server.DeclareCursor(req, 0, 0, 0);
    server.OpenAsyncCursor(req, FALSE);
    while (server.OpenResult(req) == BRN_RUNNING) {}
    long total = 0;
    for (;;) {
        // The same buffer is handed over before each fetch, so a batch overwrites the one before
        // it.
        server.PrepareSqlBuffer(batch, buffer.data(), buffer.size());
        unsigned long got = 0;
        int error = 0;
        int more = server.BulkFetch(req, &got, &error);
        // Counted before the exit test, so rows that arrive together with the end of the data are
        // included.
        total += static_cast<long>(got);
        if (!more || error) break;
    }
    benchmark::DoNotOptimize(buffer.data());
    server.CursorClose(req);
    return total;
}

// Reads every column of each row and sums the values, so that the work is real; DoNotOptimize
// keeps the compiler from dropping the sum. Preparing the statement is part of the time measured
// here.
long PlainLoop(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    long total = 0;
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1) + sqlite3_column_int64(st, 2) +
               sqlite3_column_int64(st, 3);
        if (sqlite3_column_type(st, 4) != SQLITE_NULL) sum += static_cast<long long>(sqlite3_column_double(st, 4));
        ++total;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return total;
}

void BM_FetchOrderLines(benchmark::State& state) {
    const long rows = state.range(0);
    std::string path = MakeDatabase(rows);
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    if (server.AttachDirect("Bench", path.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr) != BRN_OK) {
        state.SkipWithError("attach failed");
        return;
    }
    BrnRequest req(&server);
    req.SetSqlText(kQuery);
    req.PrepareRequest();
    const unsigned long batch = 100;
    // The row size is asked after PrepareRequest, and the buffer is shared by all iterations, so
    // allocating it is not timed.
    std::vector<BYTE> buffer(static_cast<size_t>(req.GetRowSize()) * batch);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    double layerSeconds = 0, plainSeconds = 0;
    long layerRows = 0, plainRows = 0;
    // The two loops alternate within one iteration and are timed separately by hand, since the
    // library's own figure covers both together.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        layerRows += LayerLoop(server, req, buffer, batch);
        auto t1 = std::chrono::steady_clock::now();
        plainRows += PlainLoop(db);
        auto t2 = std::chrono::steady_clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    sqlite3_close(db);
    // Totals over all iterations. A layer_to_sqlite of 0.5 means the layer fetches half as many
    // rows a second as the plain loop.
    const double layerRate = layerRows / layerSeconds, plainRate = plainRows / plainSeconds;
    state.counters["layer_rows_per_s"] = layerRate;
    state.counters["sqlite_rows_per_s"] = plainRate;
    state.counters["layer_to_sqlite"] = layerRate / plainRate;
    server.Terminate();
    std::filesystem::remove(path);
}

// The argument is the row count that state.range(0) reads. The iterations are fixed at three, so
// the library does not choose a count itself.
BENCHMARK(BM_FetchOrderLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
