// Publishing the sample's order-lines list report (region, line, order,
// order date, quantity, unit price; the sample database grown by generated
// orders), each next to a plain loop of the same library:
//  - BM_SpreadsheetPublish: the XLSX of about 1,000,000 list rows through the
//    spreadsheet publisher (pages formatted on a printer context, the
//    visitor writing each list row) against libxlsxwriter's constant-memory
//    writer fed the same cells straight from the query columns. The counter
//    xlsx_to_plain is the plain loop's time over the publisher's (target at
//    least 0.8); xlsx_peak_mb is the growth of the peak resident memory
//    during the publish over what the fetched query already held (target at
//    most 64). The counter xlsx_to_plain_cpu is the same ratio of the CPU
//    time the process used, xlsx_to_plain_best that of the fastest run of
//    each road.
//  - BM_PdfPublish: the PDF of the report over about 100,000 order lines
//    against cairo and Pango drawing the same cell texts at the same places
//    on PDF pages of the same size. The counter pdf_to_plain is the plain
//    loop's time over the publisher's (target at least 0.7); pdf_peak_mb as
//    above (target at most 200).
//
// The query's rows are fetched once before the timing. In a build with
// AddressSanitizer its quarantine keeps freed memory resident: measure the
// peaks with ASAN_OPTIONS=quarantine_size_mb=0.
#include "AtQCol.h"
#include "ProductBenchMain.h"
#include "QueryPlainValueFormat.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/tests/MeasuredTextServices.h"
#include "output/instances/tests/PlainLayoutServices.h"
#include "output/publish/PublishReport.h"
#include "output/publish/SpreadsheetCells.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/format/AtDataFormat.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/TextFrameServices.h"
#include "query/mediators/ReportQueryMediator.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "GdiFontCache.h"

#include "GdiDC.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The CPU time the process has used, in seconds: on a machine shared with
// other work it tells the two roads apart better than the wall clock.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
constexpr SIZE kPage{2159, 2794};
constexpr int kMargin = 200;
constexpr int kRowHeight = 50;
const int kWidths[] = {300, 300, 200, 250, 200, 250};

// The fonts of the report's texts (12-point Arial, on its metric-compatible
// free face), no borders, white.
class BenchTextServices : public insttest::MeasuredTextServices {
public:
    BenchTextServices() {
        LOGFONT logFont{};
        std::snprintf(logFont.lfFaceName, LF_FACESIZE, "%s", "Arial");
        font.SetFromLogFont(nullptr, logFont, 12, 0);
    }
};

GrownSampleDatabase& Sample(long growthOrders) {
    // One database a size: the first call of a size makes it.
    static std::vector<std::unique_ptr<GrownSampleDatabase>> made;
    static std::vector<long> sizes;
    for (size_t n = 0; n < sizes.size(); ++n)
        if (sizes[n] == growthOrders) return *made[n];
    sizes.push_back(growthOrders);
    made.push_back(std::make_unique<GrownSampleDatabase>(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", growthOrders));
    return *made.back();
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* lpszField) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(lpszField, 0) == 0) return std::strtol(line.c_str() + std::strlen(lpszField) + 1, nullptr, 10);
    return 0;
}

// The peak resident memory starts again from the current one.
void ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

std::vector<AtQCol*> ColumnsOf(AtQuery& query) {
    std::vector<AtQCol*> columns;
    CObList& list = query.GetColumnList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) columns.push_back(static_cast<AtQCol*>(list.GetNext(pos)));
    return columns;
}

// The list report over the query: one text column per query column.
struct ListReport {
    ListReport(AtQuery& query, const AtFont& font) {
        report.SetPageSize(kPage);
        report.SetMargins(RECT{kMargin, kMargin, kMargin, kMargin});
        auto* pList = new AtListFr(SIZE{kPage.cx - 2 * kMargin, kPage.cy - 2 * kMargin});
        pList->BindQuery(&query);
        CObList texts;
        size_t n = 0;
        for (AtQCol* pColumn : ColumnsOf(query)) {
            auto* pText = new AtTextFr(SIZE{kWidths[n++ % 6], kRowHeight}, ReportQColMediator(pColumn), FALSE);
            pText->SetFont(font);
            texts.AddTail(pText);
            const auto* pValue = dynamic_cast<const AtTextVal*>(static_cast<CObject*>(pText->GetSegments().GetHead()));
            formats.push_back(pValue != nullptr ? &pValue->GetFormat() : &generalFormat);
        }
        pList->InsertObjects(texts, TRUE);
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        m_pList = pList;
    }
    // The session owns the query: the list lets go of it first.
    ~ListReport() { m_pList->GetQueryMediator()->SetQuery(nullptr); }
    ListReport(const ListReport&) = delete;
    ListReport& operator=(const ListReport&) = delete;

