// Rows per second fetched through a SQL statement into the table buffer, next to a
// plain engine loop that reads the same columns into the same row layout, in
// the same run: sqlite3_step with sqlite3_column_* on SQLite, libpq in
// single-row mode on PostgreSQL (when ZEL_PG_* name a server, as
// scripts/pg-test-server.sh prints them).
//
// The rows: an integer, a big integer, a double, a 20-character text and a
// timestamp. Each engine runs at 10,000 and at 1,000,000 rows; the counters
// give both rates, their ratio, the time per row (and how much longer it is
// at 1,000,000 rows than at 10,000 in the same run, for the layer and for the
// plain loop), and the peak resident
// memory of the process next to the memory setting of the table buffer.
#include "BenchSupport.h"
#include "ProductBenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>


namespace {

// Processor time of the calling thread: unlike the clock on the wall it does
// not grow while other processes of a busy machine hold the processor.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr long kSmallRows = 10000;

// The time per row of a few fetches of the small table, in nanoseconds (the
// median), on the wall and in the thread's processor time; 0 when a fetch
// misses rows.
struct SmallTimes {
    double ns = 0.0, cpuNs = 0.0;
};
template <typename Fetch> SmallTimes SmallNsPerRow(Fetch fetch) {
    std::vector<double> ns, cpu;
    for (int k = 0; k < 5; ++k) {
        const double c0 = ThreadSeconds();
        const auto t0 = BenchClock::now();
        if (fetch() != kSmallRows) return {};
        ns.push_back(std::chrono::duration<double>(BenchClock::now() - t0).count() * 1e9 / kSmallRows);
        cpu.push_back((ThreadSeconds() - c0) * 1e9 / kSmallRows);
    }
    return {MedianOf(ns), MedianOf(cpu)};
}

// One benchmark run per engine and size; the table is made once per size.
// A run of the large table also fetches the small one between its
// iterations, so that the two times per row are taken under the same load
// of a shared machine.
void RunEngine(benchmark::State& state, BenchEngine engine) {
    const long rows = state.range(0);
    BenchDatabase db;
    std::string why;
    if (!db.Create(engine, rows, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    BenchLayer layer;
    if (!layer.Attach(db, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    db.PlainLoop();  // both roads then start with the engine's caches warm
    BenchDatabase smallDb;
    BenchLayer smallLayer;
    const bool alongside = rows > kSmallRows;
    if (alongside && (!smallDb.Create(engine, kSmallRows, why) || !smallLayer.Attach(smallDb, why))) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Each iteration times both roads one after the other; the ratio is the
    // median of the iterations' ratios, so that a burst of load on a shared
    // machine in one iteration does not decide it.
    std::vector<double> ratios, layerNs, layerCpuNs, gaps, cpuGaps, plainGaps;
    for (auto _ : state) {
        const SmallTimes small = alongside ? SmallNsPerRow([&] { return smallLayer.FetchAllIntoTableBuffer(); })
                                           : SmallTimes{};
        const double smallPlainNs = alongside ? SmallNsPerRow([&] { return smallDb.PlainLoop(); }).ns : 0.0;
        const double c0 = ThreadSeconds();
        const auto t0 = BenchClock::now();
        const long got = layer.FetchAllIntoTableBuffer();
        const auto t1 = BenchClock::now();
        const double c1 = ThreadSeconds();
        const long plain = db.PlainLoop();
        const auto t2 = BenchClock::now();
        if (got != rows || plain != rows) {
            state.SkipWithError(("row count differs: layer " + std::to_string(got) + ", plain " +
                                 std::to_string(plain) + ", table " + std::to_string(rows)).c_str());
            return;
        }
        const double layerSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / layerSeconds);
        layerNs.push_back(layerSeconds * 1e9 / static_cast<double>(rows));
        layerCpuNs.push_back((c1 - c0) * 1e9 / static_cast<double>(rows));
        if (small.ns > 0.0) gaps.push_back(layerNs.back() / small.ns - 1.0);
        if (small.cpuNs > 0.0) cpuGaps.push_back(layerCpuNs.back() / small.cpuNs - 1.0);
        if (smallPlainNs > 0.0) plainGaps.push_back(plainSeconds * 1e9 / static_cast<double>(rows) / smallPlainNs - 1.0);
    }
    state.counters["layer_to_plain"] = MedianOf(ratios);
    state.counters["layer_ns_per_row"] = MedianOf(layerNs);
    // The layer's own processor time per row (the server's work on
    // PostgreSQL is not in it): what the time per row is without the load.
    state.counters["layer_cpu_ns_per_row"] = MedianOf(layerCpuNs);
    // How much longer a row takes here than at 10,000 rows (0.2 is 20 %).
    if (alongside) state.counters["per_row_over_10k"] = MedianOf(gaps);
    // The same in the layer's own processor time.
    if (alongside) state.counters["cpu_per_row_over_10k"] = MedianOf(cpuGaps);
    // The same for the plain loop: what the engine itself gives away on a
    // short result (a query's start on the server, the first rows' wait).
    if (alongside) state.counters["plain_per_row_over_10k"] = MedianOf(plainGaps);
    state.counters["peak_rss_mb"] = BenchPeakResidentBytes() / 1048576.0;
    state.counters["memory_setting_mb"] = layer.MemorySettingBytes() / 1048576.0;
    state.counters["page_file_mb"] = layer.PageFileBytes() / 1048576.0;
}

void BM_Sqlite(benchmark::State& state) { RunEngine(state, BenchEngine::Sqlite); }
void BM_PostgreSQL(benchmark::State& state) { RunEngine(state, BenchEngine::Postgres); }

BENCHMARK(BM_Sqlite)->Arg(10000)->Iterations(51)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite)->Arg(1000000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgreSQL)->Arg(10000)->Iterations(51)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgreSQL)->Arg(1000000)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

// The product's services first: the statements reach the SQL environment's
// host, which nothing installs by itself.
int main(int argc, char** argv) { return RunProductBenchmarks("data_fetch_bench", argc, argv); }
