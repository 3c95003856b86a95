// Publishing the sample's order-lines list report (region, line, order,
// order date, quantity, unit price; the sample database grown by generated
// orders), the whole road of the program against a plain C loop over the
// same rows: the statement the layer sent to SQLite stepped with sqlite3's
// own calls, each value printed by the loop itself, nothing of the
// program's formatting.
//  - BM_SpreadsheetPublish: the XLSX of about 1,000,000 rows (the query run,
//    its rows fetched while the pages are formatted on a printer context,
//    the visitor writing each list row) against libxlsxwriter's
//    constant-memory writer fed the same cells with the same number formats
//    and column widths. The sheets and their styles are compared byte for
//    byte (bench/compare_xlsx.py). xlsx_to_plain is the plain loop's time
//    over the program's (target at least 0.85); xlsx_peak_mb the growth of
//    the peak resident memory during the publish, at 10,000 rows
//    (BM_SpreadsheetPublishSmall) and at 1,000,000: flat.
//  - BM_PdfPublish: the PDF of about 100,000 rows against cairo and Pango
//    drawing the same texts on pages of the same size, as many rows a page;
//    the words of every page are compared (pdftotext). pdf_to_plain as above
//    (target at least 0.85); when python3-reportlab is installed, the peer
//    script bench/pdf_reportlab_peer.py draws the same table, and
//    pdf_over_reportlab is the program's time over the script's (target
//    below 1: faster).
//
// In a build with AddressSanitizer its quarantine keeps freed memory
// resident: measure the peaks with ASAN_OPTIONS=quarantine_size_mb=0. When
// the two files differ, ZEL_BENCH_KEEP names a folder that receives both
// (and the comparison's words) to look at.
#include "AtQCol.h"
#include "BenchProcess.h"
#include "PlainSqliteLoop.h"
#include "ProductBenchMain.h"
#include "SampleGrownDatabase.h"
#include "SampleQuery.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/tests/MeasuredTextServices.h"
#include "output/instances/tests/PlainLayoutServices.h"
#include "output/publish/PublishReport.h"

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
#include <sqlite3.h>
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
};

// ---- the plain loops ----

// One row of the order-lines statement as sqlite3 gives it.
struct PlainRow {
    const char* region;
    const char* line;
    long long orderId;
    int year, month, day;
    long long quantity;
    double unitPrice;
};

// Steps the statement, calling each(row) for every row; answers the rows,
// -1 when it does not prepare.
template <typename Each> long StepRows(sqlite3* pDb, const std::string& sql, Each each) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) return -1;
    long rows = 0;
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        PlainRow row{};
        const auto text = [&](int c) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, c));
            return p != nullptr ? p : "";
        };
        row.region = text(0);
        row.line = text(1);
        row.orderId = sqlite3_column_int64(pStatement, 2);
        std::sscanf(text(3), "%d-%d-%d", &row.year, &row.month, &row.day);
        row.quantity = sqlite3_column_int64(pStatement, 4);
        row.unitPrice = sqlite3_column_double(pStatement, 5);
        each(row);
        ++rows;
    }
    sqlite3_finalize(pStatement);
    return rows;
}

const char* const kTitles[] = {"Region Name", "Line Name", "Order Id", "Order Date", "Quantity", "Unit Price"};

// The spreadsheet's day number of a date: days from 1899-12-30, the
// calendar's phantom 29 February 1900 counted.
double DayNumber(int year, int month, int day) {
    using namespace std::chrono;
    const auto days = (sys_days(std::chrono::year(year) / month / day) - sys_days(1899y / 12 / 30)).count();
    return static_cast<double>(days < 61 ? days - 1 : days);
}

