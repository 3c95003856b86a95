// The grouped revenue list report (bench/RevenueListReport.h) over a sample
// database of about 1,000,000 order lines, scrolled in screen layout the
// way its window scrolls it: the list's instance with its band window
// (view/ListScrollModel.h) over the list frame's band builders
// (view/ListInstanceBandSource.h), a window down at a time to the list's
// end and a window up at a time back to its start. The rows come from the
// query's table buffer as the bands ask for them: the query runs first and
// fetches on demand while the list scrolls.
//
// Counters: slowest_step_ms, the slowest scroll (target under 100 ms), with
// its index and the median and 99.9th percentile of the steps;
// growth_mb, the resident memory the scrolling added at its peak (target at
// most the query's memory setting, memory_setting_mb, plus 64 MB); and
// scroll_to_plain, the whole scroll's time over that of a plain sqlite3
// step loop over the statement the layer sent, run alongside.
//
// A second benchmark scrolls the same list over about 100,000 order lines
// as its window does (view/ListScroller.h: the page's list instance shows
// the window's bands): lines as the keys and the wheel move it, windows as
// Page Down, jumps of the bar's thumb across its range, then to the end and
// back to the start. Counters: the slowest step of each kind
// (slowest_line_ms, slowest_window_ms, slowest_jump_ms, end_ms, home_ms;
// target under 100 ms each) and slowest_step_ms over all of them, and
// scroll_to_plain, the steps' time over the plain loop's.
//
// The databases are built once per run in the system's temporary folder.
#include "PlainSqliteLoop.h"
#include "ProcessMemory.h"
#include "ProductBenchMain.h"
#include "RevenueListReport.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"

#include "view/ListInstanceBandSource.h"
#include "view/ListScrollModel.h"
#include "view/ListScroller.h"

#include "layout/model/AtFormFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "GdiDC.h"
#include "data/memory/ResultMemorySettings.h"
#include "data/sql/SqlEnvironment.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kGrowthOrders = 400000;  // about 1,000,000 order lines
// The list's body in the window: 18 by 20 cm (tenths of a millimetre).
const CRect kBody(0, 0, 1800, 2000);

GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

constexpr long kWindowGrowthOrders = 40000;  // about 100,000 order lines

GrownSampleDatabase& WindowSample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kWindowGrowthOrders);
    return sample;
}

struct ScrollRun {
    bool ok = false;
    std::string why;
    long stepsDown = 0;
    long stepsUp = 0;
    uint64_t lastRowKey = 0;
    double seconds = 0;
    std::vector<double> stepSeconds;  // every scroll's time, in order
    std::uint64_t residentBefore = 0;
    std::uint64_t peakResident = 0;
    std::string nativeStatement;
};

// Scrolls by windows in the direction (3 down, 2 up) until the window's
// edge in that direction stays; answers the steps.
long ScrollToTheEdge(ListScrollModel& list, int nCode, std::vector<double>& stepSeconds) {
    long steps = 0;
    for (;;) {
        const uint64_t edgeBefore = nCode == 3 ? list.Bands().back().id : list.Bands().front().id;
        const auto t0 = Clock::now();
        list.OnVScroll(nCode, 0);
        stepSeconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        const uint64_t edge = nCode == 3 ? list.Bands().back().id : list.Bands().front().id;
        if (edge == edgeBefore) return steps;
        ++steps;
    }
}

