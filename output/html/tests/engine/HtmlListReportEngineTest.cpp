// The sample's grouped list report published as HTML on SQLite and
// PostgreSQL: a report frame whose body holds a list of the region and the
// product line over the order lines (grouped by region, a header band with
// the region, a footer band with its quantity, the footer object with the
// report's), run through its generated SQL. The file set matches the
// golden folder byte for byte on both engines, every file is well formed,
// and the cells of the list's rows, the groups' sums and the total are the
// plain SQL's rows, formatted.
#include "EngineQueryFixture.h"

#include "output/html/HtmlPublisher.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "../HtmlTestSupport.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelTextIds.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

namespace fs = std::filesystem;

// The list's data rows of a body file (a line <tr valign="top">, a line per
// cell, a line </tr>), each as the texts of its cells (a suppressed
// repeated value is a cell without text).
std::vector<std::vector<std::string>> ListRows(const std::string& html) {
    static const std::string kBegin = "\r\n<tr valign=\"top\">\r\n";
    std::vector<std::vector<std::string>> rows;
    for (size_t at = html.find(kBegin); at != std::string::npos; at = html.find(kBegin, at)) {
        at += kBegin.size();
        const size_t end = html.find("</tr>", at);
        rows.push_back(htmltest::FontTexts(html.substr(at, end - at)));
        at = end;
    }
    return rows;
}

