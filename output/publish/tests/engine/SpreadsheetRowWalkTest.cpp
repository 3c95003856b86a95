// The rows after a spreadsheet's first page read straight from the list's
// query give the workbook the formatted pages give, on SQLite and
// PostgreSQL: for a plain list of texts, numbers and dates in display
// formats and missing values, a grouped list with its value in the group
// header, group totals and a report total, and a list with a hidden
// column, the sheet, its styles and the workbook's parts are the same
// byte for byte as when every page is formatted and visited; a list with a
// cell of several parts keeps the pages.
#include "EngineQueryFixture.h"

#include "output/publish/XlsxPublisher.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportInstanceFactory.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include <functional>
#include <memory>
#include <string>

using namespace sqlq;

namespace {

// The workbook's parts that hold its cells, their formats and the sheet's
// names and columns, each after a line "== name".
constexpr const char* kParts =
    "import sys, zipfile\n"
    "book = zipfile.ZipFile(sys.argv[1])\n"
    "for name in sorted(book.namelist()):\n"
    "    if name.startswith('xl/worksheets/') or name in ('xl/styles.xml', 'xl/sharedStrings.xml',\n"
    "                                                    'xl/workbook.xml'):\n"
    "        sys.stdout.write('== %s\\n%s\\n' % (name, book.read(name).decode('utf-8')))\n";

// A spreadsheet visitor that reads the rows from the query only when told,
// and says whether it did.
class RowWalkVisitor : public XlsxRenderingVisitor {
public:
    RowWalkVisitor(bool bWalk, bool& rbWalked) : m_bWalk(bWalk), m_rbWalked(rbWalked) {}
    bool ContinueListRows(AtListFr& list) override {
        if (!m_bWalk) return false;
        m_rbWalked = XlsxRenderingVisitor::ContinueListRows(list);
        return m_rbWalked;
    }

private:
    bool m_bWalk;
    bool& m_rbWalked;
};

class RowWalkFactory : public SpreadsheetVisitorFactory {
public:
    RowWalkFactory(bool bWalk, bool& rbWalked) : m_bWalk(bWalk), m_rbWalked(rbWalked) {}
    std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() override {
        return std::make_unique<RowWalkVisitor>(m_bWalk, m_rbWalked);
    }

private:
    bool m_bWalk;
    bool& m_rbWalked;
};

// Where two texts first differ, with a little of each around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    const size_t from = n > 120 ? n - 120 : 0;
    return "at " + std::to_string(n) + ":\n  " + a.substr(from, 240) + "\nwhere the pages give\n  " +
           b.substr(from, 240);
}

