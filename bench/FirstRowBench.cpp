// The first row of the grouped revenue list (samples/SampleQuery.h,
// BuildRevenueListQuery: every order line with its region, grouped and in
// region order, its product line, order id, quantity and unit price, in
// order-id order within the region, and the region's revenue on each row)
// over about 1,000,000 order lines: the statement the program generates
// for it against the best hand-written statements of the same rows, each
// through the engine's own client calls (sqlite3; libpq in single-row mode
// when ZEL_PG_* name a server), from the statement's start to its first
// row. Every statement's rows are read whole once first and their
// checksums compared; then each runs three times in turns and the medians
// count. first_row_over_best is the generated statement's time over the
// best hand-written one's (goal at most 1.1), per engine.
#include "PlainSqliteLoop.h"
#include "ProductBenchMain.h"
#include "SampleDatabase.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"

#include "BrnSampleData.h"
#include "data/sql/SqlEnvironment.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kGrowthOrders = 400000;  // about 1,000,000 order lines
// Each statement's median is taken over this many first-row times; an odd count leaves one middle
// value, so a single slow run does not decide it.
constexpr int kRuns = 3;

// The grown database is built at the first call and lives until the process ends. Both benchmarks
// get the same object, so the growth is paid for once, outside the timed statements; callers must
// ask Ok() before using it.
GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

// The revenue of a line as the catalog's item computes it.
constexpr const char* kLineRevenue = "ol.quantity * p.unit_price * (1 - COALESCE(ol.discount, 0))";
// The aliases are fixed here: kLineRevenue needs ol and p, and the column list needs r, pl, o, ol
// and p. The grouped join's inner select repeats c, o, ol and p in its own scope and names its
// region r2.
constexpr const char* kJoins =
    "FROM customers c JOIN regions r ON c.region_code = r.region_code JOIN orders o ON c.customer_id = o.customer_id"
    " JOIN order_lines ol ON ol.order_id = o.order_id JOIN products p ON ol.product_id = p.product_id"
    " JOIN product_lines pl ON pl.line_id = p.line_id";

// The hand-written statements of the same rows: the region's sum as a
// window, and as a join of the grouped sums.
std::vector<std::pair<std::string, std::string>> HandWritten() {
    // The order matters to the checksum: columns 0 and 1 are text and the next three numbers, with
    // the revenue added as column 5. RunPg tells text from numbers by these positions.
    const std::string columns = "r.region_name, pl.line_name, o.order_id, ol.quantity, p.unit_price";
    return {
        {"window", "SELECT " + columns + ", SUM(" + kLineRevenue + ") OVER (PARTITION BY r.region_name) " + kJoins +
                       " ORDER BY r.region_name, o.order_id"},
        {"window ordered in its partition",
         "SELECT " + columns + ", SUM(" + kLineRevenue +
             ") OVER (PARTITION BY r.region_name ORDER BY o.order_id ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED "
             "FOLLOWING) " +
             kJoins + " ORDER BY r.region_name, o.order_id"},
        {"grouped join", "SELECT " + columns + ", t.revenue " + kJoins +
                             " JOIN (SELECT r2.region_name AS name, SUM(" +
                             std::string(kLineRevenue) +
                             ") AS revenue FROM customers c JOIN regions r2 ON c.region_code = r2.region_code"
                             " JOIN orders o ON c.customer_id = o.customer_id JOIN order_lines ol ON ol.order_id = "
                             "o.order_id JOIN products p ON ol.product_id = p.product_id GROUP BY r2.region_name) t"
                             " ON t.name = r.region_name ORDER BY r.region_name, o.order_id"},
    };
}

// A statement's rows reduced to one number, order included: the same rows
// in the same order give the same sum (amounts rounded to cents, as the
// engines sum in binary or in decimal).
struct Checksum {
    // The running value is scaled a little before each addition, which is what makes the order
    // count: 1 then 2 in column 0 gives 3.0000001, 2 then 1 gives 3.0000002.
    double value = 0;
    long rows = 0;
    // The column index weighs the value, so the same number in another column counts differently:
    // 300 in column 0 adds 300, in column 1 it adds 600.
    void Add(int nColumn, double v) { value = value * 1.0000001 + v * (nColumn + 1); }
    // Hashes the bytes in base 31 and keeps the remainder below 1,000,000, so that long names do
    // not swamp the amounts: "AB" gives 65 * 31 + 66 = 2081. A null pointer counts like an empty
    // text, as 0.
    void AddText(int nColumn, const char* p) {
        double h = 0;
        for (; p != nullptr && *p != '\0'; ++p) h = h * 31 + static_cast<unsigned char>(*p);
        Add(nColumn, std::fmod(h, 1e6));
    }
};

