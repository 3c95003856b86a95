// The main job's grouped query (samples/SampleQuery.h) over a sample
// database of about 1,000,000 order lines, run the whole way a user's run
// takes (SQL generation, translation, preparation with the bound answer,
// execution, fetching into the table buffer, every value read through the
// query's columns), next to the very statement the layer sent to SQLite run
// by a plain sqlite3 step loop (prepare, bind, step, read each value). The
// counter query_to_plain is the plain loop's time over the query's; the
// target is at least 0.7.
//
// The database is built once per run in the system's temporary folder from
// samples/sample-db.sql and 400,000 further generated orders (one to four
// lines each, 2.5 on average).
#include "BrnSqlServer.h"
#include "ProductBenchMain.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "data/sql/SqlQuery.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr long kGrowthOrders = 400000;
constexpr int kYear = 2021;

using Clock = std::chrono::steady_clock;

// The sample database and its catalog, made once.
GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

// The statement the layer prepared for the engine.
std::string NativeStatement(SqlQuery& statement) {
    BrnSqlServer& server = statement.GetServer();
    int nCount = 0;
    BrnHandle list = nullptr;
    std::string text;
    if (server.RequestNativeSqlInfo(statement.GetRequest(), &nCount, &list) != BRN_OK || list == nullptr) return text;
    auto* pHandles = static_cast<BrnHandle*>(server.BrnServLock(list));
    for (int i = 0; i < nCount && pHandles != nullptr; ++i) {
        // The last statement is the query; any before it make snapshot
        // tables readable (none here).
        if (const auto* lpsz = static_cast<const char*>(server.BrnServLock(pHandles[i]))) text = lpsz;
        server.BrnServUnlock(pHandles[i]);
        server.BrnServFreeHandle(pHandles[i]);
    }
    server.BrnServUnlock(list);
    server.BrnServFreeHandle(list);
    return text;
}

// The plain loop: the statement prepared, every parameter bound to the
// year, each row stepped and each of its values read. Answers the rows.
long PlainLoop(sqlite3* pDb, const std::string& sql, std::string& why) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(pDb);
        return -1;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(pStatement); ++i) sqlite3_bind_int(pStatement, i, kYear);
    long rows = 0;
    double sink = 0;
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(pStatement); ++c) {
            switch (sqlite3_column_type(pStatement, c)) {
                case SQLITE_INTEGER: sink += static_cast<double>(sqlite3_column_int64(pStatement, c)); break;
                case SQLITE_FLOAT: sink += sqlite3_column_double(pStatement, c); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes(pStatement, c); break;
                default: break;
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(sink);
    sqlite3_finalize(pStatement);
    return rows;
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
    PlainLoop(pDb, native, why);

    // Each iteration times both roads one after the other; the ratio is the
    // median of the iterations' ratios, so that a burst of load on a shared
    // machine in one iteration does not decide it.
    std::vector<double> ratios, queryMs, plainMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool bRan = session.Run(why);
        const SampleTable table = FetchedTable(session.GetQuery());
        const auto t1 = Clock::now();
        const long plain = PlainLoop(pDb, native, why);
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

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("sample_query_bench", argc, argv); }