class SpreadsheetRowWalk : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    void TearDown() override {
        if (m_pList != nullptr && m_pList->GetOwnQueryMediator().IsQuery(nullptr))
            m_pList->GetQueryMediator()->DeleteQuery();
        m_pReport.reset();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }
    static bool HasPython() { return zeltest::RunProgram({"/usr/bin/python3", "-c", "import zipfile"}).status == 0; }

    AtTextFr* Text(AtQCol* pColumn, int nWidth, const char* lpszPattern = nullptr) {
        auto* pText = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
        pText->SetFont(m_text.font);
        if (lpszPattern != nullptr)
            static_cast<AtTextVal*>(static_cast<CObject*>(pText->GetSegments().GetHead()))->SetText(lpszPattern);
        return pText;
    }
    AtTextFr* Literal(const char* lpszText, int nWidth) {
        auto* pText = new AtTextFr(SIZE{nWidth, 40}, CString(lpszText));
        pText->SetSize(SIZE{nWidth, 40});
        pText->SetFont(m_text.font);
        return pText;
    }

    // A new report of small pages (a few dozen rows each); the query its
    // list will show: the report's own, or one of the list's.
    AtPowerQuery& NewReport(bool bListQuery) {
        if (m_pList != nullptr && m_pList->GetOwnQueryMediator().IsQuery(nullptr))
            m_pList->GetQueryMediator()->DeleteQuery();
        m_pList = nullptr;
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetPageSize(SIZE{1600, 600});
        m_pReport->SetMargins(RECT{60, 40, 60, 40});
        m_pListQuery = nullptr;
        if (bListQuery) m_pListQuery = new AtPowerQuery;  // the list's mediator will own it
        auto* pQuery = m_pListQuery != nullptr ? m_pListQuery : dynamic_cast<AtPowerQuery*>(m_pReport->GetQueryOfMediator());
        pQuery->SetOptionB(1);
        return *pQuery;
    }
    // The list of the columns in the report's body.
    void AddList(const std::vector<AtTextFr*>& columns) {
        m_pList = new AtListFr(SIZE{1450, 450});
        if (m_pListQuery != nullptr) m_pList->BindQuery(m_pListQuery);
        CObList list;
        for (AtTextFr* pText : columns) list.AddTail(pText);
        m_pList->InsertObjects(list, TRUE);
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
    }

    // The workbook's parts published with or without the row walk;
    // rbWalked: the rows after a page came from the query.
    std::string PublishParts(bool bWalk, bool& rbWalked) {
        rbWalked = false;
        const std::string path = m_folder.File(bWalk ? "walked.xlsx" : "paged.xlsx");
        PlainPublishDocument document;
        RowWalkFactory factory(bWalk, rbWalked);
        XlsxPublisher publisher(*m_pReport, document, factory);
        publisher.Reset();
        CString error;
        EXPECT_TRUE(publisher.RenderPages(path, XlsxPublishOptions{}, error)) << error.GetString();
        const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/python3", "-c", kParts, path});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    // Both ways give the same parts; the walk was taken as expected.
    void ExpectSameWorkbook(bool bWalkTaken) {
        bool bWalked = false, bPaged = false;
        const std::string walked = PublishParts(true, bWalked);
        const std::string paged = PublishParts(false, bPaged);
        EXPECT_EQ(bWalked, bWalkTaken);
        EXPECT_FALSE(bPaged);
        ASSERT_NE(paged.find("xl/worksheets/sheet1.xml"), std::string::npos) << paged;
        // More than a page of rows, so that the walk had rows to read.
        EXPECT_NE(paged.find("<row r=\"40\""), std::string::npos);
        EXPECT_TRUE(walked == paged) << FirstDifference(walked, paged);
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;          // owned by the report
    AtPowerQuery* m_pListQuery = nullptr;  // owned by the list
    zeltest::TempFolder m_folder{"rowwalk"};

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

// A list over the report's query of order lines: the order id, date and
// price in display formats of their own, the time shipped and the
// delivery window (missing for some orders), the discount (missing for
// some lines).
TEST_P(SpreadsheetRowWalk, APlainListOfFormatsDatesAndMissingValues) {
    if (!HasPython()) GTEST_SKIP() << "python3 is missing";
    AtPowerQuery* pQuery = &NewReport(false);
    AtQCol* pRegion = AddColumn(*pQuery, "Regions", "Region Name");
    AtQCol* pOrder = AddColumn(*pQuery, "Orders", "Order Id");
    AtQCol* pDate = AddColumn(*pQuery, "Orders", "Order Date");
    AtQCol* pShipped = AddColumn(*pQuery, "Orders", "Shipped At");
    AtQCol* pWindow = AddColumn(*pQuery, "Orders", "Delivery Window");
    AtQCol* pLine = AddColumn(*pQuery, "Product Lines", "Line Name");
    AtQCol* pQuantity = AddColumn(*pQuery, "Order Lines", "Quantity");
    AtQCol* pDiscount = AddColumn(*pQuery, "Order Lines", "Discount");
    AtQCol* pPrice = AddColumn(*pQuery, "Products", "Unit Price");
    ASSERT_TRUE(pRegion && pOrder && pDate && pShipped && pWindow && pLine && pQuantity && pDiscount && pPrice);
    pQuery->SetColumnSort(pOrder, 1, QColSort::Ascending);
    pQuery->SetColumnSort(pLine, 2, QColSort::Ascending);
    pQuery->SetColumnSort(pQuantity, 3, QColSort::Ascending);
    pQuery->SetColumnSort(pPrice, 4, QColSort::Ascending);
    AddList({Text(pRegion, 200), Text(pOrder, 120, "#,##0"), Text(pDate, 180, "dd.mm.yyyy"),
                           Text(pShipped, 250), Text(pWindow, 120), Text(pLine, 200), Text(pQuantity, 100),
                           Text(pDiscount, 100), Text(pPrice, 150, "#,##0.00;(#,##0.00)")});
    ExpectSameWorkbook(true);
}

// Grouped by region, the region's value in the group header, each
// region's quantity in its footer, the whole quantity in the list's
// footer object, grid lines on; and then the line name hidden. The list
// has a query of its own.
TEST_P(SpreadsheetRowWalk, AGroupedListWithTotalsAndAHiddenColumn) {
    if (!HasPython()) GTEST_SKIP() << "python3 is missing";
    AtPowerQuery* pQuery = &NewReport(true);
    AtQCol* pRegion = AddColumn(*pQuery, "Regions", "Region Name");
    AtQCol* pOrder = AddColumn(*pQuery, "Orders", "Order Id");
    AtQCol* pLine = AddColumn(*pQuery, "Product Lines", "Line Name");
    AtQCol* pQuantity = AddColumn(*pQuery, "Order Lines", "Quantity");
    Group(*pQuery, pRegion);
    pQuery->SetColumnSort(pOrder, 1, QColSort::Ascending);
    pQuery->SetColumnSort(pLine, 2, QColSort::Ascending);
    pQuery->SetColumnSort(pQuantity, 3, QColSort::Ascending);
    AtQCol* pRegionSum = AddAggregate(*pQuery, Tok(TokId::Sum), pQuantity, {pRegion});
    AtQCol* pTotal = AddAggregate(*pQuery, Tok(TokId::Sum), pQuantity, {});
    AtTextFr* pLineText = Text(pLine, 250);
    AddList({Text(pRegion, 250), Text(pOrder, 150), pLineText, Text(pQuantity, 150, "0.0")});
    m_pList->AddGroupFrame(ReportQColMediator(pRegion), TRUE);
    m_pList->AddGroupFrame(ReportQColMediator(pRegion), FALSE);
    AtDetail* pRegionColumn = m_pList->GetColumnAt(0);
    ASSERT_NE(pRegionColumn, nullptr);
    ASSERT_TRUE(m_pList->ShowGroupValueInHeader(*pRegionColumn, TRUE));
    AtFormFr* pFooter = m_pList->FindGroupFrameAt(pRegion->GetLevel(), FALSE);
    pFooter->SetHeight(50);
    pFooter->AddChild(Text(pRegionSum, 150), SIZE{650, 0});
    m_pList->CreateFooterBand();
    m_pList->GetFooterObject()->AddChild(Literal("Total", 300), SIZE{0, 0});
    m_pList->GetFooterObject()->AddChild(Text(pTotal, 150), SIZE{650, 0});
    CLine grid;
    grid.SetStyleAndColour(1, 0x000000);
    m_pList->CopyGridLine(grid);
    m_pList->SetGridFlags(TRUE, TRUE, TRUE, FALSE);
    {
        SCOPED_TRACE("every column shown");
        ExpectSameWorkbook(true);
    }
    pLineText->SetHidden(TRUE);
    {
        SCOPED_TRACE("the line name hidden");
        ExpectSameWorkbook(true);
    }
}

// A cell of a value and a literal is the text it shows: the pages are
// formatted for it to the end.
TEST_P(SpreadsheetRowWalk, ACellOfSeveralPartsKeepsThePages) {
    if (!HasPython()) GTEST_SKIP() << "python3 is missing";
    AtPowerQuery* pQuery = &NewReport(false);
    AtQCol* pOrder = AddColumn(*pQuery, "Orders", "Order Id");
    AtQCol* pLine = AddColumn(*pQuery, "Product Lines", "Line Name");
    AtQCol* pQuantity = AddColumn(*pQuery, "Order Lines", "Quantity");
    pQuery->SetColumnSort(pOrder, 1, QColSort::Ascending);
    pQuery->SetColumnSort(pLine, 2, QColSort::Ascending);
    pQuery->SetColumnSort(pQuantity, 3, QColSort::Ascending);
    AtTextFr* pMarked = Text(pLine, 300);
    pMarked->AddSegment(new AtTextTxt(" *"));
    AddList({Text(pOrder, 150), pMarked, Text(pQuantity, 150)});
    ExpectSameWorkbook(false);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpreadsheetRowWalk, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
