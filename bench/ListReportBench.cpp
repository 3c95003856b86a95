// Every page of the grouped revenue list report (samples/SampleQuery.h,
// BuildRevenueListQuery: one row per order line, grouped by region, the
// region's revenue in its group footer) formatted in reading order, the way
// the publishers take them (PageIterMech), over a sample database of about
// 1,000,000 order lines and over one of about 10,000, through the real query
// on SQLite: the rows come from the query's table buffer as the pages ask
// for them.
//
// Formatting a page reads only the rows it shows and keeps nothing of the
// pages before, so the time per page does not grow with the result and the
// memory stays within the table buffer's memory setting: the counter
// million_to_ten_thousand is the time per page over 1,000,000 rows divided
// by that over 10,000 (target at most 1.2), growth_mb the resident memory
// the formatting added at its peak over 1,000,000 rows (target at most the
// memory setting, memory_setting_mb, plus 64 MB).
//
// The databases are built once per run in the system's temporary folder,
// and each query runs once before its timing.
#include "ProcessMemory.h"
#include "ProductBenchMain.h"
#include "SampleGrownDatabase.h"
#include "RevenueListReport.h"
#include "SampleQuery.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/tests/MeasuredTextServices.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtQCol.h"
#include "GdiDC.h"
#include "data/memory/ResultMemorySettings.h"
#include "data/sql/SqlEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kLargeGrowthOrders = 400000;  // about 1,000,000 order lines
constexpr long kSmallGrowthOrders = 4000;    // about 10,000

GrownSampleDatabase& Database(long growthOrders) {
    static GrownSampleDatabase large(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kLargeGrowthOrders);
    static GrownSampleDatabase small(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kSmallGrowthOrders);
    return growthOrders == kLargeGrowthOrders ? large : small;
}

struct PagesRun {
    bool ok = false;
    std::string why;
    long orderLines = 0;
    long pages = 0;
    DWORD lastKey = 0;
    double seconds = 0;
    std::uint64_t residentBefore = 0;
    std::uint64_t peakResident = 0;
};

// Every page of the report over the database, timed after the query ran.
PagesRun FormatPagesOf(long growthOrders, CDC* pDC) {
    PagesRun run;
    GrownSampleDatabase& sample = Database(growthOrders);
    if (!sample.Ok()) {
        run.why = sample.Why();
        return run;
    }
    run.orderLines = sample.OrderLines();
    SampleQuerySession session;
    std::string step;
    if (!session.Open(sample.Catalog(), sample.Database(), step, run.why) || !session.BuildRevenueList(step, run.why)) {
        run.why = step + ": " + run.why;
        return run;
    }
    RevenueListReport list(session.GetQuery());
    if (list.Mediator().EnsureQueryData() != 1) {
        run.why = "the query did not run";
        return run;
    }
    run.residentBefore = BenchStatusBytes("VmRSS");
    BenchResetPeakResident();
    const auto t0 = Clock::now();
    PageIterMech pages(list.report, pDC, INT_MAX, 0);
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        DWORD dwKey = 0;
        if (pages.Current()->GetHighestKey(dwKey)) run.lastKey = dwKey;
        // Every page shows at least one row: more pages than rows never end.
        if (++run.pages > run.orderLines) {
            run.why = "the pages do not end (" + std::to_string(run.pages) + " pages, row " +
                      std::to_string(run.lastKey) + " last)";
            return run;
        }
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    run.peakResident = BenchStatusBytes("VmHWM");
    run.ok = run.pages > 0;
    if (!run.ok) run.why = "no page was formatted";
    return run;
}

// The program's SQL environment keeps its connection by the database's
// name, which both sample databases share: each run gets a new one.
PagesRun FormatEveryPage(long growthOrders, CDC* pDC) {
    PagesRun run = FormatPagesOf(growthOrders, pDC);
    DestroySqlEnvironment();
    return run;
}

void BM_EveryPageOfTheRevenueList(benchmark::State& state) {
    insttest::PlainLayoutServices layout;
    BenchTextServices texts;
    std::unique_ptr<CDC> pDC = CDC::CreateReferencePrinter();
    for (auto _ : state) {
        const PagesRun small = FormatEveryPage(kSmallGrowthOrders, pDC.get());
        const PagesRun large = FormatEveryPage(kLargeGrowthOrders, pDC.get());
        for (const PagesRun* p : {&small, &large}) {
            if (!p->ok) {
                state.SkipWithError(p->why.c_str());
                return;
            }
            // The pages hold every order line once: the last page shows the
            // last row.
            if (static_cast<long>(p->lastKey) + 1 != p->orderLines) {
                state.SkipWithError(("the pages ended at row " + std::to_string(p->lastKey) + " of " +
                                     std::to_string(p->orderLines))
                                        .c_str());
                return;
            }
        }
        const double smallPageMs = small.seconds * 1e3 / static_cast<double>(small.pages);
        const double largePageMs = large.seconds * 1e3 / static_cast<double>(large.pages);
        state.counters["order_lines"] = static_cast<double>(large.orderLines);
        state.counters["pages"] = static_cast<double>(large.pages);
        state.counters["pages_per_second"] = static_cast<double>(large.pages) / large.seconds;
        state.counters["ten_thousand_page_ms"] = smallPageMs;
        state.counters["million_page_ms"] = largePageMs;
        state.counters["million_to_ten_thousand"] = largePageMs / smallPageMs;
        state.counters["peak_rss_mb"] = static_cast<double>(large.peakResident) / 1048576.0;
        state.counters["growth_mb"] =
            static_cast<double>(large.peakResident - std::min(large.peakResident, large.residentBefore)) / 1048576.0;
        state.counters["memory_setting_mb"] = ResultMemorySettings::Read().memoryBudgetBytes / 1048576.0;
    }
}

BENCHMARK(BM_EveryPageOfTheRevenueList)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("list_report_bench", argc, argv); }
