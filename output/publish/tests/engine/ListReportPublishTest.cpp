// The sample catalog's list report (order lines by region: region, order,
// product line, quantity, order date, unit price) published on SQLite and
// PostgreSQL through the real query:
//  - as a spreadsheet, read back with an independent reader (openpyxl): the
//    heading row of the column titles, then one row per list row, numbers as
//    numeric cells and dates as dates equal to the plain SQL's values, the
//    region on every row although the list shows it once per group;
//  - the list frame widened for the run has its exact size and size modes
//    again afterwards, also when the run fails, and a failed run keeps the
//    old file;
//  - as PDF: the text of every page holds each plain SQL row's cells,
//    pdfinfo shows the page count, the paper and the title, pdffonts every
//    font embedded, and every page rendered back is the page as the
//    drawing layer draws it (each against its golden); a visitor that lets every form, list, column-title band, row
//    and text of the page accept it on its own draws the same pages.
#include "EngineQueryFixture.h"

#include "output/publish/PdfPublisher.h"
#include "output/publish/PublishReport.h"
#include "output/publish/XlsxPublisher.h"
#include "output/publish/tests/PdfToolChecks.h"

#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/PageLayout.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/InstanceTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiObjects.h"
#include "OutputFiles.h"
#include "ZelFileSizeLimit.h"
#include "ZelSmallDisk.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace sqlq;

namespace {

constexpr const char* kPlainRows =
    "SELECT r.region_name, o.order_id, pl.line_name, l.quantity, o.order_date, p.unit_price "
    "FROM regions r JOIN customers c ON c.region_code = r.region_code "
    "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
    "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id";

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

// A number text as the reader prints it ("n:12.5").
std::string NumberCell(const std::string& text) { return "n:" + std::to_string(std::strtod(text.c_str(), nullptr)); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A spreadsheet visitor that fails after the given number of rows.
class FailingVisitor : public XlsxRenderingVisitor {
public:
    explicit FailingVisitor(int nRows) : m_nRows(nRows) {}
    void VisitRow(RowInst& row) override {
        if (m_nRows-- == 0) throw std::runtime_error("the row could not be written");
        XlsxRenderingVisitor::VisitRow(row);
    }

private:
    int m_nRows;
};

class FailingFactory : public SpreadsheetVisitorFactory {
public:
    std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() override {
        return std::make_unique<FailingVisitor>(3);
    }
};

// Walks the page down to the list's bands and cells: each is drawn by its
// own visit.
class WalkingPdfVisitor : public PdfRenderingVisitor {
public:
    WalkingPdfVisitor() : PdfRenderingVisitor(96) {}
    void VisitPage(InRepFr& page) override { AcceptRenderingVisitorForChildren(page, *this); }
    void VisitForm(InFormFr& form) override { AcceptRenderingVisitorForChildren(form, *this); }
    void VisitList(InListFr& list) override { AcceptRenderingVisitorForChildren(list, *this); }
};

class WalkingFactory : public BuiltInRenderingVisitorFactory {
public:
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitorDefault() override {
        return std::make_unique<WalkingPdfVisitor>();
    }
};

class ListReportPublish : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_pQuery = new AtPowerQuery;  // the list's mediator owns it
        m_pQuery->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*m_pQuery, "Regions", "Region Name");
        AtQCol* pOrder = AddColumn(*m_pQuery, "Orders", "Order Id");
        AtQCol* pLine = AddColumn(*m_pQuery, "Product Lines", "Line Name");
        AtQCol* pQuantity = AddColumn(*m_pQuery, "Order Lines", "Quantity");
        AtQCol* pDate = AddColumn(*m_pQuery, "Orders", "Order Date");
        AtQCol* pPrice = AddColumn(*m_pQuery, "Products", "Unit Price");
        Group(*m_pQuery, pRegion);
        // Within a region by order, line and quantity: the same on both
        // engines.
        m_pQuery->SetColumnSort(pOrder, 1, QColSort::Ascending);
        m_pQuery->SetColumnSort(pLine, 2, QColSort::Ascending);
        m_pQuery->SetColumnSort(pQuantity, 3, QColSort::Ascending);
        m_pQuery->SetColumnSort(pPrice, 4, QColSort::Ascending);

