// A list report over about 100,000 order lines (the sample database grown
// by 40,000 generated orders) published as HTML: the whole road of the
// program (the order-lines query run on SQLite, its rows fetched while the
// pages are formatted on the reference printer context, every page's files
// written by the HTML writer) against a plain C loop over the same rows:
// the statement the layer sent to SQLite stepped with sqlite3's own calls,
// and the same files written with stdio (the frameset, a navigation and a
// body file per page, the table of contents and the button pictures), each
// value printed and escaped by the loop itself. Every file of the two
// folders is compared byte for byte before any figure counts.
//
// Counters: html_to_plain, the plain loop's time over the program's, the
// median of three runs (target at least 0.6); peak_rss_mb, the process's
// peak resident memory after the runs, and publish_rss_growth_mb how much
// the publishing raised it over the opened query (formatting keeps one
// page's instances at a time, so it stays small whatever the number of
// rows).
#include "AtQCol.h"
#include "ProductBenchMain.h"
#include "OrderLinesBench.h"
#include "PlainSqliteLoop.h"

#include "output/html/HtmlButtons.h"
#include "output/html/HtmlPublisher.h"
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
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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

// ---- the plain loop ----

// The rows a page's list holds (the list's height over a row's).
constexpr long kRowsPerPage = 52;

const char* const kHead =
    "<!--TOC=0-->\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n<head>\r\n";
const char* const kMeta =
    "<meta name= \"Generator\" content=\"Zelvorant\">\r\n<meta name= \"Report\" content=\"orders\">\r\n"
    "<meta name= \"Catalog\" content=\"sample\">\r\n</head>\r\n";
const char* const kCell = "<td width=125><font face=\"Arial\" size=2 color=\"#000000\">";
const char* const kRightCell = "<td width=125 align=right><font face=\"Arial\" size=2 color=\"#000000\">";
const char* const kCellEnd = "</font></td>\r\n";

// Text for an HTML cell: the four characters HTML reserves as references.
void PutEscaped(FILE* out, const char* lpsz) {
    for (const char* p = lpsz; *p != '\0'; ++p) {
        switch (*p) {
            case '&': std::fputs("&amp;", out); break;
            case '<': std::fputs("&lt;", out); break;
            case '>': std::fputs("&gt;", out); break;
            case '"': std::fputs("&quot;", out); break;
            default: std::fputc(*p, out); break;
        }
    }
}

FILE* Open(const fs::path& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    static char buffer[1 << 16];
    if (out != nullptr) std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    return out;
}

void PutNavigation(const fs::path& folder, long nPage, long nPages) {
    FILE* out = Open(folder / ("ordersn" + std::to_string(nPage) + ".htm"));
    if (out == nullptr) return;
    std::fprintf(out, "%s<title>Order lines : %ld</title>\r\n%s<body>\r\n", kHead, nPage, kMeta);
    if (nPage > 1)
        std::fprintf(out, "<a href=\"ordersb%ld.htm\" target=\"body\"><img src=\"tv47up.gif\" border=0></a>", nPage - 1);
    else
        std::fputs("<img src=\"tv47upd.gif\" border=0>", out);
    if (nPage < nPages)
        std::fprintf(out, "<a href=\"ordersb%ld.htm\" target=\"body\"><img src=\"tv47dn.gif\" border=0></a>", nPage + 1);
    else
        std::fputs("<img src=\"tv47dnd.gif\" border=0>", out);
    std::fputs("&nbsp;</body>\r\n</html>\r\n", out);
    std::fclose(out);
}

