// List reports over a grouped query of the sample catalog, formatted page
// by page on SQLite and PostgreSQL: the band sequence (group header, rows,
// group footer per region, the footer object after the last row) follows
// the plain SQL's rows, the region's value is suppressed inside its group,
// the footers show the region's and the report's sums as plain SQL sums
// them, the column titles head every page, and the pages together hold
// every row once, in order.
#include "ListEngineTest.h"

#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtExprPromptToken.h"
#include "AtParameterPrompt.h"
#include "GdiObjects.h"
#include "PromptQueryServices.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

class ListReportPages : public insttest::ListEngineTest {
protected:
    void SetUp() override {
        ListEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pQuery = new AtPowerQuery;  // the list's mediator owns it
        m_pQuery->SetOptionB(1);
        m_pRegion = AddColumn(*m_pQuery, "Regions", "Region Name");
        m_pLine = AddColumn(*m_pQuery, "Product Lines", "Line Name");
        Group(*m_pQuery, m_pRegion);
        // Within a region the lines in order, the same on both engines.
        m_pQuery->SetColumnSort(m_pLine, 1, 1);
        // The region's quantity and the whole report's, for the footers.
        AtQCol* pQuantity = AddColumn(*m_pQuery, "Order Lines", "Quantity");
        m_pRegionSum = AddAggregate(*m_pQuery, Tok(TokId::Sum), pQuantity, {m_pRegion});
        m_pTotal = AddAggregate(*m_pQuery, Tok(TokId::Sum), pQuantity, {});
        m_pList = std::make_unique<AtListFr>(SIZE{1600, 300});
        m_pList->BindQuery(m_pQuery);
        CObList columns;
        columns.AddTail(Text(m_pRegion, 600));
        columns.AddTail(Text(m_pLine, 600));
        m_pList->InsertObjects(columns, TRUE);
        // The group header shows the region, the footer a literal, the
        // footer object another.
        m_pList->AddGroupFrame(ReportQColMediator(m_pRegion), TRUE);
        m_pList->AddGroupFrame(ReportQColMediator(m_pRegion), FALSE);
        for (BOOL bHeader : {TRUE, FALSE}) m_pList->FindGroupFrameAt(m_pRegion->GetLevel(), bHeader)->SetHeight(30);
        m_pList->FindGroupFrameAt(m_pRegion->GetLevel(), TRUE)->AddChild(Text(m_pRegion, 600), SIZE{0, 0});
        m_pList->FindGroupFrameAt(m_pRegion->GetLevel(), FALSE)->AddChild(Text(m_pRegionSum, 300), SIZE{0, 0});
        m_pList->CreateFooterBand();
        m_pList->GetFooterObject()->AddChild(Literal("Total"), SIZE{0, 0});
        m_pList->GetFooterObject()->AddChild(Text(m_pTotal, 300), SIZE{400, 0});
        AddList(m_pList.release());
    }
    // A spacer, and with bRepeatedAsSpacer a repeated value, reads "-".
    static std::string CellText(InRepObj* pCell, bool bRepeatedAsSpacer = true) {
        if (dynamic_cast<InSpacer*>(pCell) != nullptr || (bRepeatedAsSpacer && pCell->IsRepeatedValue())) return "-";
        auto* pText = dynamic_cast<InTextFr*>(pCell);
        return pText != nullptr ? std::string(pText->GetText().GetString()) : "?";
    }
    // One line per band: "H key text", "R key cell|cell", "F key text".
    // With bMaskLine the last cell of a row (the line) shows as "*".
    static std::string Dump(const InListFr& list, bool bMaskLine = false) {
        std::ostringstream out;
        for (size_t n = 0; n < list.GetBandCount(); ++n) {
            ListInst* pBand = list.GetBand(n);
            if (auto* pRow = dynamic_cast<RowInst*>(pBand)) {
                out << "R " << pRow->GetKey();
                const auto& cells = pRow->GetCells();
                for (size_t c = 0; c < cells.size(); ++c)
                    out << ' ' << (bMaskLine && c + 1 == cells.size() ? std::string("*") : CellText(cells[c]));
            } else {
                auto* pGroup = static_cast<HFInst*>(pBand);
                out << (pGroup->IsHeader() ? "H" : "F") << pGroup->GetLevel();
                std::vector<InRepObj*> inside;
                pGroup->CollectInstances(inside);
                for (InRepObj* p : inside)
                    if (dynamic_cast<InTextFr*>(p) != nullptr) out << ' ' << CellText(p);
            }
            out << '\n';
        }
        return out.str();
    }
    // What the bands of every page must say, from the plain SQL's rows.
    std::string Expected() {
        const EngineRows rows = m_oracle.Rows(
            "SELECT r.region_name, pl.line_name FROM regions r JOIN customers c ON c.region_code = r.region_code "
            "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
            "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
            "ORDER BY r.region_name");
        m_nRows = rows.size();
        for (const auto& row : rows) m_regions.push_back(row[0]);
        const EngineRows sums = m_oracle.Rows(
            "SELECT r.region_name, SUM(l.quantity) FROM regions r JOIN customers c ON c.region_code = r.region_code "
            "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
            "GROUP BY r.region_name ORDER BY r.region_name");
        const EngineRows total = m_oracle.Rows("SELECT SUM(quantity) FROM order_lines");
        size_t nGroup = 0;
        std::ostringstream out;
        for (size_t r = 0; r < rows.size(); ++r) {
            const bool bStarts = r == 0 || rows[r][0] != rows[r - 1][0];
            if (bStarts) out << "H1 " << rows[r][0] << '\n';
            // The region's value is suppressed inside its group. The line
            // is not compared: the rows' order within a region is the
            // engine's.
            out << "R " << r << ' ' << (bStarts ? rows[r][0] : std::string("-")) << " *\n";
            if (r + 1 == rows.size() || rows[r + 1][0] != rows[r][0]) {
                EXPECT_EQ(sums[nGroup][0], rows[r][0]);
                out << "F1 " << sums[nGroup++][1] << '\n';
            }
        }
        out << "F0 Total " << total[0][0] << '\n';
        return out.str();
    }
    AtPowerQuery* m_pQuery = nullptr;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
    AtQCol* m_pRegionSum = nullptr;
    AtQCol* m_pTotal = nullptr;
    std::unique_ptr<AtListFr> m_pList;
    size_t m_nRows = 0;
    std::vector<std::string> m_regions;
};

