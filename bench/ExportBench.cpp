// The delimited-text export of about 1,000,000 order lines (the sample
// database grown by 400,000 generated orders) through the export filter host
// and the Plaintab plug-in, next to a plain loop that writes the same cell
// texts (formatted by the same query columns) with fwrite. The counter
// export_to_plain is the plain loop's time over the export's; the target is
// at least 0.7.
//
// The query's rows are fetched once before the timing, so both roads read
// the same table buffer.
#include "AtQCol.h"
#include "ProductBenchMain.h"
#include "OrderLinesBench.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "output/export/DocumentExport.h"
#include "output/export/tests/ExportFakeDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr long kGrowthOrders = 400000;
using Clock = std::chrono::steady_clock;

GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

// The same texts the export sends, written with fwrite: trimmed formatted
// values, commas between them, CR LF after each row.
long PlainLoop(AtQuery& query, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return -1;
    CObList& columns = query.GetColumnList();
    std::vector<const AtQCol*> list;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        list.push_back(static_cast<const AtQCol*>(columns.GetNext(pos)));
    const DWORD rows = query.GetFetchedRowCount();
    CString text;
    for (DWORD r = 0; r < rows; ++r) {
        for (size_t c = 0; c < list.size(); ++c) {
            list[c]->GetFormattedValueText(r, text, FALSE, TRUE);
            if (c) std::fputc(',', out);
            std::fwrite(static_cast<const char*>(text), 1, static_cast<size_t>(text.GetLength()), out);
        }
        std::fwrite("\r\n", 1, 2, out);
    }
    std::fclose(out);
    return static_cast<long>(rows);
}

void BM_DelimitedExport(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    SampleQuerySession session;
    if (!FetchOrderLines(sample, session, state)) return;
    AtQuery& query = session.GetQuery();
    FakeExportDocument document(&query);
    const std::string exported = sample.Folder() + "/export.csv";
    const std::string plain = sample.Folder() + "/plain.csv";

    std::vector<double> ratios, exportMs, plainMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        BOOL bDone = FALSE;
        ExportReport(document, exported.c_str(), "Plaintab.flt", &bDone);
        const auto t1 = Clock::now();
        const long rows = PlainLoop(query, plain);
        const auto t2 = Clock::now();
        if (!bDone || rows <= 0 ||
            std::filesystem::file_size(exported) < std::filesystem::file_size(plain)) {
            state.SkipWithError("the export failed or wrote less than the plain loop");
            break;
        }
        const double exportSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / exportSeconds);
        exportMs.push_back(exportSeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
    }
    state.counters["rows"] = static_cast<double>(query.GetFetchedRowCount());
    state.counters["export_ms"] = MedianOf(exportMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters["export_to_plain"] = MedianOf(ratios);
}

BENCHMARK(BM_DelimitedExport)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("export_bench", argc, argv); }