// ---- SQLite ----

struct SqliteFirstRow {
    // Milliseconds from the statement's start to its first row. RunPg fills the same struct, and
    // leaves this at 0 when no row comes.
    double firstMs = 0;
    Checksum sum;
    bool ok = false;
};

// Runs one statement on the caller's open connection. With bWhole every row goes into the
// checksum; without it only the first step is made and the sum stays empty.
SqliteFirstRow RunSqlite(sqlite3* pDb, const std::string& sql, bool bWhole) {
    SqliteFirstRow run;
    const auto t0 = Clock::now();
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) return run;
    // The clock started before the prepare, so parsing and planning count toward the first row as
    // well as the work of this first step.
    int rc = sqlite3_step(pStatement);
    run.firstMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    for (; bWhole && rc == SQLITE_ROW; rc = sqlite3_step(pStatement)) {
        for (int c = 0; c < 6; ++c) {
            // The type is asked before the value is read, because reading a column as another type
            // may convert it in place. A NULL is not text, so it goes the numeric way and counts
            // as 0.
            if (sqlite3_column_type(pStatement, c) == SQLITE_TEXT)
                run.sum.AddText(c, reinterpret_cast<const char*>(sqlite3_column_text(pStatement, c)));
            else
                run.sum.Add(c, std::round(sqlite3_column_double(pStatement, c) * 100));
        }
        ++run.sum.rows;
    }
    // A run cut short ends on SQLITE_ROW and a whole or empty one on SQLITE_DONE; any other code
    // means that a step failed.
    run.ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    // Finalizing also abandons the rows not yet stepped, which is how a first-row run stops early.
    sqlite3_finalize(pStatement);
    return run;
}

// ---- PostgreSQL ----

std::string Env(const char* lpszName) {
    // getenv answers null for an unset name; that becomes an empty string, so callers test with
    // empty().
    const char* p = std::getenv(lpszName);
    return p != nullptr ? p : "";
}

// Opens a connection whose unqualified table names resolve in the given schema, so the same SQL
// text runs here and on SQLite. The caller owns the result and must PQfinish it; null means no
// connection.
PGconn* PgConnect(const std::string& schema) {
    const std::string host = Env("ZEL_PG_HOST"), port = Env("ZEL_PG_PORT"), db = Env("ZEL_PG_DB"),
                      user = Env("ZEL_PG_USER"), password = Env("ZEL_PG_PASSWORD"),
                      options = "-c search_path=" + schema;
    const char* keys[] = {"host", "port", "dbname", "user", "password", "options", nullptr};
    // The array only points into the strings above, which therefore have to live until the connect
    // call returns. Both arrays end with a null entry, where libpq stops reading.
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), user.c_str(), password.c_str(), options.c_str(),
                            nullptr};
    PGconn* pConn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(pConn) != CONNECTION_OK) {
        // libpq hands out a connection object even when connecting fails, and it has to be freed
        // all the same.
        PQfinish(pConn);
        return nullptr;
    }
    return pConn;
}

// The counterpart of RunSqlite for libpq, with the same result struct, so Compare can drive either
// engine through one function type.
SqliteFirstRow RunPg(PGconn* pConn, const std::string& sql, bool bWhole) {
    SqliteFirstRow run;
    const auto t0 = Clock::now();
    // Single-row mode can only be chosen directly after the query is sent and before its first
    // result is fetched. Without it libpq would collect all the rows first, and the first-row time
    // would be that of the whole result.
    if (PQsendQuery(pConn, sql.c_str()) != 1 || PQsetSingleRowMode(pConn) != 1) return run;
    bool bFirst = true;
    run.ok = true;
    // The results are fetched until null, since the connection takes no new query before that.
    while (PGresult* pResult = PQgetResult(pConn)) {
        const ExecStatusType status = PQresultStatus(pResult);
        // Each row arrives as a result of its own with this status; a last result without rows and
        // with PGRES_TUPLES_OK closes the set.
        if (status == PGRES_SINGLE_TUPLE) {
            if (bFirst) {
                run.firstMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                bFirst = false;
                if (!bWhole) {
                    PQclear(pResult);
                    // The rest is not wanted: the server stops.
                    if (PGcancel* pCancel = PQgetCancel(pConn)) {
                        char error[256];
                        PQcancel(pCancel, error, sizeof error);
                        PQfreeCancel(pCancel);
                    }
                    while (PGresult* pRest = PQgetResult(pConn)) PQclear(pRest);
                    // The results drained after the cancel are not looked at, because the cancel
                    // itself normally ends them with an error; ok stays true, as the first row did
                    // arrive.
                    return run;
                }
            }
            for (int c = 0; c < 6; ++c) {
                const char* p = PQgetvalue(pResult, 0, c);
                // Values come as text here, so the position decides what RunSqlite learns from the
                // column type. Amounts are rounded to whole cents alike: "12.34" becomes 1234 in
                // both. A NULL arrives as an empty string and counts as 0.
                if (c < 2)
                    run.sum.AddText(c, p);
                else
                    run.sum.Add(c, std::round(std::strtod(p, nullptr) * 100));
            }
            ++run.sum.rows;
        } else if (status != PGRES_TUPLES_OK) {
            // An error can still come after some rows. The loop goes on, so that the connection is
            // drained, but the run counts as failed.
            run.ok = false;
        }
        PQclear(pResult);
    }
    return run;
}