ScrollRun ScrollTheList(GrownSampleDatabase& sample) {
    ScrollRun run;
    SampleQuerySession session;
    std::string step;
    if (!session.Open(sample.Catalog(), sample.Database(), step, run.why) || !session.BuildRevenueList(step, run.why)) {
        run.why = step + ": " + run.why;
        return run;
    }
    RevenueListReport report(session.GetQuery());
    report.report.SetScreenLayout(TRUE);
    std::unique_ptr<CDC> pDC = CDC::CreateScreenInformation();
    SetTenthMillimetreMapping(*pDC, 100);
    // The query runs and fetches its first rows only.
    if (report.Mediator().EnsureQueryData() != 1) {
        run.why = "the query did not run";
        return run;
    }
    if (SqlQuery* pStatement = session.GetQuery().GetStatement()) run.nativeStatement = NativeStatement(*pStatement);
    run.residentBefore = BenchStatusBytes("VmRSS");
    BenchResetPeakResident();
    const auto t0 = Clock::now();
    {
        InListFr instance(pDC.get(), &report.List(), POINT{0, 0}, 0, nullptr);
        ListInstanceBandSource source(report.List(), pDC.get(), instance);
        ListScrollModel list(source, kBody, 0, 5, {500, 500, 300, 200, 250});
        list.Fill();
        if (list.Bands().empty()) {
            run.why = "the list shows no band";
            return run;
        }
        const ListBand first = list.Bands().front();
        run.stepsDown = ScrollToTheEdge(list, 3, run.stepSeconds);
        run.lastRowKey = list.Bands().back().key;
        run.stepsUp = ScrollToTheEdge(list, 2, run.stepSeconds);
        // The source may have built the first band again under a new id.
        const ListBand& head = list.Bands().front();
        if (head.key != first.key || head.height != first.height || list.VerticalBar().pos != list.VerticalBar().min) {
            run.why = "the way back did not end at the first band";
            return run;
        }
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    run.peakResident = BenchStatusBytes("VmHWM");
    run.ok = true;
    return run;
}

void BM_ScrollTheRevenueListToItsEndAndBack(benchmark::State& state) {
    insttest::PlainLayoutServices layout;
    BenchTextServices texts;
    GrownSampleDatabase& sample = Sample();
    if (!sample.Ok()) {
        state.SkipWithError(sample.Why().c_str());
        return;
    }
    for (auto _ : state) {
        const ScrollRun run = ScrollTheList(sample);
        // The program's SQL environment keeps its connection by the
        // database's name: each run gets a new one.
        DestroySqlEnvironment();
        if (!run.ok) {
            state.SkipWithError(run.why.c_str());
            return;
        }
        // The footer of the last region ends the list; its key is the last row's.
        if (static_cast<long>(run.lastRowKey) + 1 != sample.OrderLines()) {
            state.SkipWithError(("the list ended at row " + std::to_string(run.lastRowKey) + " of " +
                                 std::to_string(sample.OrderLines()))
                                    .c_str());
            return;
        }
        std::string why;
        sqlite3* pDb = nullptr;
        sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr);
        const auto t0 = Clock::now();
        const long plainRows = PlainStepLoop(pDb, run.nativeStatement, std::nullopt, why);
        const double plainSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        sqlite3_close(pDb);
        if (plainRows != sample.OrderLines()) {
            state.SkipWithError(("the plain loop read " + std::to_string(plainRows) + " rows " + why).c_str());
            return;
        }
        state.counters["order_lines"] = static_cast<double>(sample.OrderLines());
        state.counters["steps"] = static_cast<double>(run.stepsDown + run.stepsUp);
        state.counters["steps_down"] = static_cast<double>(run.stepsDown);
        state.counters["scroll_s"] = run.seconds;
        std::vector<double> sorted = run.stepSeconds;
        std::sort(sorted.begin(), sorted.end());
        const auto slowest = std::max_element(run.stepSeconds.begin(), run.stepSeconds.end());
        state.counters["slowest_step_ms"] = *slowest * 1e3;
        // Which scroll it was (from 0, down first), and the steps' spread.
        state.counters["slowest_step_index"] = static_cast<double>(slowest - run.stepSeconds.begin());
        state.counters["median_step_ms"] = sorted[sorted.size() / 2] * 1e3;
        state.counters["p999_step_ms"] = sorted[sorted.size() * 999 / 1000] * 1e3;
        state.counters["plain_loop_s"] = plainSeconds;
        state.counters["scroll_to_plain"] = run.seconds / plainSeconds;
        state.counters["peak_rss_mb"] = static_cast<double>(run.peakResident) / 1048576.0;
        state.counters["growth_mb"] =
            static_cast<double>(run.peakResident - std::min(run.peakResident, run.residentBefore)) / 1048576.0;
        state.counters["memory_setting_mb"] = ResultMemorySettings::Read().memoryBudgetBytes / 1048576.0;
    }
}

BENCHMARK(BM_ScrollTheRevenueListToItsEndAndBack)->Iterations(1)->Unit(benchmark::kSecond);

// ---- scrolled as the window does ----

struct WindowScrollRun {
    bool ok = false;
    std::string why;
    double slowestLine = 0, slowestWindow = 0, slowestJump = 0, end = 0, home = 0;
    double seconds = 0;
    long steps = 0;
    std::string nativeStatement;
};

// Times one step; false when the step moved nothing.
template <class Step>
bool TimedStep(WindowScrollRun& run, double& rSlowest, Step step) {
    const auto t0 = Clock::now();
    const bool bMoved = step();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    rSlowest = std::max(rSlowest, seconds);
    run.seconds += seconds;
    ++run.steps;
    return bMoved;
}