    AtRepFr report{AtRepFr::NewReport{}};
    AtListFr* m_pList = nullptr;
    // The display format of each column's text frame.
    std::vector<const AtDataFormat*> formats;
    AtDataFormat generalFormat;
};

// ---- the plain loops ----

// The same cells with libxlsxwriter's constant-memory writer, as the
// publisher writes them: the same workbook options, the column widths and
// the bold heading row, numbers and dates each with the number format the
// publisher derives from its text frame's display format.
bool PlainXlsx(AtQuery& query, const std::vector<const AtDataFormat*>& formats, const std::string& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    std::string folder = std::filesystem::path(path).parent_path().string();
    options.tmpdir = folder.data();
    lxw_workbook* pBook = workbook_new_opt(path.c_str(), &options);
    if (pBook == nullptr) return false;
    lxw_worksheet* pSheet = workbook_add_worksheet(pBook, nullptr);
    lxw_format* pHeading = workbook_add_format(pBook);
    format_set_bold(pHeading);
    const std::vector<AtQCol*> columns = ColumnsOf(query);
    std::vector<lxw_format*> cellFormats(columns.size(), nullptr);
    std::map<std::string, lxw_format*> made;
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(pSheet, col, col, std::max(1.0, kWidths[c % 6] / 19.0), nullptr);
        worksheet_write_string(pSheet, 0, col, columns[c]->GetName().GetString(), pHeading);
        const std::string pattern = SpreadsheetNumberFormat(*formats[c], columns[c]->GetDataType(),
                                                            columns[c]->GetSqlType(), columns[c]->GetScale());
        if (pattern.empty()) continue;
        lxw_format*& pFormat = made[pattern];
        if (pFormat == nullptr) {
            pFormat = workbook_add_format(pBook);
            format_set_num_format(pFormat, pattern.c_str());
        }
        cellFormats[c] = pFormat;
    }
    const DWORD rows = query.GetFetchedRowCount();
    for (DWORD r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const CString text = PlainValueText(*columns[c], r);
            const auto row = static_cast<lxw_row_t>(r + 1);
            const auto col = static_cast<lxw_col_t>(c);
            switch (columns[c]->GetDataType()) {
                case 2:
                    worksheet_write_number(pSheet, row, col, std::strtod(text.GetString(), nullptr), cellFormats[c]);
                    break;
                case 4: {
                    const long date = std::strtol(text.GetString(), nullptr, 10) * 10000 +
                                      std::strtol(text.GetString() + 5, nullptr, 10) * 100 +
                                      std::strtol(text.GetString() + 8, nullptr, 10);
                    worksheet_write_number(pSheet, row, col, SpreadsheetDayNumber(date, 0), cellFormats[c]);
                    break;
                }
                default: worksheet_write_string(pSheet, row, col, text.GetString(), nullptr); break;
            }
        }
    }
    return workbook_close(pBook) == LXW_NO_ERROR;
}

// The same cell texts drawn with Pango on PDF pages of the report's size,
// as many rows a page as the report's pages hold.
bool PlainPdf(AtQuery& query, const std::string& path, int nRowsPerPage) {
    const double points = 72.0 / 254.0;
    cairo_surface_t* pSurface = cairo_pdf_surface_create(path.c_str(), kPage.cx * points, kPage.cy * points);
    cairo_t* cr = cairo_create(pSurface);
    cairo_scale(cr, points, points);
    PangoLayout* pLayout = pango_cairo_create_layout(cr);
    PangoFontDescription* pFont = pango_font_description_from_string("Liberation Sans 12");
    pango_font_description_set_absolute_size(pFont, 12 * 254.0 / 72.0 * PANGO_SCALE);
    pango_layout_set_font_description(pLayout, pFont);
    const std::vector<AtQCol*> columns = ColumnsOf(query);
    const DWORD rows = query.GetFetchedRowCount();
    CString text;
    for (DWORD r = 0; r < rows; ++r) {
        const int nOnPage = static_cast<int>(r % static_cast<DWORD>(nRowsPerPage));
        if (r > 0 && nOnPage == 0) cairo_show_page(cr);
        int x = kMargin;
        for (size_t c = 0; c < columns.size(); ++c) {
            columns[c]->GetFormattedValueText(r, text, FALSE, TRUE);
            pango_layout_set_text(pLayout, text.GetString(), text.GetLength());
            cairo_move_to(cr, x, kMargin + kRowHeight * (nOnPage + 1));
            pango_cairo_show_layout(cr, pLayout);
            x += kWidths[c % 6];
        }
    }
    pango_font_description_free(pFont);
    g_object_unref(pLayout);
    cairo_destroy(cr);
    cairo_surface_finish(pSurface);
    const bool bOk = cairo_surface_status(pSurface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pSurface);
    return bOk;
}