FILE* BeginBody(const fs::path& folder, long nPage) {
    FILE* out = Open(folder / ("ordersb" + std::to_string(nPage) + ".htm"));
    if (out == nullptr) return nullptr;
    std::fprintf(out,
                 "%s<title>Order lines : %ld</title>\r\n%s<body>\r\n<script language=\"JavaScript\">\r\n"
                 "window.open(\"ordersn%ld.htm\",\"navigate\")\r\n</script>\r\n",
                 kHead, nPage, kMeta, nPage);
    std::fputs("<table width=\"100%\"><tr><td align=center>\r\n<table cellspacing=0 cellpadding=0 border=0 width=816>\r\n"
               "<tr><td width=\"100%\"><table cellspacing=0 cellpadding=0 border=0 width=816>\r\n"
               "<tr><td height=8>&nbsp;</td></tr>\r\n"
               "<tr><td width=\"100%\"><table cellspacing=0 cellpadding=0 border=0><tr>\r\n", out);
    std::fprintf(out, "<td width=500><font face=\"Arial\" size=2 color=\"#000000\">Order lines%s", kCellEnd);
    // The body is as wide as its page.
    std::fputs("</tr></table>\r\n</td></tr>\r\n<tr><td height=8>&nbsp;</td></tr>\r\n</table>\r\n</td></tr>\r\n"
               "<tr><td width=\"100%\"><table cellspacing=0 cellpadding=0 border=0 width=\"100%\">\r\n"
               "<tr><td width=\"100%\"><table cellspacing=0 cellpadding=0 border=0 width=816>\r\n"
               "<tr><td><table cellspacing=0 cellpadding=0 border=1 bordercolor=\"#000000\">\r\n<tr>\r\n", out);
    for (const char* lpszTitle : {"Region Name", "Line Name", "Order Id", "Order Date", "Quantity", "Unit Price"})
        std::fprintf(out, "<td width=125 align=center><font face=\"Arial\" size=2 color=\"#000000\">%s%s", lpszTitle,
                     kCellEnd);
    std::fputs("</tr>\r\n", out);
    return out;
}

void EndBody(FILE* out) {
    std::fputs("</table></td></tr>\r\n</table>\r\n</td></tr>\r\n<tr><td height=39>&nbsp;</td></tr>\r\n</table>\r\n"
               "</td></tr>\r\n</table>\r\n</td></tr></table>\r\n</body>\r\n</html>\r\n", out);
    std::fclose(out);
}

// The plain program: the rows of the statement, page by page, into the
// same files; answers the rows written.
long PlainLoop(sqlite3* pDb, const std::string& sql, const fs::path& folder,
               const std::map<std::string, std::vector<BYTE>>& buttons) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) return -1;
    long rows = 0, nPage = 0;
    FILE* out = nullptr;
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        if (rows % kRowsPerPage == 0) {
            if (out != nullptr) EndBody(out);
            out = BeginBody(folder, ++nPage);
            if (out == nullptr) break;
        }
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 3));
        int year = 0, month = 0, day = 0;
        if (date != nullptr) std::sscanf(date, "%d-%d-%d", &year, &month, &day);
        std::fprintf(out, "<tr valign=\"top\">\r\n%s", kCell);
        PutEscaped(out, reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 0)));
        std::fprintf(out, "%s%s", kCellEnd, kCell);
        PutEscaped(out, reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 1)));
        std::fprintf(out, "%s%s%lld%s%s%02d/%02d/%04d%s%s%lld%s%s%.2f%s</tr>\r\n", kCellEnd, kRightCell,
                     static_cast<long long>(sqlite3_column_int64(pStatement, 2)), kCellEnd, kCell, month, day, year,
                     kCellEnd, kRightCell, static_cast<long long>(sqlite3_column_int64(pStatement, 4)), kCellEnd,
                     kRightCell, sqlite3_column_double(pStatement, 5), kCellEnd);
        ++rows;
    }
    sqlite3_finalize(pStatement);
    if (out != nullptr) EndBody(out);
    const long nPages = nPage;
    for (long n = 1; n <= nPages; ++n) PutNavigation(folder, n, nPages);
    // The table of contents, the frameset and the buttons.
    if (FILE* toc = Open(folder / "orders_toc.htm")) {
        std::fprintf(toc, "<!--TOC=1-->\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n<head>\r\n"
                          "<title>Order lines : Contents</title>\r\n%s<body>\r\n<table border=1>\r\n<tr>\r\n<th>Page</th>\r\n"
                          "</tr>\r\n", kMeta);
        for (long n = 1; n <= nPages; ++n)
            std::fprintf(toc, "<tr>\r\n<td><a href=\"ordersb%ld.htm\" target=\"body\">%ld</a></td>\r\n</tr>\r\n", n, n);
        std::fputs("</table></body>\r\n</html>\r\n", toc);
        std::fclose(toc);
    }
    if (FILE* main = Open(folder / "orders.htm")) {
        std::fprintf(main, "%s<title>Order lines</title>\r\n%s<frameset cols=\"20%%,*\">\r\n<frameset rows=\"35,*\">\r\n"
                           "<frame src=\"ordersn1.htm\" scrolling=no marginheight=0 name=\"navigate\">\r\n"
                           "<frame src=\"orders_toc.htm\">\r\n</frameset>\r\n<frame src=\"ordersb1.htm\" name=\"body\">\r\n"
                           "</frameset>\r\n</html>\r\n", kHead, kMeta);
        std::fclose(main);
    }
    for (const auto& [name, bytes] : buttons)
        if (FILE* gif = Open(folder / name)) {
            std::fwrite(bytes.data(), 1, bytes.size(), gif);
            std::fclose(gif);
        }
    return rows;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty when every file of both folders is there in the other with the same
