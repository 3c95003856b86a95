// Translation time of a 40-column grouped statement with program aggregates
// (parse, resolve against the database, lower into window levels, print)
// next to the time the engine takes to run it over 100,000 rows through the
// layer; the ratio of the two is printed at the end of the run.
#include "BrnSqlServer.h"
#include "BrnSqliteTools.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

constexpr int kRows = 100000;

// The process id in the name keeps runs at the same time apart. The folder is made on the first
// call and main removes it at the end.
std::string Folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("brn-translate-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// FACTS: five grouping columns of small ranges and fifteen values.
std::string Database() {
    // The file is built on the first call and reused. Both benchmarks ask for it before their
    // timed loops, so building it is not measured.
    static const std::string path = [] {
        std::string script = "CREATE TABLE \"FACTS\" (";
        for (int g = 1; g <= 5; ++g) script += "\"G" + std::to_string(g) + "\" INTEGER, ";
        for (int v = 1; v <= 15; ++v) script += "\"V" + std::to_string(v) + "\" INTEGER" + (v < 15 ? ", " : ");");
        // The recursion yields i from 1 to 100,000. The moduli 3, 7, 11, 13 and 2 share no factor,
        // so the five keys form 3 * 7 * 11 * 13 * 2 = 6,006 groups of 16 or 17 rows.
        script += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
                  ") INSERT INTO \"FACTS\" SELECT i % 3, i % 7, i % 11, i % 13, i % 2";
        // For V1 the factor is 8, so i = 126 stores 1008 % 1000 = 8.
        for (int v = 1; v <= 15; ++v) script += ", (i * " + std::to_string(v + 7) + ") % 1000";
        script += " FROM n;";
        const std::string file = Folder() + "/facts.db";
        std::string error;
        if (!BrnCreateSqliteDatabase(file, script, error)) std::fprintf(stderr, "cannot build the database: %s\n", error.c_str());
        return file;
    }();
    return path;
}

// An inner select grouped by the database, an outer one with program
// aggregates over its names: 5 groups + 15 sums + 20 program aggregates.
std::string Statement() {
    // The inner select names its columns c1 to c5 for the keys and c6 to c20 for the sums; the
    // outer select refers to them by these names.
    std::string inner = "SELECT ";
    for (int g = 1; g <= 5; ++g) inner += "T1.\"G" + std::to_string(g) + "\" AS c" + std::to_string(g) + ",";
    for (int v = 1; v <= 15; ++v)
        inner += "SUM(T1.\"V" + std::to_string(v) + "\") AS c" + std::to_string(5 + v) + (v < 15 ? "," : "");
    inner += "\nFROM \"FACTS\" T1\nGROUP BY T1.\"G1\",T1.\"G2\",T1.\"G3\",T1.\"G4\",T1.\"G5\"\n"
             "ORDER BY c1 ASC,c2 ASC,c3 ASC,c4 ASC,c5 ASC";
    std::string outer = "SELECT ";
    for (int c = 1; c <= 20; ++c) outer += "c" + std::to_string(c) + " AS c" + std::to_string(c) + ",\n       ";
    const char* const kAggregates[] = {
        "XSUM(c6 for c1)", "XSUM(c7 for c1,c2)", "RSUM(c8 for c1)", "RSUM(c9)", "XAVG(c10 for c1)",
        "XMIN(c11 for c2)", "XMAX(c12 for c2)", "XCOUNT('a' for c1)", "XCOUNT(c13 for c1,c2)", "XRANK(c14 for c1)",
        "XPERC(c15 for c1)", "XNTILE(c16,4 for c1)", "XTERTILE(c17 for c2)", "XRATIO(c18 for c1,c2)",
        "XMOVINGAVG(c19,3 for c1)", "XMOVINGSUM(c20,3 for c1)", "RDIFF(c6 for c1)", "XSTDDEV(c7 for c1)",
        "XSUM(c8 at c1,c2 for c1)", "RCOUNT(c9 for c1)"};
    // Numbering goes on after the twenty columns passed through, so the twenty aggregates become
    // c21 to c40. The test for 40 leaves out the comma after the last one, so it has to change if
    // the list grows or shrinks.
    int n = 21;
    for (const char* a : kAggregates) {
        outer += std::string(a) + " AS c" + std::to_string(n);
        outer += n < 40 ? ",\n       " : "";
        ++n;
    }
    return outer + "\nFROM \n(" + inner + "\n) D1\n";
}

// Totals live outside the benchmarks because the library may call a benchmark function several
// times while it settles the iteration count. Mean gives 0 when nothing was counted.
struct Timing {
    double total = 0;
    long long count = 0;
    double Mean() const { return count ? total / static_cast<double>(count) : 0; }
};
Timing g_translate, g_execute;

class Server {
public:
    Server() {
        long mustReport = 0;
        server.Initialize(&mustReport, "");
        if (server.AttachDirect("Bench", Database().c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr) != BRN_OK)
            std::fprintf(stderr, "cannot attach the database\n");
    }
    ~Server() { server.Terminate(); }
    BrnSqlServer server;
};

// Translation alone: parse, resolve (the table's columns come from the
// engine), lower and print.
void BM_TranslateStatement(benchmark::State& state) {
    BrnBackendError err;
    auto conn = BrnOpenSqlite(Database(), err);
    if (!conn) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // The session works on the open connection, so the connection is declared first and outlives
    // it.
    BrnSession session(*conn, BrnEngine::Sqlite);
    const BrnDialect& dialect = *BrnFindDialect("SL");
    const std::string sql = Statement();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BrnTranslation out;
        std::string error;
        if (!BrnTranslateSql(dialect, sql, out, error, &session)) state.SkipWithError(error.c_str());
        // Keeps the optimizer from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(out.sql.data());
        const auto t1 = std::chrono::steady_clock::now();
        g_translate.total += std::chrono::duration<double>(t1 - t0).count();
        ++g_translate.count;
    }
}
BENCHMARK(BM_TranslateStatement)->Unit(benchmark::kMicrosecond);