// ---- the benchmarks ----

struct Prepared {
    SampleQuerySession session;
    std::string why;
    bool Open(GrownSampleDatabase& sample) {
        std::string step;
        if (!sample.Ok()) {
            why = sample.Why();
            return false;
        }
        if (!session.Open(sample.Catalog(), sample.Database(), step, why) || !session.BuildOrderLines(step, why) ||
            !session.Run(why)) {
            why = step + ": " + why;
            return false;
        }
        DWORD dwLast = 0;
        session.GetQuery().FetchAllRows(dwLast);
        return true;
    }
};

void Publish(benchmark::State& state, PublishFormat format, long growthOrders, const char* lpszRatio,
             const char* lpszPeak) {
    GrownSampleDatabase& sample = Sample(growthOrders);
    Prepared prepared;
    if (!prepared.Open(sample)) {
        state.SkipWithError(prepared.why.c_str());
        return;
    }
    insttest::PlainLayoutServices layout;
    BenchTextServices text;
    TextInstanceFactory* pPrevious = SetTextInstanceFactory(nullptr);
    InstallInstanceServices();
    AtQuery& query = prepared.session.GetQuery();
    ListReport list(query, text.font);
    const bool bXlsx = format == PublishFormat::Xlsx;
    const std::string published = sample.Folder() + (bXlsx ? "/published.xlsx" : "/published.pdf");
    const std::string plain = sample.Folder() + (bXlsx ? "/plain.xlsx" : "/plain.pdf");

    std::vector<double> ratios, cpuRatios, publishMs, plainMs, peaks;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS");
        ResetPeak();
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        ReportPublishRequest request;
        request.format = format;
        request.path = published;
        CString error;
        const bool bDone = PublishReportToFile(list.report, request, error);
        const auto t1 = Clock::now();
        const double c1 = CpuSeconds();
        peaks.push_back((StatusKb("VmHWM") - before) / 1024.0);
        if (!bDone) {
            state.SkipWithError(error.GetString());
            break;
        }
        // The plain PDF loop puts as many rows on a page as the report does.
        const int nRowsPerPage = (kPage.cy - 2 * kMargin) / kRowHeight - 2;
        const double c2 = CpuSeconds();
        const auto t2 = Clock::now();
        const bool bPlain = bXlsx ? PlainXlsx(query, list.formats, plain) : PlainPdf(query, plain, nRowsPerPage);
        const auto t3 = Clock::now();
        const double c3 = CpuSeconds();
        if (!bPlain) {
            state.SkipWithError("the plain loop failed");
            break;
        }
        const double publishSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t3 - t2).count();
        ratios.push_back(plainSeconds / publishSeconds);
        cpuRatios.push_back((c3 - c2) / (c1 - c0));
        publishMs.push_back(publishSeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
    }
    SetTextInstanceFactory(pPrevious);
    state.counters["rows"] = static_cast<double>(query.GetFetchedRowCount());
    state.counters["publish_ms"] = MedianOf(publishMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters[lpszRatio] = MedianOf(ratios);
    // The first run grows the memory; later ones reuse it, so the largest.
    const double peak = peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
    state.counters[lpszPeak] = peak;
    state.counters[std::string(lpszRatio) + "_cpu"] = MedianOf(cpuRatios);
    // The fastest run of each road: what is left when the load of other
    // work on the machine came and went during the runs.
    const double best = publishMs.empty() ? 0.0
                                          : *std::min_element(plainMs.begin(), plainMs.end()) /
                                                *std::min_element(publishMs.begin(), publishMs.end());
    state.counters[std::string(lpszRatio) + "_best"] = best;
    std::printf("%s: %u rows, publish %.0f ms, plain %.0f ms, %s %.3f (CPU time %.3f, fastest runs %.3f), %s %.1f MB\n",
                bXlsx ? "XLSX" : "PDF", static_cast<unsigned>(query.GetFetchedRowCount()), MedianOf(publishMs),
                MedianOf(plainMs), lpszRatio, MedianOf(ratios), MedianOf(cpuRatios), best, lpszPeak, peak);
    std::fflush(stdout);
}

void BM_SpreadsheetPublish(benchmark::State& state) {
    Publish(state, PublishFormat::Xlsx, 400000, "xlsx_to_plain", "xlsx_peak_mb");
}
void BM_PdfPublish(benchmark::State& state) { Publish(state, PublishFormat::Pdf, 40000, "pdf_to_plain", "pdf_peak_mb"); }

// The medians of three runs: on a shared machine one run moves with the
// load of the others.
BENCHMARK(BM_SpreadsheetPublish)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfPublish)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("publish_bench", argc, argv); }