// The same cells with libxlsxwriter's constant-memory writer: the bold
// heading row, the column widths, numbers and dates with their number
// formats, texts as inline strings.
bool PlainXlsx(sqlite3* pDb, const std::string& sql, const std::string& path) {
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
    lxw_format* pInteger = workbook_add_format(pBook);
    format_set_num_format(pInteger, "0;-0;0");
    lxw_format* pDate = workbook_add_format(pBook);
    format_set_num_format(pDate, "mm/dd/yyyy");
    lxw_format* pPrice = workbook_add_format(pBook);
    format_set_num_format(pPrice, "0.00;-0.00;0.00");
    for (lxw_col_t c = 0; c < 6; ++c) {
        worksheet_set_column(pSheet, c, c, std::max(1.0, kWidths[c] / 19.0), nullptr);
        worksheet_write_string(pSheet, 0, c, kTitles[c], pHeading);
    }
    lxw_row_t r = 1;
    const long rows = StepRows(pDb, sql, [&](const PlainRow& row) {
        worksheet_write_string(pSheet, r, 0, row.region, nullptr);
        worksheet_write_string(pSheet, r, 1, row.line, nullptr);
        worksheet_write_number(pSheet, r, 2, static_cast<double>(row.orderId), pInteger);
        worksheet_write_number(pSheet, r, 3, DayNumber(row.year, row.month, row.day), pDate);
        worksheet_write_number(pSheet, r, 4, static_cast<double>(row.quantity), pInteger);
        worksheet_write_number(pSheet, r, 5, row.unitPrice, pPrice);
        ++r;
    });
    return workbook_close(pBook) == LXW_NO_ERROR && rows > 0;
}

// The same texts drawn with Pango on PDF pages of the report's size: the
// column titles at the top of each page, then as many rows a page as the
// report's pages hold.
bool PlainPdf(sqlite3* pDb, const std::string& sql, const std::string& path, int nRowsPerPage) {
    const double points = 72.0 / 254.0;
    cairo_surface_t* pSurface = cairo_pdf_surface_create(path.c_str(), kPage.cx * points, kPage.cy * points);
    cairo_t* cr = cairo_create(pSurface);
    cairo_scale(cr, points, points);
    PangoLayout* pLayout = pango_cairo_create_layout(cr);
    PangoFontDescription* pFont = pango_font_description_from_string("Liberation Sans 12");
    pango_font_description_set_absolute_size(pFont, 12 * 254.0 / 72.0 * PANGO_SCALE);
    pango_layout_set_font_description(pLayout, pFont);
    const auto show = [&](const char* lpszText, int x, int y) {
        pango_layout_set_text(pLayout, lpszText, -1);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, pLayout);
    };
    const auto titles = [&]() {
        int x = kMargin;
        for (int c = 0; c < 6; ++c) {
            show(kTitles[c], x, kMargin);
            x += kWidths[c];
        }
    };
    int nOnPage = 0;
    char text[64];
    const long rows = StepRows(pDb, sql, [&](const PlainRow& row) {
        if (nOnPage == nRowsPerPage) {
            cairo_show_page(cr);
            nOnPage = 0;
        }
        if (nOnPage == 0) titles();
        const int y = kMargin + kRowHeight * (nOnPage + 1);
        int x = kMargin;
        show(row.region, x, y);
        show(row.line, x += kWidths[0], y);
        std::snprintf(text, sizeof text, "%lld", row.orderId);
        show(text, x += kWidths[1], y);
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", row.month, row.day, row.year);
        show(text, x += kWidths[2], y);
        std::snprintf(text, sizeof text, "%lld", row.quantity);
        show(text, x += kWidths[3], y);
        std::snprintf(text, sizeof text, "%.2f", row.unitPrice);
        show(text, x += kWidths[4], y);
        ++nOnPage;
    });
    pango_font_description_free(pFont);
    g_object_unref(pLayout);
    cairo_destroy(cr);
    cairo_surface_finish(pSurface);
    const bool bOk = cairo_surface_status(pSurface) == CAIRO_STATUS_SUCCESS && rows > 0;
    cairo_surface_destroy(pSurface);
    return bOk;
}

// ---- the checks ----

