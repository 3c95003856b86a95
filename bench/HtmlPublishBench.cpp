// A list report over about 100,000 order lines (the sample database grown
// by 40,000 generated orders) published as HTML through the publisher, page
// by page on the reference printer context, next to a plain loop that
// writes the same cell texts (formatted by the same query columns, escaped
// by the same escaper) into one HTML table with fwrite. The counter
// html_to_plain is the plain loop's time over the publisher's (target at
// least 0.5, as for the other publishing benchmarks), the median of three
// runs; peak_rss_mb is the process's peak resident memory after the runs
// and publish_rss_growth_mb how much the publishing (before the plain loop)
// raised it over the fetched rows (formatting keeps one page's instances at
// a time, so it stays small whatever the number of rows).
//
// The query's rows are fetched once before the timing, so both roads read
// the same table buffer.
#include "AtQCol.h"
#include "ProductBenchMain.h"
#include "OrderLinesBench.h"

#include "output/html/HtmlPublisher.h"
#include "output/instances/HtmlText.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/tests/MeasuredTextServices.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/TextFrameServices.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiFontCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr long kGrowthOrders = 40000;

GrownSampleDatabase& Sample() {
    static GrownSampleDatabase sample(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", kGrowthOrders);
    return sample;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The preferences' borders and patterns of the report's objects: none.
class PlainReportServices : public ReportLayoutServices {
public:
    PlainReportServices() : m_scope(this) { pattern.Set(0, 0, 0xFFFFFF); }
    const AtBorder& GetDefaultObjectBorder() override { return border; }
    const AtPattrn& GetDefaultObjectPattern() override { return pattern; }
    const AtBorder& GetDefaultFormBorder() override { return border; }
    const AtPattrn& GetDefaultFormPattern() override { return pattern; }
    const AtBorder& GetDefaultListBorder() override { return border; }
    const AtPattrn& GetDefaultListPattern() override { return pattern; }
    AtBorder border;
    AtPattrn pattern;

private:
    ReportLayoutServicesScope m_scope;
};

// What texts need of the application: a 10-point Arial, no borders, and
// the drawing layer's fonts.
class PlainTextServices : public insttest::MeasuredTextServices {
public:
    PlainTextServices() {
        border = AtBorder();
        LOGFONT logFont{};
        logFont.lfHeight = -13;
        logFont.lfWeight = 400;
        std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "Arial");
        font.SetFromLogFont(nullptr, logFont, 10, 0);
    }
};

// A report whose body is a list of every column of the query (titles over
// the columns, a row per order line), a title in the page header.
class OrderLinesReport {
public:
    OrderLinesReport(AtQuery& query, const AtFont& font) {
        m_report.SetMargins(RECT{100, 100, 100, 100});
        m_report.SetPageSize(SIZE{2159, 2794});
        AtFormFr& header = *m_report.GetHeaderFrame();
        header.SetSize(SIZE{1959, 100});
        auto* pTitle = new AtTextFr(SIZE{1200, 60}, CString("Order lines"));
        pTitle->SetSize(SIZE{1200, 60});
        pTitle->SetFont(font);
        header.AddChild(pTitle, SIZE{0, 20});
        m_report.GetFooterFrame()->SetSize(SIZE{1959, 0});
        auto* pList = new AtListFr(SIZE{1959, 2400});
        m_pList = pList;
        m_report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        pList->BindQuery(&query);
        CObList columns;
        CObList& queryColumns = query.GetColumnList();
        for (POSITION pos = queryColumns.GetHeadPosition(); pos != nullptr;) {
            auto* pText = new AtTextFr(SIZE{300, 45}, ReportQColMediator(static_cast<AtQCol*>(queryColumns.GetNext(pos))),
                                       FALSE);
            pText->SetFont(font);
            columns.AddTail(pText);
        }
        pList->InsertObjects(columns, TRUE);
    }
    // The query stays the session's.
    ~OrderLinesReport() { m_pList->GetQueryMediator()->SetQuery(nullptr); }
    OrderLinesReport(const OrderLinesReport&) = delete;
    OrderLinesReport& operator=(const OrderLinesReport&) = delete;
    AtRepFr& Report() { return m_report; }

private:
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtListFr* m_pList = nullptr;
};

// The same cells written plainly: a table row per query row, a cell per
// column with the escaped formatted value.
long PlainLoop(AtQuery& query, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return -1;
    CObList& columns = query.GetColumnList();
    std::vector<const AtQCol*> list;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        list.push_back(static_cast<const AtQCol*>(columns.GetNext(pos)));
    const DWORD rows = query.GetFetchedRowCount();
    CString text;
    std::fputs("<table>\r\n", out);
    for (DWORD r = 0; r < rows; ++r) {
        std::fputs("<tr>", out);
        for (const AtQCol* pColumn : list) {
            pColumn->GetFormattedValueText(r, text, FALSE, TRUE);
            const std::string cell = "<td>" + HtmlEscape(text.GetString(), HtmlContext::Text) + "</td>";
            std::fwrite(cell.data(), 1, cell.size(), out);
        }
        std::fputs("</tr>\r\n", out);
    }
    std::fputs("</table>\r\n", out);
    std::fclose(out);
    return static_cast<long>(rows);
}

void BM_ListReportAsHtml(benchmark::State& state) {
    GrownSampleDatabase& sample = Sample();
    SampleQuerySession session;
    if (!FetchOrderLines(sample, session, state)) return;
    AtQuery& query = session.GetQuery();
    InstallInstanceServices();
    PlainReportServices layout;
    PlainTextServices text;
    OrderLinesReport report(query, text.font);
    const fs::path folder = fs::path(sample.Folder()) / "html";
    const std::string plain = sample.Folder() + "/plain.htm";
    const double rssBefore = PeakRssMb();

    std::vector<double> ratios, publishMs, plainMs;
    unsigned nPages = 0;
    double rssAfterPublish = rssBefore;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        HtmlPublisher publisher(report.Report(), "Order lines", HtmlReportInfo{"orders", "sample", fs::path()});
        const auto t0 = Clock::now();
        try {
            publisher.Publish(folder, "orders");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const auto t1 = Clock::now();
        rssAfterPublish = std::max(rssAfterPublish, PeakRssMb());
        const long rows = PlainLoop(query, plain);
        const auto t2 = Clock::now();
        nPages = publisher.GetPagesWritten();
        if (rows <= 0 || nPages < 2) {
            state.SkipWithError("the plain loop or the publisher wrote nothing");
            break;
        }
        const double publishSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / publishSeconds);
        publishMs.push_back(publishSeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
    }
    fs::remove_all(folder);
    state.counters["rows"] = static_cast<double>(query.GetFetchedRowCount());
    state.counters["pages"] = nPages;
    state.counters["publish_ms"] = MedianOf(publishMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters["html_to_plain"] = MedianOf(ratios);
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["publish_rss_growth_mb"] = rssAfterPublish - rssBefore;
}

BENCHMARK(BM_ListReportAsHtml)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("html_publish_bench", argc, argv); }