// ---- the comparison ----

struct Candidate {
    std::string name, sql;
    // Compare appends one time per turn, so it expects this list to come in empty.
    std::vector<double> firstMs;
};

// Each statement whole once (its checksum against the generated one's),
// then the first rows in turns; false with the error set.
bool Compare(benchmark::State& state, const char* lpszEngine, std::vector<Candidate>& candidates,
             const std::function<SqliteFirstRow(const std::string&, bool)>& run) {
    Checksum reference;
    for (size_t n = 0; n < candidates.size(); ++n) {
        const SqliteFirstRow whole = run(candidates[n].sql, true);
        if (!whole.ok) {
            state.SkipWithError((std::string(lpszEngine) + ": the statement \"" + candidates[n].name + "\" failed").c_str());
            return false;
        }
        // Candidate 0 is the generated statement; its rows are the reference for all the others.
        if (n == 0) reference = whole.sum;
        // The row counts must match exactly, the sums within one millionth of the reference, which
        // leaves room for small rounding differences in floating-point addition.
        if (whole.sum.rows != reference.rows || std::abs(whole.sum.value - reference.value) > 1e-6 * std::abs(reference.value)) {
            state.SkipWithError((std::string(lpszEngine) + ": \"" + candidates[n].name + "\" gives other rows (" +
                                 std::to_string(whole.sum.rows) + " against " + std::to_string(reference.rows) + ")")
                                    .c_str());
            return false;
        }
    }
    for (int r = 0; r < kRuns; ++r)
        for (size_t k = 0; k < candidates.size(); ++k) {
            // The order turns every run.
            Candidate& candidate = candidates[(k + static_cast<size_t>(r)) % candidates.size()];
            // With four candidates the turns run 0 1 2 3, then 1 2 3 0, then 2 3 0 1, so no
            // statement has the same place twice.
            candidate.firstMs.push_back(run(candidate.sql, false).firstMs);
        }
    double best = 0;
    std::string bestName;
    // Starts at 1 to keep the generated statement out of the best. The empty name marks that none
    // has been taken yet, so the 0 in best is not mistaken for a time.
    for (size_t n = 1; n < candidates.size(); ++n) {
        const double ms = MedianOf(candidates[n].firstMs);
        if (bestName.empty() || ms < best) {
            best = ms;
            bestName = candidates[n].name;
        }
    }
    for (const Candidate& candidate : candidates)
        std::printf("  %s: %.0f ms\n", candidate.name.c_str(), MedianOf(candidate.firstMs));
    const double generated = MedianOf(candidates[0].firstMs);
    const std::string engine(lpszEngine);
    state.counters[engine + "_generated_ms"] = generated;
    state.counters[engine + "_best_ms"] = best;
    // Above 1 the generated statement is slower: 550 ms against a best of 500 ms gives 1.1.
    state.counters[engine + "_first_row_over_best"] = generated / best;
    std::printf("%s, %ld rows: the generated statement's first row %.0f ms, the best hand-written (%s) %.0f ms: "
                "first_row_over_best %.3f (goal at most 1.1)\n  generated: %s\n",
                lpszEngine, reference.rows, generated, bestName.c_str(), best, generated / best,
                candidates[0].sql.c_str());
    std::fflush(stdout);
    return true;
}

// The first three fields of /proc/loadavg are the load averages over 1, 5 and 15 minutes, printed
// so that figures can be read against how busy the machine was. If the file cannot be read, the
// fields stay empty.
std::string LoadText() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The statement the layer sends for the grouped list on the database.
bool GeneratedStatement(const GrownSampleDatabase& sample, const SampleDatabase& database, std::string& sql,
                        std::string& why) {
    std::string step;
    {
        // The session has a block of its own, so that it is gone before DestroySqlEnvironment runs
        // below. The statement's text is copied into the caller's string first.
        SampleQuerySession session;
        if (!session.Open(sample.Catalog(), database, step, why) || !session.BuildRevenueList(step, why) ||
            !session.Run(why)) {
            // The step that failed goes before the reason, so the benchmark's error names both.
            why = step + ": " + why;
            return false;
        }
        sql = NativeStatement(*session.GetQuery().GetStatement());
    }
    DestroySqlEnvironment();
    if (sql.empty()) why = "the layer gave no native statement";
    return !sql.empty();
}