TEST_P(ListReportPages, BandsFollowThePlainRowsPageByPage) {
    const std::string want = Expected();
    ASSERT_GT(m_nRows, 10u);
    std::string got;
    std::vector<std::unique_ptr<InListFr>> pages;
    int nContinued = 0;
    InListFr* pPrevious = nullptr;
    for (int nPage = 0; nPage < 50; ++nPage) {
        auto* pInst = static_cast<InListFr*>(m_pListFrame->FormatListInstance(
            m_dc.get(), POINT{0, 0}, 0, nullptr, nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN, pPrevious));
        ASSERT_NE(pInst, nullptr);
        pages.emplace_back(pInst);
        pPrevious = pInst;
        // Every page is headed by the column titles, one per column.
        ASSERT_NE(pInst->GetTitleBand(), nullptr) << "page " << nPage;
        EXPECT_EQ(static_cast<InFrame*>(pInst->GetTitleBand())->GetChildCount(), 2) << "page " << nPage;
        EXPECT_GT(pInst->GetBandCount(), 0u);
        got += Dump(*pInst, true);
        // A page continued inside a group shows the group's value again
        // in its first row, marked as repeated.
        auto* pFirstRow = nPage > 0 ? dynamic_cast<RowInst*>(pInst->GetFirstBand()) : nullptr;
        if (pFirstRow != nullptr) {
            ++nContinued;
            InRepObj* pRegionCell = pFirstRow->GetCells().front();
            EXPECT_TRUE(pRegionCell->IsRepeatedValue());
            EXPECT_EQ(CellText(pRegionCell, false), m_regions[pFirstRow->GetKey()]);
        }
        if (pInst->IsAtEnd()) break;
        EXPECT_TRUE(pInst->IsMoreDown()) << "page " << nPage;
    }
    EXPECT_GT(pages.size(), 1u);
    EXPECT_GT(nContinued, 0);  // a 300-unit list holds part of the rows
    EXPECT_EQ(got, want);

    // The same first page formed twice is the same page.
    std::unique_ptr<InListFr> pAgain(static_cast<InListFr*>(
        m_pListFrame->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
    EXPECT_EQ(Dump(*pAgain), Dump(*pages.front()));
}

// A break event of the region ends the page after each region's footer and
// restarts the page numbers there.
TEST_P(ListReportPages, ABreakEventEndsThePageAfterEachGroup) {
    m_pListFrame->AddBreakEvent(new AtBreakEvent(ReportQColMediator(m_pRegion), 0, 1));
    m_pListFrame->SetPageRestartColumn(ReportQColMediator(m_pRegion));
    m_pListFrame->SetSize(SIZE{1600, 5000});  // room for a whole region
    const EngineRows regions = m_oracle.Rows("SELECT DISTINCT region_name FROM regions r JOIN customers c "
                                             "ON c.region_code = r.region_code ORDER BY region_name");
    std::vector<std::unique_ptr<InListFr>> pages;
    std::vector<bool> restarted;
    InListFr* pPrevious = nullptr;
    for (int nPage = 0; nPage < 20; ++nPage) {
        m_root.restarts = 0;
        pages.emplace_back(static_cast<InListFr*>(m_pListFrame->FormatListInstance(
            m_dc.get(), POINT{0, 0}, 0, nullptr, nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN, pPrevious)));
        pPrevious = pages.back().get();
        restarted.push_back(m_root.restarts > 0);
        if (pPrevious->IsAtEnd()) break;
    }
    // One page per region, each from its header to its footer, then the
    // footer object's page (and no empty page after it).
    ASSERT_EQ(pages.size(), regions.size() + 1);
    EXPECT_EQ(Dump(*pages.back()), "F0 Total " + m_oracle.Rows("SELECT SUM(quantity) FROM order_lines")[0][0] + "\n");
    for (size_t n = 0; n < regions.size(); ++n) {
        auto* pFirst = dynamic_cast<HFInst*>(pages[n]->GetFirstBand());
        ASSERT_NE(pFirst, nullptr) << "page " << n;
        EXPECT_TRUE(pFirst->IsHeader());
        EXPECT_EQ(Dump(*pages[n], true).substr(3, regions[n][0].size()), regions[n][0]);
        // The page numbers start again after each region.
        EXPECT_TRUE(restarted[n]) << "page " << n;
    }
}

// The first two pages drawn, without and with grid lines (frame, group and
// column lines), match their goldens on both engines.
// A group header with its own query: before each header is formed, that
// query's parameter prompt on the list's region takes the region of the
// header's row, so every header shows what its own query finds for its
// region (here the region's code).
TEST_P(ListReportPages, AHeaderWithItsOwnQueryRunsItForTheRegionOfItsRow) {
    auto* pOwn = new AtPowerQuery;
    pOwn->SetOptionB(1);
    AtQCol* pName = AddColumn(*pOwn, "Regions", "Region Name");
    AtQCol* pCode = AddColumn(*pOwn, "Regions", "Region Code");
    auto* pParameter = new AtParameterPrompt;
    AtPromptHolder holder(pParameter);
    pParameter->SetName("Region");
    pParameter->SetColumnID(m_pRegion->GetObjectID());
    PromptHoldersOf(*pOwn)->AddTail(holder);
    pOwn->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pName), Tok(TokId::Equal),
                                                        new AtExprPromptToken(holder)}),
                          TRUE);
    AtFormFr* pHeader = m_pListFrame->FindGroupFrameAt(m_pRegion->GetLevel(), TRUE);
    pHeader->BindQuery(pOwn);  // the header's mediator owns it
    CObList shown;
    pHeader->GetChildren(shown);
    std::unique_ptr<AtRepObj> pRegionText(static_cast<AtRepObj*>(shown.GetHead()));
    pHeader->RemoveChild(pRegionText.get());
    pHeader->AddChild(Text(pCode, 600), SIZE{0, 0});

    Expected();
    std::map<std::string, std::string> codes;
    for (const auto& row : m_oracle.Rows("SELECT region_name, region_code FROM regions")) codes[row[0]] = row[1];
    size_t nHeaders = 0;
    std::unique_ptr<InListFr> pPrevious;
    for (int nPage = 0; nPage < 50; ++nPage) {
        std::unique_ptr<InListFr> pInst(static_cast<InListFr*>(m_pListFrame->FormatListInstance(
            m_dc.get(), POINT{0, 0}, 0, nullptr, nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN, pPrevious.get())));
        ASSERT_NE(pInst, nullptr);
        for (size_t n = 0; n < pInst->GetBandCount(); ++n) {
            auto* pGroup = dynamic_cast<HFInst*>(pInst->GetBand(n));
            if (pGroup == nullptr || !pGroup->IsHeader()) continue;
            std::vector<InRepObj*> inside;
            pGroup->CollectInstances(inside);
            std::string text;
            for (InRepObj* p : inside)
                if (dynamic_cast<InTextFr*>(p) != nullptr) text = CellText(p);
            // The header's own rows are its query's: the region is the one
            // of the row band that follows it.
            ASSERT_LT(n + 1, pInst->GetBandCount());
            const DWORD dwRow = pInst->GetBand(n + 1)->GetKey();
            ASSERT_LT(dwRow, m_regions.size());
            EXPECT_EQ(text, codes[m_regions[dwRow]]) << "row " << dwRow << " " << pParameter->GetValueText().GetString();
            ++nHeaders;
        }
        const bool bEnd = pInst->IsAtEnd();
        pPrevious = std::move(pInst);
        if (bEnd) break;
    }
    EXPECT_EQ(nHeaders, codes.size());
    pHeader->GetQueryMediator()->DeleteQuery();
}

