// The main job's grouped query (samples/SampleQuery.h) over a sample
// database of about 1,000,000 order lines, run the whole way a user's run
// takes (SQL generation, translation, preparation with the bound answer,
// execution, fetching into the table buffer, every value read through the
// query's columns), next to the very statement the layer sent to SQLite run
// by a plain sqlite3 step loop (prepare, bind, step, read each value). The
// counter query_to_plain is the plain loop's time over the query's; the
// target is at least 0.7.
//
// The order-lines benchmark: the list of every order line (about 1,000,000
// rows of six columns, no grouping), so that the fetch into the table buffer
// is most of the query's run, run the way the program runs a query whose
// every row a report needs (the query executed, then every row fetched in
// the batches the program takes),
// next to the same plain loop over its statement. Before any timing the
// query's rows, read through its columns, are compared with the plain
// loop's values row by row: a difference is an error and nothing is timed.
// Its counter is query_to_plain too.
//
// The database is built once per run in the system's temporary folder from
// samples/sample-db.sql and 400,000 further generated orders (one to four
// lines each, 2.5 on average).
#include "AtQCol.h"
#include "PlainSqliteLoop.h"
#include "ProductBenchMain.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"
#include "QueryPlainValueFormat.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "data/sql/SqlQuery.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr long kGrowthOrders = 400000;
constexpr int kYear = 2021;

using Clock = std::chrono::steady_clock;

// The sample database and its catalog, made once.
GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

void BM_SampleRevenueQuery(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    if (!sample.Ok()) {
        state.SkipWithError(sample.Why().c_str());
        return;
    }
    SampleQuerySession session;
    std::string step, why;
    if (!session.Open(sample.Catalog(), sample.Database(), step, why) || !session.Build({std::to_string(kYear)}, step, why)) {
        state.SkipWithError((step + ": " + why).c_str());
        return;
    }
    // A first run warms the caches of both roads and gives the statement.
    if (!session.Run(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::string native = NativeStatement(*session.GetQuery().GetStatement());
    if (native.empty()) {
        state.SkipWithError("the layer gave no native statement");
        return;
    }
    sqlite3* pDb = nullptr;
    sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr);
    PlainStepLoop(pDb, native, kYear, why);

    // Each iteration times both roads one after the other; the ratio is the
    // median of the iterations' ratios, so that a burst of load on a shared
    // machine in one iteration does not decide it.
    std::vector<double> ratios, queryMs, plainMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool bRan = session.Run(why);
        const SampleTable table = FetchedTable(session.GetQuery());
        const auto t1 = Clock::now();
        const long plain = PlainStepLoop(pDb, native, kYear, why);
        const auto t2 = Clock::now();
        if (!bRan || plain != static_cast<long>(table.rows.size()) || plain == 0) {
            state.SkipWithError(("the roads differ: query " + std::to_string(table.rows.size()) + " rows, plain " +
                                 std::to_string(plain) + " (" + why + ")")
                                    .c_str());
            break;
        }
        const double querySeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / querySeconds);
        queryMs.push_back(querySeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
    }
    sqlite3_close(pDb);
    state.counters["order_lines"] = static_cast<double>(sample.OrderLines());
    state.counters["query_ms"] = MedianOf(queryMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters["query_to_plain"] = MedianOf(ratios);
}

BENCHMARK(BM_SampleRevenueQuery)->Iterations(7)->Unit(benchmark::kMillisecond);

// The query's rows, read through its report columns, against the rows of
// the plain statement, in order, value by value (numbers by value, as
// SameRows compares them). FALSE with the first difference.
bool SameAsPlainRows(AtQuery& query, sqlite3* pDb, const std::string& sql, std::string& why) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(pDb);
        return false;
    }
    CObList list;
    query.GetReportColumns(list);
    std::vector<const AtQCol*> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        columns.push_back(static_cast<const AtQCol*>(list.GetNext(pos)));
    bool bSame = static_cast<int>(columns.size()) == sqlite3_column_count(pStatement);
    if (!bSame)
        why = "the query has " + std::to_string(columns.size()) + " columns, its statement " +
              std::to_string(sqlite3_column_count(pStatement));
    DWORD dwRow = 0;
    std::vector<std::vector<std::string>> got(1), want(1);
    while (bSame && sqlite3_step(pStatement) == SQLITE_ROW) {
        if (dwRow >= query.GetFetchedRowCount()) {
            why = "the query fetched " + std::to_string(dwRow) + " rows, the plain statement has more";
            bSame = false;
            break;
        }
        got[0].clear();
        want[0].clear();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            got[0].emplace_back(static_cast<const char*>(PlainValueText(*columns[c], dwRow)));
            switch (sqlite3_column_type(pStatement, c)) {
                case SQLITE_NULL: want[0].emplace_back(); break;
                case SQLITE_INTEGER: want[0].push_back(std::to_string(sqlite3_column_int64(pStatement, c))); break;
                case SQLITE_FLOAT: {
                    char text[32];
                    std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(pStatement, c));
                    want[0].emplace_back(text);
                    break;
                }
                default: want[0].emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStatement, c))); break;
            }
        }
        if (!SameRows(got, want, why)) {
            why = "row " + std::to_string(dwRow + 1) + ": " + why;
            bSame = false;
        }
        ++dwRow;
    }
    sqlite3_finalize(pStatement);
    if (bSame && dwRow != query.GetFetchedRowCount()) {
        why = "the query fetched " + std::to_string(query.GetFetchedRowCount()) + " rows, the plain statement " +
              std::to_string(dwRow);
        bSame = false;
    }
    return bSame;
}

