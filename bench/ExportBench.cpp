// The delimited-text export of about 1,000,000 order lines (the sample
// database grown by 400,000 generated orders): the whole road of the
// program (the order-lines query run on SQLite, its rows fetched, each
// value formatted by its column's display format and written through the
// export filter host and the Plaintab plug-in) against a plain C loop over
// the same rows: the statement the layer sent to SQLite stepped with
// sqlite3's own calls and the same bytes written with stdio (its own
// printf of each value, nothing of the program's). The files are compared
// byte for byte before any figure counts.
//
// Counters: csv_to_plain, the plain loop's time over the program's (target
// at least 0.7); csv_over_sqlite3, the program's time over that of the
// sqlite3 command line's CSV output of the same statement (target below 1:
// faster), when the sqlite3 program is installed.
#include "PlainSqliteLoop.h"
#include "ProductBenchMain.h"
#include "OrderLinesBench.h"
#include "BenchProcess.h"
#include "output/export/DocumentExport.h"
#include "output/export/tests/ExportFakeDocument.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kGrowthOrders = 400000;
using Clock = std::chrono::steady_clock;

GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two texts differ, for the benchmark's error.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool bA = static_cast<bool>(std::getline(ia, la));
        const bool bB = static_cast<bool>(std::getline(ib, lb));
        if (!bA && !bB) return "no difference";
        if (la != lb || bA != bB) return "line " + std::to_string(n) + ": \"" + la + "\" against \"" + lb + "\"";
    }
}

// The plain C loop: each row of the statement, its values written as the
// export writes them (texts as they stand, integers in decimal, a date as
// mm/dd/yyyy, the price with its two decimals), commas between them and
// CR LF after each row, through one stdio buffer, after the line of the
// column headings.
long PlainLoop(sqlite3* pDb, const std::string& sql, const std::string& path) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) return -1;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        sqlite3_finalize(pStatement);
        return -1;
    }
    static char buffer[1 << 16];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    std::fputs("Region Name,Line Name,Order Id,Order Date,Quantity,Unit Price\r\n", out);
    long rows = 0;
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        // Region name, line name, order id, order date, quantity, unit price.
        const auto* region = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 0));
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 1));
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 3));
        int year = 0, month = 0, day = 0;
        if (date != nullptr) std::sscanf(date, "%d-%d-%d", &year, &month, &day);
        std::fprintf(out, "%s,%s,%lld,%02d/%02d/%04d,%lld,%.2f\r\n", region != nullptr ? region : "",
                     line != nullptr ? line : "", static_cast<long long>(sqlite3_column_int64(pStatement, 2)), month,
                     day, year, static_cast<long long>(sqlite3_column_int64(pStatement, 4)),
                     sqlite3_column_double(pStatement, 5));
        ++rows;
    }
    sqlite3_finalize(pStatement);
    return std::fclose(out) == 0 ? rows : -1;
}

void BM_DelimitedExport(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    SampleQuerySession session;
    if (!OpenOrderLines(sample, session, state)) return;
    AtQuery& query = session.GetQuery();
    const std::string native = NativeStatement(*query.GetStatement());
    sqlite3* pDb = nullptr;
    if (native.empty() || sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("no native statement or no database for the plain loop");
        sqlite3_close(pDb);
        return;
    }
    FakeExportDocument document(&query);
    const std::string exported = sample.Folder() + "/export.csv";
    const std::string plain = sample.Folder() + "/plain.csv";
    const std::string cli = sample.Folder() + "/sqlite3.csv";
    const bool bHaveCli = std::filesystem::exists("/usr/bin/sqlite3");

    std::vector<double> ratios, cliRatios, exportMs, plainMs, cliMs;
    std::string why;
    for (auto _ : state) {
        // The program's road from the query's run to the written file.
        const auto t0 = Clock::now();
        std::string runWhy;
        const bool bRan = session.Run(runWhy);
        BOOL bDone = FALSE;
        if (bRan) ExportReport(document, exported.c_str(), "Plaintab.flt", &bDone);
        const auto t1 = Clock::now();
        const long rows = PlainLoop(pDb, native, plain);
        const auto t2 = Clock::now();
        if (!bRan || !bDone || rows <= 0) {
            state.SkipWithError(("the export or the plain loop failed " + runWhy).c_str());
            break;
        }
        const std::string a = FileText(exported), b = FileText(plain);
        if (a != b) {
            why = "the export and the plain loop wrote other bytes: " + FirstDifference(a, b);
            state.SkipWithError(why.c_str());
            break;
        }
        const double exportSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / exportSeconds);
        exportMs.push_back(exportSeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
        if (bHaveCli) {
            // The command line tool's own CSV of the same statement.
            const auto t3 = Clock::now();
            const int status = RunPeerProgram({"/usr/bin/sqlite3", "-csv", sample.Database(), native}, cli);
            const auto t4 = Clock::now();
            if (status != 0 || std::filesystem::file_size(cli) < a.size() / 2) {
                state.SkipWithError("sqlite3 -csv failed or wrote too little");
                break;
            }
            const double cliSeconds = std::chrono::duration<double>(t4 - t3).count();
            cliMs.push_back(cliSeconds * 1e3);
            cliRatios.push_back(exportSeconds / cliSeconds);
        }
    }
    sqlite3_close(pDb);
    state.counters["rows"] = static_cast<double>(query.GetFetchedRowCount());
    state.counters["export_ms"] = MedianOf(exportMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters["csv_to_plain"] = MedianOf(ratios);
    if (!cliMs.empty()) {
        state.counters["sqlite3_cli_ms"] = MedianOf(cliMs);
        state.counters["csv_over_sqlite3"] = MedianOf(cliRatios);
    }
    std::printf("CSV: %u rows, program %.0f ms, plain %.0f ms, csv_to_plain %.3f (goal 0.7)", static_cast<unsigned>(query.GetFetchedRowCount()),
                MedianOf(exportMs), MedianOf(plainMs), MedianOf(ratios));
    if (!cliMs.empty())
        std::printf(", sqlite3 -csv %.0f ms, program over it %.3f (goal below 1)", MedianOf(cliMs), MedianOf(cliRatios));
    std::printf("\n");
    std::fflush(stdout);
}

BENCHMARK(BM_DelimitedExport)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("export_bench", argc, argv); }
