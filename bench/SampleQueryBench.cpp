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
#include "PlainSqliteLoop.h"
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

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("sample_query_bench", argc, argv); }