// The group's value shown in its header: the list makes the region's header
// band with a text of the region, and every row leaves the region's column
// blank (a spacer, also at the top of a page continued inside a group). A
// hidden header brings the value back to the group's first row, and the
// option off gives the list it had.
TEST_P(ListReportPages, TheGroupValueShownInItsHeaderLeavesEveryRowBlank) {
    const std::string plain = Expected();
    auto allPages = [&](bool& bRepeatedShown) {
        std::string got;
        std::unique_ptr<InListFr> pPrevious;
        for (int nPage = 0; nPage < 80; ++nPage) {
            std::unique_ptr<InListFr> pInst(static_cast<InListFr*>(m_pListFrame->FormatListInstance(
                m_dc.get(), POINT{0, 0}, 0, nullptr, nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN, pPrevious.get())));
            if (pInst == nullptr) break;
            for (size_t n = 0; n < pInst->GetBandCount(); ++n)
                if (auto* pRow = dynamic_cast<RowInst*>(pInst->GetBand(n)))
                    bRepeatedShown = bRepeatedShown || pRow->GetCells().front()->IsRepeatedValue();
            got += Dump(*pInst, true);
            const bool bEnd = pInst->IsAtEnd();
            pPrevious = std::move(pInst);
            if (bEnd) break;
        }
        return got;
    };
    // What the plain form says with every row's region blank, and without
    // the header lines.
    std::string blank, headless;
    std::istringstream lines(plain);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("R ", 0) == 0) {
            const size_t nKeyEnd = line.find(' ', 2);
            blank += line.substr(0, nKeyEnd) + " - *\n";
        } else {
            blank += line + "\n";
        }
        if (line.rfind("H1 ", 0) != 0) headless += line + "\n";
    }

    // The fixture's header band goes: the option makes its own.
    ASSERT_TRUE(m_pListFrame->RemoveGroupFrame(ReportQColMediator(m_pRegion), TRUE));
    auto* pRegionColumn = static_cast<AtDetail*>(m_pListFrame->GetColumns().GetHead());
    auto* pLineColumn = static_cast<AtDetail*>(m_pListFrame->GetColumns().GetTail());
    EXPECT_FALSE(m_pListFrame->ShowGroupValueInHeader(*pLineColumn, TRUE));  // not a grouping column
    EXPECT_FALSE(pLineColumn->ShowsValueInGroupHeader());
    ASSERT_TRUE(m_pListFrame->ShowGroupValueInHeader(*pRegionColumn, TRUE));
    AtFormFr* pHeader = m_pListFrame->FindGroupFrameAt(m_pRegion->GetLevel(), TRUE);
    ASSERT_NE(pHeader, nullptr);
    // Asked again, the band keeps its one text of the region.
    ASSERT_TRUE(m_pListFrame->ShowGroupValueInHeader(*pRegionColumn, TRUE));
    EXPECT_EQ(pHeader->GetChildCount(), 1);
    bool bRepeated = false;
    EXPECT_EQ(allPages(bRepeated), blank);
    EXPECT_FALSE(bRepeated);

    pHeader->SetHidden(TRUE);
    EXPECT_EQ(allPages(bRepeated), headless);
    pHeader->SetHidden(FALSE);

    ASSERT_TRUE(m_pListFrame->ShowGroupValueInHeader(*pRegionColumn, FALSE));
    EXPECT_EQ(allPages(bRepeated), plain);
}