// The words of each page of a PDF document, as pdftotext reads them, sorted.
std::vector<std::vector<std::string>> PdfPageWords(const std::string& pdf) {
    const std::string text = pdf + ".txt";
    std::vector<std::vector<std::string>> pages;
    if (RunPeerProgram({"/usr/bin/pdftotext", pdf, text}, "/dev/null") != 0) return pages;
    std::ifstream in(text, std::ios::binary);
    pages.emplace_back();
    for (std::string word; in >> word;) {
        for (size_t at; (at = word.find('\f')) != std::string::npos;) {
            if (at > 0) pages.back().push_back(word.substr(0, at));
            pages.emplace_back();
            word.erase(0, at + 1);
        }
        if (!word.empty()) pages.back().push_back(word);
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    // The order pdftotext reads the words in follows how each document
    // drew them: a page is its words, in any order.
    for (auto& page : pages) std::sort(page.begin(), page.end());
    return pages;
}

// Empty when the two documents hold the same words on the same pages.
std::string ComparePdfTexts(const std::string& a, const std::string& b) {
    const auto pa = PdfPageWords(a), pb = PdfPageWords(b);
    if (pa.size() != pb.size())
        return std::to_string(pa.size()) + " pages against " + std::to_string(pb.size());
    for (size_t n = 0; n < pa.size(); ++n)
        if (pa[n] != pb[n]) return "page " + std::to_string(n + 1) + " holds other words";
    return pa.empty() ? "no text" : std::string();
}

// ---- the benchmarks ----

struct Prepared {
    SampleQuerySession session;
    std::string why;
    std::string native;  // the statement the layer sent to SQLite
    // The query opened and run once (its statement gives the plain loop's).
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
        native = NativeStatement(*session.GetQuery().GetStatement());
        if (native.empty()) why = "the layer gave no native statement";
        return !native.empty();
    }
};

const std::string& SourceFolder() {
    static const std::string folder = std::filesystem::path(ZEL_SAMPLES_DIR).parent_path().string();
    return folder;
}