        m_report.SetPageSize(SIZE{1600, 1200});
        m_report.SetMargins(RECT{60, 40, 60, 40});
        auto* pList = new AtListFr(SIZE{1450, 1000});
        pList->BindQuery(m_pQuery);
        CObList columns;
        const std::pair<AtQCol*, int> widths[] = {{pRegion, 250}, {pOrder, 150}, {pLine, 250},
                                                  {pQuantity, 150}, {pDate, 250}, {pPrice, 200}};
        for (const auto& [pColumn, nWidth] : widths) {
            auto* pText = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
            pText->SetFont(m_text.font);
            columns.AddTail(pText);
        }
        pList->InsertObjects(columns, TRUE);
        m_report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        m_pList = pList;
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }

    // What the reader must print: the heading row, then per plain row its
    // cells; rows sorted (the order within a region is the engine's).
    std::vector<std::string> ExpectedSheetRows() {
        std::vector<std::string> rows;
        for (const auto& row : m_oracle.Rows(kPlainRows)) {
            // The plain date is "yyyy-mm-dd"; the reader prints a date as
            // an ISO date-time.
            rows.push_back("s:" + row[0] + "\t" + NumberCell(row[1]) + "\ts:" + row[2] + "\t" + NumberCell(row[3]) +
                           "\td:" + row[4].substr(0, 10) + "T00:00:00\t" + NumberCell(row[5]));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static bool HasReader() { return zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status == 0; }
    // The reader's lines, numbers normalised as NumberCell prints them.
    std::vector<std::string> ReadSheet(const std::string& path) {
        const zeltest::ProgramRun run =
            zeltest::RunProgram({"/usr/bin/python3", ZEL_PUBLISH_TESTS_DIR "/read_xlsx.py", path});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines;
        for (const std::string& line : Split(run.out, '\n')) {
            std::string normal;
            for (const std::string& cell : Split(line, '\t')) {
                if (!normal.empty()) normal += '\t';
                normal += cell.rfind("n:", 0) == 0 ? NumberCell(cell.substr(2)) : cell;
            }
            lines.push_back(normal);
        }
        return lines;
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtPowerQuery* m_pQuery = nullptr;
    AtListFr* m_pList = nullptr;
    zeltest::TempFolder m_folder{"listpublish"};

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(ListReportPublish, TheSpreadsheetHoldsThePlainRows) {
    if (!HasReader()) GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    const std::string path = m_folder.File("orders.xlsx");
    ReportPublishRequest request;
    request.format = PublishFormat::Xlsx;
    request.path = path;
    CString error;
    ASSERT_TRUE(PublishReportToFile(m_report, request, error)) << error.GetString();

    std::vector<std::string> lines = ReadSheet(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "s:Region Name\ts:Order Id\ts:Line Name\ts:Quantity\ts:Order Date\ts:Unit Price");
    std::vector<std::string> rows(lines.begin() + 1, lines.end());
    // The regions follow one another in order.
    std::vector<std::string> regions;
    for (const std::string& row : rows) regions.push_back(Split(row, '\t').front());
    EXPECT_TRUE(std::is_sorted(regions.begin(), regions.end()));
    std::sort(rows.begin(), rows.end());
    const std::vector<std::string> want = ExpectedSheetRows();
    EXPECT_GT(want.size(), 40u);  // three pages of rows
    EXPECT_EQ(rows, want);
}

TEST_P(ListReportPublish, AWidenedListGetsItsSizeBackAndAFailureKeepsTheOldFile) {
    // A list narrower than its columns, growing to its content downwards.
    m_pList->SetSize(SIZE{700, 1000});
    m_pList->SetVerticalMode(SIZE_MODE_GROW);
    m_pList->SetHeightOnly(1000);
    const SIZE size = m_pList->GetSize();
    const int nHorizontal = m_pList->GetHorizontalMode(), nVertical = m_pList->GetVerticalMode();
    m_report.SetFullWidth(FALSE);

    struct Case {
        const char* what;
        bool bFails;
    };
    const std::string path = m_folder.Write("orders.xlsx", "the old workbook");
    for (const Case& c : {Case{"a run that fails", true}, Case{"a run that succeeds", false}}) {
        SCOPED_TRACE(c.what);
        PlainPublishDocument document;
        document.bScreenLayout = TRUE;
        BuiltInSpreadsheetVisitorFactory builtIn;
        FailingFactory failing;
        XlsxPublisher publisher(m_report, document, c.bFails ? static_cast<SpreadsheetVisitorFactory&>(failing)
                                                             : static_cast<SpreadsheetVisitorFactory&>(builtIn));
        publisher.Reset();
        CString error;
        EXPECT_EQ(publisher.RenderPages(path, XlsxPublishOptions{}, error), !c.bFails) << error.GetString();
        if (c.bFails) {
            EXPECT_EQ(std::string(error.GetString()), "the row could not be written");
            EXPECT_EQ(ReadFile(path), "the old workbook");
        } else {
            EXPECT_NE(ReadFile(path).substr(0, 2), "th");  // a zip file now
        }
        // Only the target is left in the folder.
        int nFiles = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++nFiles;
        EXPECT_EQ(nFiles, 1);
        EXPECT_EQ(m_pList->GetSize().cx, size.cx);
        EXPECT_EQ(m_pList->GetSize().cy, size.cy);
        EXPECT_EQ(m_pList->GetHorizontalMode(), nHorizontal);
        EXPECT_EQ(m_pList->GetVerticalMode(), nVertical);
        EXPECT_FALSE(m_report.IsFullWidth());
        EXPECT_TRUE(publisher.GetSavedListFrames().empty());
        EXPECT_TRUE(document.bScreenLayout);
    }
    // The widened run wrote every column.
    if (!HasReader()) GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    std::vector<std::string> lines = ReadSheet(path);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(Split(lines[1], '\t').size(), 6u) << lines[1];
}

// The widening itself: the list frame is widened to its cells and gaps plus
// 5, and saved once.
TEST_P(ListReportPublish, TheListIsWidenedToItsCellsPlusFive) {
    m_pList->SetSize(SIZE{500, 1000});
    PlainPublishDocument document;
    BuiltInSpreadsheetVisitorFactory factory;
    XlsxPublisher publisher(m_report, document, factory);
    std::unique_ptr<CDC> pPrinter = CDC::CreateReferencePrinter(1600, 1200);
    SetTenthMillimetreMapping(*pPrinter, 100);
    publisher.WidenListFrames(pPrinter.get());
    ASSERT_EQ(publisher.GetSavedListFrames().size(), 1u);
    EXPECT_EQ(publisher.GetSavedListFrames().front().GetSize().cx, 500);
    std::unique_ptr<InRepFr> pPage(FormatReportPage(m_report, pPrinter.get(), 0, FORM_PAGE_FIRST, nullptr));
    std::vector<InRepObj*> all;
    pPage->CollectInstances(all);
    InListFr* pList = nullptr;
    for (InRepObj* p : all)
        if ((pList = dynamic_cast<InListFr*>(p)) != nullptr) break;
    ASSERT_NE(pList, nullptr);
    int nWidth = pList->GetColumnGap();  // the frame lines are on
    auto* pRow = dynamic_cast<RowInst*>(pList->GetBand(0));
    ASSERT_NE(pRow, nullptr);
    for (InRepObj* pCell : pRow->GetCells()) nWidth += pCell->GetWidth() + pList->GetColumnGap();
    EXPECT_EQ(m_pList->GetWidth(), nWidth + 5);
    EXPECT_EQ(pRow->GetCells().size(), 6u);
    publisher.RestoreListFrames();
    EXPECT_EQ(m_pList->GetWidth(), 500);
    EXPECT_TRUE(publisher.GetSavedListFrames().empty());
}

TEST_P(ListReportPublish, ThePdfHoldsThePlainRowsAndEachPageIsTheDrawnPage) {
    if (!pdftest::HavePoppler()) GTEST_SKIP() << "poppler-utils are missing (scripts/install-deps.sh)";
    // Formatted on the image's context, the pages are those drawn on it.
    std::unique_ptr<CDC> pImage = insttest::TenthMmImage(605, 454);
    const std::string path = m_folder.File("orders.pdf");
    ReportPublishRequest request;
    request.format = PublishFormat::Pdf;
    request.path = path;
    request.pFormatDC = pImage.get();
    request.nPdfResolution = 96;  // the image's pixels
    request.title = "Order lines";
    CString error;
    ASSERT_TRUE(PublishReportToFile(m_report, request, error)) << error.GetString();

    // Every plain row's order, line and quantity stand on one line of the
    // text, and no more rows than those.
    const EngineRows plain = m_oracle.Rows(kPlainRows);
    std::set<std::string> lineNames;
    std::multiset<std::string> want, got;
    for (const auto& row : plain) {
        lineNames.insert(row[2]);
        want.insert(row[1] + " " + row[2] + " " + row[3]);
    }
    std::string names;
    for (const std::string& name : lineNames) names += (names.empty() ? "" : "|") + name;
    const std::regex cells("(^| )(\\d+) (" + names + ") (\\d+) ");
    const zeltest::ProgramRun text = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    for (const std::string& line : Split(text.out, '\n')) {
        // Runs of blanks between cells become one.
        const std::string collapsed = std::regex_replace(line, std::regex(" +"), " ") + " ";
        std::smatch match;
        if (std::regex_search(collapsed, match, cells)) got.insert(match[2].str() + " " + match[3].str() + " " + match[4].str());
    }
    EXPECT_EQ(got, want);

    // Every page as the drawing layer draws it: its golden, and the PDF
    // rendered back at the image's resolution. The renderer antialiases the
    // many texts on its own and places their glyphs off the pixels: the
    // tolerance and a pixel's neighbours pass the grey of their edges
    // (at most about 500 pixels stay off), while a blank page is off by some
    // 22,000 and a page without one column by thousands.
    const int nPages = pdftest::ExpectPdfPagesAsDrawn(m_report, path, *pImage, SIZE{1600, 1200}, POINT{60, 40},
                                                      "list-report", 64, 605 * 454 / 200);
    EXPECT_GE(nPages, 3);
    pdftest::ExpectPdfInfo(path, nPages, SIZE{1600, 1200}, "Order lines");
    pdftest::ExpectFontsEmbedded(path);
}

TEST_P(ListReportPublish, EachInstanceVisitedOnItsOwnDrawsAtItsPlace) {
    if (!std::filesystem::exists("/usr/bin/pdftoppm")) GTEST_SKIP() << "pdftoppm is missing (poppler-utils)";
    // Without grid lines, which the list draws over its bands itself.
    m_pList->CopyGridLine(CLine());
    std::unique_ptr<CDC> pImage = insttest::TenthMmImage(605, 454);
    PdfPublishOptions options;
    options.pFormatDC = pImage.get();
    cairo_surface_t* rendered[2] = {nullptr, nullptr};
    int n = 0;
    BuiltInRenderingVisitorFactory whole(96);
    WalkingFactory walking;
    for (RenderingVisitorFactory* pFactory : {static_cast<RenderingVisitorFactory*>(&whole),
                                              static_cast<RenderingVisitorFactory*>(&walking)}) {
        PdfPublisher publisher(m_report, *pFactory);
        publisher.Reset();
        publisher.SetPageRange(0, 0);
        const std::string path = m_folder.File("page" + std::to_string(n) + ".pdf");
        CString error;
        ASSERT_TRUE(publisher.Publish(path, options, error)) << error.GetString();
        rendered[n] = gditest::RenderPdfPage(path, 96);
        ASSERT_NE(rendered[n++], nullptr);
    }
    const gditest::PixelDifference diff = gditest::ComparePixels(rendered[1], rendered[0], 16);
    // A page of white would be off by thousands of pixels.
    std::unique_ptr<CDC> pBlank = insttest::TenthMmImage(605, 454);
    pBlank->FillRect(RECT{0, 0, 1600, 1200}, CBrush(0xFFFFFF));
    const gditest::PixelDifference blank = gditest::ComparePixels(rendered[0], pBlank->GetSurface(), 16);
    std::printf("[visited one by one against the whole page] differing pixels %d (a blank page %d)\n", diff.differing,
                blank.differing);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_LE(diff.differing, 40);
    EXPECT_GT(blank.differing, 5000);
    for (cairo_surface_t* p : rendered) cairo_surface_destroy(p);
}

// Outputs that cannot be written whole: a disk too small for the file (a
// tmpfs of 8 KiB), a file-size limit (for the spreadsheet, whose library
// writes its rows unchecked), and a read-only target. Each run fails with its
// reason and leaves the old file as it was, and nothing of its own; a run
// that succeeds gives its file the mode of a new file of the user.
TEST_P(ListReportPublish, AFullDiskOrAReadOnlyTargetFailsThePublishAndKeepsTheOldFile) {
    // The rows are fetched first: it is the output that meets the limits.
    DWORD dwLast = 0;
    ASSERT_TRUE(m_pQuery->FetchAllRows(dwLast));
    zeltest::SmallDisk disk("publishdisk", 8);
    if (!disk.Ok()) std::cout << "Not tested on a full disk: " << disk.Why() << "\n";
    for (const PublishFormat format : {PublishFormat::Pdf, PublishFormat::Xlsx}) {
        const std::string name = format == PublishFormat::Pdf ? "orders.pdf" : "orders.xlsx";
        SCOPED_TRACE(name);
        ReportPublishRequest request;
        request.format = format;
        CString error;
        const auto expectFailureKeepingTheOldFile = [&](const std::string& folder, const char* lpszReason) {
            EXPECT_FALSE(PublishReportToFile(m_report, request, error));
            EXPECT_NE(std::string(error.GetString()).find("could not be written to " + request.path), std::string::npos)
                << error.GetString();
            if (lpszReason != nullptr) {
                EXPECT_NE(std::string(error.GetString()).find(lpszReason), std::string::npos) << error.GetString();
            }
            EXPECT_EQ(ReadFile(request.path), "the old file");
            int nFiles = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++nFiles;
            EXPECT_EQ(nFiles, 1);
        };
        if (disk.Ok()) {
            request.path = disk.Write(name, "the old file");
            expectFailureKeepingTheOldFile(disk.Path(), nullptr);
            std::filesystem::remove(request.path);
        }
        request.path = m_folder.Write(name, "the old file");
        if (format == PublishFormat::Xlsx) {
            ZelFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Ok());
            expectFailureKeepingTheOldFile(m_folder.Path(), nullptr);
        }
        std::filesystem::permissions(request.path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        expectFailureKeepingTheOldFile(m_folder.Path(), "Permission denied");

        std::filesystem::permissions(request.path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        ASSERT_TRUE(PublishReportToFile(m_report, request, error)) << error.GetString();
        EXPECT_NE(ReadFile(request.path), "the old file");
        struct stat st {};
        ASSERT_EQ(::stat(request.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, NewOutputFileMode());
        std::filesystem::remove(request.path);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ListReportPublish, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