WindowScrollRun ScrollAsTheWindowDoes(GrownSampleDatabase& sample) {
    WindowScrollRun run;
    SampleQuerySession session;
    std::string step;
    if (!session.Open(sample.Catalog(), sample.Database(), step, run.why) || !session.BuildRevenueList(step, run.why)) {
        run.why = step + ": " + run.why;
        return run;
    }
    RevenueListReport report(session.GetQuery());
    report.report.SetScreenLayout(TRUE);
    std::unique_ptr<CDC> pDC = CDC::CreateScreenInformation();
    SetTenthMillimetreMapping(*pDC, 100);
    if (report.Mediator().EnsureQueryData() != 1) {
        run.why = "the query did not run";
        return run;
    }
    if (SqlQuery* pStatement = session.GetQuery().GetStatement()) run.nativeStatement = NativeStatement(*pStatement);
    // The page's list instance, as the view formats it, then its scroller.
    std::unique_ptr<InRepObj> pPage(
        report.List().FormatListInstance(pDC.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr));
    auto* pInstance = dynamic_cast<InListFr*>(pPage.get());
    if (pInstance == nullptr) {
        run.why = "the list made no instance";
        return run;
    }
    ListScroller scroller(*pInstance, pDC.get(), SIZE{40, 40});
    if (!scroller.FirstShownRowKey()) {
        run.why = "the list shows no row";
        return run;
    }
    // Lines (the keys and the wheel), then windows (Page Down).
    for (int n = 0; n < 300; ++n) TimedStep(run, run.slowestLine, [&] { return scroller.OnVScroll(1, 0); });
    for (int n = 0; n < 30; ++n) TimedStep(run, run.slowestWindow, [&] { return scroller.OnVScroll(3, 0); });
    // The thumb let go across the bar's range as it stands at each jump.
    for (int n = 1; n <= 9; ++n) {
        const ListScrollBar bar = scroller.VerticalBar();
        const int nTarget = bar.min + (bar.max - bar.min) * n / 10;
        TimedStep(run, run.slowestJump, [&] { return scroller.OnVScroll(4, nTarget); });
    }
    TimedStep(run, run.end, [&] { return scroller.OnVScroll(7, 0); });
    if (!scroller.LastShownRowKey() || static_cast<long>(*scroller.LastShownRowKey()) + 1 != sample.OrderLines()) {
        run.why = "the end showed row " + std::to_string(scroller.LastShownRowKey().value_or(0)) + " last of " +
                  std::to_string(sample.OrderLines());
        return run;
    }
    TimedStep(run, run.home, [&] { return scroller.OnVScroll(6, 0); });
    if (!scroller.FirstShownRowKey() || *scroller.FirstShownRowKey() != 0) {
        run.why = "the start did not show the first row";
        return run;
    }
    run.ok = true;
    return run;
}

void BM_ScrollAHundredThousandLinesAsTheWindowDoes(benchmark::State& state) {
    insttest::PlainLayoutServices layout;
    BenchTextServices texts;
    GrownSampleDatabase& sample = WindowSample();
    if (!sample.Ok()) {
        state.SkipWithError(sample.Why().c_str());
        return;
    }
    for (auto _ : state) {
        const WindowScrollRun run = ScrollAsTheWindowDoes(sample);
        DestroySqlEnvironment();
        if (!run.ok) {
            state.SkipWithError(run.why.c_str());
            return;
        }
        std::string why;
        sqlite3* pDb = nullptr;
        sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr);
        const auto t0 = Clock::now();
        const long plainRows = PlainStepLoop(pDb, run.nativeStatement, std::nullopt, why);
        const double plainSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        sqlite3_close(pDb);
        if (plainRows != sample.OrderLines()) {
            state.SkipWithError(("the plain loop read " + std::to_string(plainRows) + " rows " + why).c_str());
            return;
        }
        state.counters["order_lines"] = static_cast<double>(sample.OrderLines());
        state.counters["steps"] = static_cast<double>(run.steps);
        state.counters["slowest_line_ms"] = run.slowestLine * 1e3;
        state.counters["slowest_window_ms"] = run.slowestWindow * 1e3;
        state.counters["slowest_jump_ms"] = run.slowestJump * 1e3;
        state.counters["end_ms"] = run.end * 1e3;
        state.counters["home_ms"] = run.home * 1e3;
        state.counters["slowest_step_ms"] =
            std::max({run.slowestLine, run.slowestWindow, run.slowestJump, run.end, run.home}) * 1e3;
        state.counters["scroll_s"] = run.seconds;
        state.counters["plain_loop_s"] = plainSeconds;
        state.counters["scroll_to_plain"] = run.seconds / plainSeconds;
    }
}

BENCHMARK(BM_ScrollAHundredThousandLinesAsTheWindowDoes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("list_scroll_bench", argc, argv); }