TEST_P(ListReportPages, TheFirstTwoPagesMatchTheirGoldens) {
    for (const bool bGrid : {false, true}) {
        SCOPED_TRACE(bGrid ? "grid" : "plain");
        if (bGrid) {
            CLine line;
            line.SetStyleAndColour(1, 0x000000);
            m_pListFrame->CopyGridLine(line);
            m_pListFrame->SetGridFlags(TRUE, TRUE, TRUE, FALSE);
        } else {
            m_pListFrame->CopyGridLine(CLine());
        }
        std::unique_ptr<InListFr> pFirst(static_cast<InListFr*>(
            m_pListFrame->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
        std::unique_ptr<InListFr> pSecond(static_cast<InListFr*>(m_pListFrame->FormatListInstance(
            m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_NEXT_DOWN, pFirst.get())));
        int nPage = 1;
        for (InListFr* pPage : {pFirst.get(), pSecond.get()}) {
            std::unique_ptr<CDC> pImage = CDC::CreateImage(1300, 320);
            pImage->FillRect(RECT{0, 0, 1300, 320}, CBrush(0xFFFFFF));
            pPage->Draw(pImage.get());
            gditest::ExpectMatchesGolden(*pImage, std::string("list-page") + std::to_string(nPage++) +
                                                      (bGrid ? "-grid" : ""));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ListReportPages, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