void BM_SampleOrderLinesQuery(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    if (!sample.Ok()) {
        state.SkipWithError(sample.Why().c_str());
        return;
    }
    SampleQuerySession session;
    std::string step, why;
    if (!session.Open(sample.Catalog(), sample.Database(), step, why) || !session.BuildOrderLines(step, why)) {
        state.SkipWithError((step + ": " + why).c_str());
        return;
    }
    // The run the program makes when a report or an export needs every row:
    // the query executed (a list query fetches its first batch only), then
    // the rest fetched batch by batch, a cancel asked after each row.
    DWORD dwLast = 0;
    const auto runAll = [&] { return session.Run(why) && session.GetQuery().FetchAllRows(dwLast); };
    // A first run warms the caches of both roads, gives the statement (read
    // while it is open: the last row closes it) and the rows the plain
    // loop's must equal.
    if (!session.Run(why)) {
        state.SkipWithError(("the query did not run: " + why).c_str());
        return;
    }
    const std::string native = NativeStatement(*session.GetQuery().GetStatement());
    if (native.empty()) {
        state.SkipWithError("the layer gave no native statement");
        return;
    }
    if (!session.GetQuery().FetchAllRows(dwLast)) {
        state.SkipWithError("the query's rows were not all fetched");
        return;
    }
    sqlite3* pDb = nullptr;
    sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr);
    if (!SameAsPlainRows(session.GetQuery(), pDb, native, why)) {
        sqlite3_close(pDb);
        state.SkipWithError(("the query's rows differ from the plain statement's: " + why).c_str());
        return;
    }
    std::vector<double> ratios, queryMs, plainMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool bRan = runAll();
        const auto t1 = Clock::now();
        const long plain = PlainStepLoop(pDb, native, std::nullopt, why);
        const auto t2 = Clock::now();
        const long fetched = static_cast<long>(session.GetQuery().GetFetchedRowCount());
        if (!bRan || plain != fetched || plain == 0) {
            state.SkipWithError(("the roads differ: query " + std::to_string(fetched) + " rows, plain " +
                                 std::to_string(plain) + " (" + why + ")")
                                    .c_str());
            break;
        }
        const double querySeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / querySeconds);
        queryMs.push_back(querySeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
    }
    sqlite3_close(pDb);
    state.counters["rows"] = static_cast<double>(session.GetQuery().GetFetchedRowCount());
    state.counters["query_ms"] = MedianOf(queryMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters["query_to_plain"] = MedianOf(ratios);
}

BENCHMARK(BM_SampleOrderLinesQuery)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("sample_query_bench", argc, argv); }