// bytes; else the first file that differs.
std::string CompareFolders(const fs::path& a, const fs::path& b) {
    size_t nA = 0, nB = 0;
    for (const auto& entry : fs::directory_iterator(b)) {
        (void)entry;
        ++nB;
    }
    for (const auto& entry : fs::directory_iterator(a)) {
        ++nA;
        const fs::path other = b / entry.path().filename();
        if (!fs::exists(other)) return entry.path().filename().string() + " only in the program's folder";
        const std::string mine = FileBytes(entry.path()), theirs = FileBytes(other);
        if (mine == theirs) continue;
        // Where they part, so that a difference can be read.
        const size_t at = static_cast<size_t>(
            std::mismatch(mine.begin(), mine.end(), theirs.begin(), theirs.end()).first - mine.begin());
        const size_t from = at < 80 ? 0 : at - 80;
        return entry.path().filename().string() + " differs at byte " + std::to_string(at) + ": the program's \"" +
               mine.substr(from, 160) + "\", the plain loop's \"" + theirs.substr(from, 160) + "\"";
    }
    if (nA != nB) return "the plain loop wrote " + std::to_string(nB) + " files, the program " + std::to_string(nA);
    return std::string();
}

void BM_ListReportAsHtml(benchmark::State& state) {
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
    InstallInstanceServices();
    PlainReportServices layout;
    PlainTextServices text;
    OrderLinesReport report(query, text.font);
    const fs::path folder = fs::path(sample.Folder()) / "html";
    const fs::path plain = fs::path(sample.Folder()) / "plain";
    // The button pictures are the plain program's constant files: the
    // pages of a list go down only, so the up and down buttons.
    std::map<std::string, std::vector<BYTE>> buttons;
    for (const HtmlButtonImage& image : HtmlButtonImages())
        if (image.button == HtmlButton::Up || image.button == HtmlButton::Down)
            buttons[std::string(image.fileName)] = MakeHtmlButtonGif(image.button, image.bEnabled);
    const double rssBefore = PeakRssMb();

    std::vector<double> ratios, publishMs, plainMs;
    unsigned nPages = 0;
    double rssAfterPublish = rssBefore;
    long rows = 0;
    for (auto _ : state) {
        for (const fs::path& f : {folder, plain}) {
            fs::remove_all(f);
            fs::create_directories(f);
        }
        HtmlPublisher publisher(report.Report(), "Order lines", HtmlReportInfo{"orders", "sample", fs::path()});
        // The program's road from the query's run to the last file.
        const auto t0 = Clock::now();
        std::string why;
        if (!session.Run(why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        try {
            publisher.Publish(folder, "orders");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const auto t1 = Clock::now();
        rssAfterPublish = std::max(rssAfterPublish, PeakRssMb());
        rows = PlainLoop(pDb, native, plain, buttons);
        const auto t2 = Clock::now();
        nPages = publisher.GetPagesWritten();
        if (rows <= 0 || nPages < 2) {
            state.SkipWithError("the plain loop or the publisher wrote nothing");
            break;
        }
        const std::string difference = CompareFolders(folder, plain);
        if (!difference.empty()) {
            state.SkipWithError(("the program and the plain loop wrote other files: " + difference).c_str());
            break;
        }
        const double publishSeconds = std::chrono::duration<double>(t1 - t0).count();
        const double plainSeconds = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(plainSeconds / publishSeconds);
        publishMs.push_back(publishSeconds * 1e3);
        plainMs.push_back(plainSeconds * 1e3);
    }
    sqlite3_close(pDb);
    fs::remove_all(folder);
    fs::remove_all(plain);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pages"] = nPages;
    state.counters["publish_ms"] = MedianOf(publishMs);
    state.counters["plain_ms"] = MedianOf(plainMs);
    state.counters["html_to_plain"] = MedianOf(ratios);
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["publish_rss_growth_mb"] = rssAfterPublish - rssBefore;
    std::printf("HTML: %ld rows, %u pages, program %.0f ms, plain %.0f ms, html_to_plain %.3f (goal 0.6), "
                "publishing added %.1f MB\n",
                rows, nPages, MedianOf(publishMs), MedianOf(plainMs), MedianOf(ratios), rssAfterPublish - rssBefore);
    std::fflush(stdout);
}

BENCHMARK(BM_ListReportAsHtml)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunProductBenchmarks("html_publish_bench", argc, argv); }
