// Page 1 of a form report (a page header, a body of cells repeating 3
// across by 5 down once per row, a page footer) formatted over a query of
// 1,000,000 rows and over one of 10,000 rows. Formatting a page reads only
// the rows the page shows, so the two take the same time: the counter
// million_to_ten_thousand is the first time over the second, and the
// target is at most 1.2. Each timing formats the first page 200 times.
//
// The rows are stored in the queries' table buffers once, before the
// timing.
#include "ProductBenchMain.h"
#include "output/instances/InRepFr.h"
#include "output/instances/PageLayout.h"
#include "output/instances/tests/PageTestReport.h"

#include "GdiDC.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPagesPerTiming = 200;

// Seconds to format the first page kPagesPerTiming times; the keys the
// last page showed.
double FormatFirstPages(AtRepFr& report, CDC* pDC, DWORD& rdwHighest) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kPagesPerTiming; ++i) {
        std::unique_ptr<InRepFr> pPage(FormatReportPage(report, pDC, 0, FORM_PAGE_FIRST, nullptr));
        pPage->GetHighestKey(rdwHighest);
        benchmark::DoNotOptimize(pPage.get());
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_FirstPageOfAFormReport(benchmark::State& state) {
    insttest::PlainLayoutServices services;
    std::unique_ptr<CDC> pDC = CDC::CreateScreenInformation();
    insttest::PageReportOptions big;
    big.nRows = 1000000;
    insttest::PageReportOptions small;
    small.nRows = 10000;
    insttest::PageTestReport million(big);
    insttest::PageTestReport tenThousand(small);

    std::vector<double> ratios, millionMs, tenThousandMs;
    for (auto _ : state) {
        DWORD dwMillion = 0;
        DWORD dwTen = 0;
        const double tMillion = FormatFirstPages(million.report, pDC.get(), dwMillion);
        const double tTen = FormatFirstPages(tenThousand.report, pDC.get(), dwTen);
        if (dwMillion != 14 || dwTen != 14) {
            state.SkipWithError("page 1 did not show rows 1 to 15");
            break;
        }
        ratios.push_back(tMillion / tTen);
        millionMs.push_back(tMillion * 1e3 / kPagesPerTiming);
        tenThousandMs.push_back(tTen * 1e3 / kPagesPerTiming);
    }
    state.counters["million_page_ms"] = MedianOf(millionMs);
    state.counters["ten_thousand_page_ms"] = MedianOf(tenThousandMs);
    state.counters["million_to_ten_thousand"] = MedianOf(ratios);
}

BENCHMARK(BM_FirstPageOfAFormReport)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("page_format_bench", argc, argv); }