// The generated statement must come first: Compare takes index 0 as the reference. The time lists
// start empty for each comparison.
std::vector<Candidate> Candidates(const std::string& generated) {
    std::vector<Candidate> candidates{{"generated", generated, {}}};
    for (const auto& [name, sql] : HandWritten()) candidates.push_back({name, sql, {}});
    return candidates;
}

void BM_GroupedListFirstRowSqlite(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    std::printf("load %s\n", LoadText().c_str());
    std::string generated, why;
    if (!GeneratedStatement(sample, SqliteSampleDatabase(sample.Database()), generated, why))
        return state.SkipWithError(why.c_str());
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle to release, and closing a null one does
        // nothing.
        sqlite3_close(pDb);
        return state.SkipWithError("the database does not open");
    }
    for (auto _ : state) {
        std::vector<Candidate> candidates = Candidates(generated);
        // The answer can be dropped, since Compare has already put any error into the state.
        Compare(state, "SQLite", candidates,
                [&](const std::string& sql, bool bWhole) { return RunSqlite(pDb, sql, bWhole); });
    }
    sqlite3_close(pDb);
}

void BM_GroupedListFirstRowPostgres(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    // The grown sample is needed on PostgreSQL too, as the generated statement is built from its
    // catalog.
    if (!sample.Ok()) return state.SkipWithError(sample.Why().c_str());
    if (Env("ZEL_PG_HOST").empty()) return state.SkipWithError("no PostgreSQL server named (ZEL_PG_*)");
    const std::string uri = "postgresql://" + Env("ZEL_PG_USER") + ":" + Env("ZEL_PG_PASSWORD") + "@" +
                            Env("ZEL_PG_HOST") + ":" + Env("ZEL_PG_PORT") + "/" + Env("ZEL_PG_DB");
    // The process id keeps runs at the same time on one server in separate schemas.
    const std::string schema = "first_row_bench_" + std::to_string(getpid());
    SampleDatabase database;
    std::string why;
    if (!PostgresSampleDatabase(uri, schema, database, why)) return state.SkipWithError(why.c_str());
    std::ifstream in(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
    std::stringstream script;
    script << in.rdbuf();
    // ZEL_BENCH_SHRINK divides the growth: 4 gives 100,000 orders. Zero, a negative number or text
    // that is no number divides by 1, and a huge divisor still leaves 1 order.
    long growth = kGrowthOrders;
    if (const char* lpszShrink = std::getenv("ZEL_BENCH_SHRINK"))
        growth = std::max(1L, growth / std::max(1L, std::strtol(lpszShrink, nullptr, 10)));
    if (!LoadSampleIntoPostgres(database, script.str() + BrnSampleGrowthSql(growth), why))
        return state.SkipWithError(why.c_str());
    std::printf("load %s\n", LoadText().c_str());
    std::string generated;
    PGconn* pConn = nullptr;
    // The connection is only opened once there is a statement to run; until then pConn stays null,
    // which the cleanup below relies on.
    if (GeneratedStatement(sample, database, generated, why) && (pConn = PgConnect(schema)) != nullptr) {
        // The tables have just been filled, so the planner is given fresh statistics before any
        // statement is timed.
        PQclear(PQexec(pConn, ("ANALYZE " + schema + ".orders; ANALYZE " + schema + ".order_lines").c_str()));
        for (auto _ : state) {
            std::vector<Candidate> candidates = Candidates(generated);
            Compare(state, "PostgreSQL", candidates,
                    [&](const std::string& sql, bool bWhole) { return RunPg(pConn, sql, bWhole); });
        }
    } else {
        // An empty reason means that the statement was generated and the connection was what
        // failed.
        state.SkipWithError(why.empty() ? "the schema cannot be reached" : why.c_str());
    }
    if (pConn != nullptr) PQfinish(pConn);
    // Reached after a failed comparison as well, so the schema goes either way. A new connection
    // is used because the first may never have opened; CASCADE takes the loaded tables along.
    if (PGconn* pAdmin = PgConnect("public")) {
        PQclear(PQexec(pAdmin, ("DROP SCHEMA IF EXISTS " + schema + " CASCADE").c_str()));
        PQfinish(pAdmin);
    }
}

// One iteration is enough because Compare repeats the statements itself. The time the library
// prints covers the whole comparison; the first-row figures are in the counters.
BENCHMARK(BM_GroupedListFirstRowSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedListFirstRowPostgres)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("first_row_bench", argc, argv); }