class HtmlListReport : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        auto* pQuery = new AtPowerQuery;  // the list's mediator owns it
        pQuery->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*pQuery, "Regions", "Region Name");
        AtQCol* pLine = AddColumn(*pQuery, "Product Lines", "Line Name");
        Group(*pQuery, pRegion);
        pQuery->SetColumnSort(pLine, 1, 1);
        AtQCol* pQuantity = AddColumn(*pQuery, "Order Lines", "Quantity");
        AtQCol* pRegionSum = AddAggregate(*pQuery, Tok(TokId::Sum), pQuantity, {pRegion});
        AtQCol* pTotal = AddAggregate(*pQuery, Tok(TokId::Sum), pQuantity, {});

        m_report.SetMargins(RECT{0, 0, 0, 0});
        m_report.SetPageSize(SIZE{1800, 1400});
        AtFormFr& header = *m_report.GetHeaderFrame();
        AtFormFr& footer = *m_report.GetFooterFrame();
        header.SetSize(SIZE{1800, 100});
        footer.SetSize(SIZE{1800, 80});
        header.AddChild(Literal("Quantities by region & line", 900), SIZE{450, 20});
        auto* pPageNumber = new AtTextFr(SIZE{300, 50}, CString());
        pPageNumber->SetSize(SIZE{300, 50});
        pPageNumber->BuildSystemSegments(IDS_SYS_PAGE_NUMBER);
        pPageNumber->SetFont(m_text.font);
        footer.AddChild(pPageNumber, SIZE{1500, 15});

        m_pList = new AtListFr(SIZE{1600, 1200});
        m_report.GetBodyFrame()->AddChild(m_pList, SIZE{100, 0});
        m_pList->BindQuery(pQuery);
        CObList columns;
        columns.AddTail(Text(pRegion, 600));
        columns.AddTail(Text(pLine, 600));
        m_pList->InsertObjects(columns, TRUE);
        m_pList->AddGroupFrame(ReportQColMediator(pRegion), TRUE);
        m_pList->AddGroupFrame(ReportQColMediator(pRegion), FALSE);
        for (BOOL bHeader : {TRUE, FALSE}) m_pList->FindGroupFrameAt(pRegion->GetLevel(), bHeader)->SetHeight(50);
        m_pList->FindGroupFrameAt(pRegion->GetLevel(), TRUE)->AddChild(Text(pRegion, 600), SIZE{0, 0});
        m_pList->FindGroupFrameAt(pRegion->GetLevel(), FALSE)->AddChild(Text(pRegionSum, 300), SIZE{600, 0});
        m_pList->CreateFooterBand();
        m_pList->GetFooterObject()->AddChild(Literal("Total", 300), SIZE{0, 0});
        m_pList->GetFooterObject()->AddChild(Text(pTotal, 300), SIZE{600, 0});
        CLine grid;
        grid.SetStyleAndColour(1, 0x000000);
        m_pList->CopyGridLine(grid);
        m_pList->SetGridFlags(TRUE, TRUE, TRUE, FALSE);
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        fs::remove_all(m_folder);
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }
    AtTextFr* Text(AtQCol* pColumn, int nWidth) {
        auto* p = new AtTextFr(SIZE{nWidth, 50}, ReportQColMediator(pColumn), FALSE);
        p->SetFont(m_text.font);
        return p;
    }
    AtTextFr* Literal(const char* lpszText, int nWidth) {
        auto* p = new AtTextFr(SIZE{nWidth, 50}, CString(lpszText));
        p->SetSize(SIZE{nWidth, 50});
        p->SetFont(m_text.font);
        return p;
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtListFr* m_pList = nullptr;
    fs::path m_folder = htmltest::NewFolder(std::string("list-report-") + GetParam());

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(HtmlListReport, TheFilesMatchTheGoldenFolderAndTheCellsThePlainRows) {
    HtmlPublisher publisher(m_report, "Quantities", HtmlReportInfo{"quantities", "sample", fs::path()});
    publisher.SetGeneratorText("test");
    // A bound far beyond the report's pages: the report ends by itself.
    ASSERT_TRUE(publisher.SetToPage(20));
    publisher.Publish(m_folder, "sales");
    ASSERT_GT(publisher.GetPagesWritten(), 1u);
    ASSERT_LT(publisher.GetPagesWritten(), 20u);
    htmltest::ExpectGoldenFolder(m_folder, "list-report");

    // The rows of every page in order, the region only in a group's first
    // row (and again in the first row of a page continued inside a group).
    std::vector<std::vector<std::string>> rows;
    std::string bands;
    for (unsigned n = 1; n <= publisher.GetPagesWritten(); ++n) {
        const std::string body = htmltest::ReadFile(m_folder / ("salesb" + std::to_string(n) + ".htm"));
        for (auto& row : ListRows(body)) rows.push_back(row);
        for (const std::string& text : htmltest::FontTexts(body)) bands += text + "|";
    }
    const EngineRows want = m_oracle.Rows(
        "SELECT r.region_name, pl.line_name FROM regions r JOIN customers c ON c.region_code = r.region_code "
        "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
        "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
        "ORDER BY r.region_name, pl.line_name");
    ASSERT_EQ(rows.size(), want.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_FALSE(rows[r].empty());
        EXPECT_EQ(rows[r].back(), want[r][1]);
        const bool bStartsGroup = r == 0 || want[r][0] != want[r - 1][0];
        if (bStartsGroup) {
            ASSERT_EQ(rows[r].size(), 2u);
        }
        if (rows[r].size() == 2) {
            EXPECT_EQ(rows[r].front(), want[r][0]);
        }
    }
    // Each group's header, its sum in its footer, then the total, in order.
    const EngineRows sums = m_oracle.Rows(
        "SELECT r.region_name, SUM(l.quantity) FROM regions r JOIN customers c ON c.region_code = r.region_code "
        "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
        "GROUP BY r.region_name ORDER BY r.region_name");
    size_t at = 0;
    for (const auto& sum : sums) {
        for (const std::string& text : {sum[0], sum[1]}) {
            at = bands.find("|" + text + "|", at);
            ASSERT_NE(at, std::string::npos) << text;
        }
    }
    const std::string total = m_oracle.Rows("SELECT SUM(quantity) FROM order_lines")[0][0];
    EXPECT_NE(bands.find("|Total|" + total + "|", at), std::string::npos);
    htmltest::ExpectValidHtml(m_folder);
}

// A list whose query finds no rows publishes no row of cells: only the
// footer object's band, with the total of nothing.
TEST_P(HtmlListReport, AListWithoutRowsPublishesNoRowOfCells) {
    auto* pQuery = static_cast<AtPowerQuery*>(m_pList->GetQueryMediator()->GetQuery());
    pQuery->SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ItemToken(Item("Regions", "Region Name")), Tok(TokId::Equal), Str("Nowhere")}),
        TRUE);
    HtmlPublisher publisher(m_report, "Quantities", HtmlReportInfo{"quantities", "sample", fs::path()});
    publisher.Publish(m_folder, "sales");
    ASSERT_EQ(publisher.GetPagesWritten(), 1u);
    const std::string body = htmltest::ReadFile(m_folder / "salesb1.htm");
    EXPECT_TRUE(ListRows(body).empty()) << body;
    const std::vector<std::string> texts = htmltest::FontTexts(body);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Total"), texts.end()) << body;
    // No group band of a region either: the one empty text is the total's.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "&nbsp;"), 1) << body;
}

INSTANTIATE_TEST_SUITE_P(Engines, HtmlListReport, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