void BM_RunStatement(benchmark::State& state) {
    Server s;
    // Declared after the server, so the request is destroyed before the server it points to.
    BrnRequest req(&s.server);
    const std::string sql = Statement();
    req.Initialize(0);
    req.SetSqlText(sql.c_str());
    // Preparing happens once, before the clock, so the execution time holds no translation.
    if (req.PrepareRequest() != 1) {
        state.SkipWithError("the statement does not prepare");
        return;
    }
    // The extra byte keeps the buffer from being empty, whatever row size the request reports.
    std::vector<BYTE> buffer(static_cast<size_t>(req.GetRowSize()) * 256 + 1);
    long long rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Starts the prepared request anew for another opening; the statement is not prepared
        // again.
        req.Initialize(1);
        s.server.DeclareCursor(req, 0, 0, 0);
        s.server.OpenAsyncCursor(req, FALSE);
        while (s.server.OpenResult(req) == BRN_RUNNING) std::this_thread::yield();
        for (;;) {
            s.server.PrepareSqlBuffer(256, buffer.data(), buffer.size());
            unsigned long got = 0;
            int error = 0;
            const int more = s.server.BulkFetch(req, &got, &error);
            rows += static_cast<long long>(got);
            if (error || !more) break;
        }
        s.server.CursorClose(req);
        const auto t1 = std::chrono::steady_clock::now();
        g_execute.total += std::chrono::duration<double>(t1 - t0).count();
        ++g_execute.count;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(std::max<long long>(1, g_execute.count));
}
BENCHMARK(BM_RunStatement)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio needs both means, so nothing is printed when a filter left out one of the
    // benchmarks.
    if (g_translate.count && g_execute.count)
        std::printf("translation %.3f ms per statement, execution over %d rows %.3f ms: ratio %.5f\n",
                    g_translate.Mean() * 1000, kRows, g_execute.Mean() * 1000, g_translate.Mean() / g_execute.Mean());
    // The error code overload keeps a folder that cannot be removed from throwing at exit.
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