void Publish(benchmark::State& state, PublishFormat format, long growthOrders, const char* lpszName) {
    GrownSampleDatabase& sample = Sample(growthOrders);
    Prepared prepared;
    if (!prepared.Open(sample)) {
        state.SkipWithError(prepared.why.c_str());
        return;
    }
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(sample.Database().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the plain loop cannot open the database");
        sqlite3_close(pDb);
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
    const std::string peer = sample.Folder() + "/reportlab.pdf";
    const bool bReportlab = !bXlsx && RunPeerProgram({"/usr/bin/python3", "-c", "import reportlab"}, "/dev/null") == 0;
    // The rows a page holds: the list's room below its titles over a row's height.
    const int nRowsPerPage = (kPage.cy - 2 * kMargin) / kRowHeight - 1;

    std::vector<double> ratios, cpuRatios, publishMs, plainMs, peerMs, peerRatios, peaks;
    bool bChecked = false;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS");
        ResetPeak();
        // The program's road from the query's run to the written file.
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        std::string why;
        bool bDone = prepared.session.Run(why);
        ReportPublishRequest request;
        request.format = format;
        request.path = published;
        CString error;
        if (bDone) bDone = PublishReportToFile(list.report, request, error);
        const auto t1 = Clock::now();
        const double c1 = CpuSeconds();
        peaks.push_back((StatusKb("VmHWM") - before) / 1024.0);
        if (!bDone) {
            state.SkipWithError((why + error.GetString()).c_str());
            break;
        }
        const double c2 = CpuSeconds();
        const auto t2 = Clock::now();
        const bool bPlain = bXlsx ? PlainXlsx(pDb, prepared.native, plain)
                                  : PlainPdf(pDb, prepared.native, plain, nRowsPerPage);
        const auto t3 = Clock::now();
        const double c3 = CpuSeconds();
        if (!bPlain) {
            state.SkipWithError("the plain loop failed");
            break;
        }
        if (!bChecked) {
            // The two files hold the same before any time counts.
            std::string difference;
            if (bXlsx) {
                if (RunPeerProgram({"/usr/bin/python3", SourceFolder() + "/bench/compare_xlsx.py", published, plain},
                                   sample.Folder() + "/compare.txt") != 0)
                    difference = "the workbooks differ (compare_xlsx.py)";
            } else {
                difference = ComparePdfTexts(published, plain);
            }
            if (!difference.empty()) {
                if (const char* lpszKeep = std::getenv("ZEL_BENCH_KEEP"))
                    for (const std::string& file : {published, plain, sample.Folder() + "/compare.txt"})
                        if (std::filesystem::exists(file))
                        std::filesystem::copy_file(file, std::string(lpszKeep) + "/" + std::filesystem::path(file).filename().string(),
                                                   std::filesystem::copy_options::overwrite_existing);
                state.SkipWithError(("the program and the plain loop wrote other files: " + difference).c_str());
                break;
            }
            bChecked = true;
        }
        const double publishSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t3 - t2).count();
        ratios.push_back(plainSeconds / publishSeconds);
        cpuRatios.push_back((c3 - c2) / (c1 - c0));
        publishMs.push_back(publishSeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
        if (bReportlab) {
            const auto t4 = Clock::now();
            const int status = RunPeerProgram({"/usr/bin/python3", SourceFolder() + "/bench/pdf_reportlab_peer.py",
                                               sample.Database(), prepared.native, peer},
                                              "/dev/null");
            const auto t5 = Clock::now();
            if (status != 0 || ComparePdfTexts(published, peer).size() > 0) {
                state.SkipWithError("the reportlab peer failed or drew other texts");
                break;
            }
            const double peerSeconds = std::chrono::duration<double>(t5 - t4).count();
            peerMs.push_back(peerSeconds * 1e3);
            peerRatios.push_back(publishSeconds / peerSeconds);
        }
    }
    SetTextInstanceFactory(pPrevious);
    sqlite3_close(pDb);
    const std::string ratio = std::string(lpszName) + "_to_plain";
    const std::string peakName = std::string(lpszName) + "_peak_mb";
    state.counters["rows"] = static_cast<double>(query.GetFetchedRowCount());
    state.counters["publish_ms"] = MedianOf(publishMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters[ratio] = MedianOf(ratios);
    state.counters[ratio + "_cpu"] = MedianOf(cpuRatios);
    // The first run grows the memory; later ones reuse it, so the largest.
    const double peak = peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
    state.counters[peakName] = peak;
    std::printf("%s: %u rows, program %.0f ms, plain %.0f ms, %s %.3f (CPU time %.3f), %s %.1f MB",
                bXlsx ? "XLSX" : "PDF", static_cast<unsigned>(query.GetFetchedRowCount()), MedianOf(publishMs),
                MedianOf(plainMs), ratio.c_str(), MedianOf(ratios), MedianOf(cpuRatios), peakName.c_str(), peak);
    if (!peerMs.empty()) {
        state.counters["reportlab_ms"] = MedianOf(peerMs);
        state.counters["pdf_over_reportlab"] = MedianOf(peerRatios);
        std::printf(", reportlab %.0f ms, program over it %.3f (goal below 1)", MedianOf(peerMs), MedianOf(peerRatios));
    }
    std::printf("\n");
    std::fflush(stdout);
}

void BM_SpreadsheetPublish(benchmark::State& state) { Publish(state, PublishFormat::Xlsx, 400000, "xlsx"); }
void BM_SpreadsheetPublishSmall(benchmark::State& state) { Publish(state, PublishFormat::Xlsx, 4000, "xlsx"); }
void BM_PdfPublish(benchmark::State& state) { Publish(state, PublishFormat::Pdf, 40000, "pdf"); }

// The medians of three runs: on a shared machine one run moves with the
// load of the others.
BENCHMARK(BM_SpreadsheetPublishSmall)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadsheetPublish)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfPublish)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("publish_bench", argc, argv); }
