// The grouped revenue list report of the sample (the main job's query: the
// revenue of each region and product line in 2021, with the region's
// revenue) formatted on SQLite and PostgreSQL: its band sequence against a
// stored golden text, the bands walked forwards and backwards, and a list
// wider than its paper divided into panels across.
//
// The goldens are made once with ZEL_WRITE_GOLDENS=1 (with the PostgreSQL
// test server running, scripts/pg-test-server.sh, so that both engines
// compare with the same file), looked at and committed:
//   ZEL_WRITE_GOLDENS=1 build/bin/output_instances_engine_tests --gtest_filter='*RevenueList*'
#include "ListEngineTest.h"

#include "SampleQuery.h"

#include "output/instances/InListFr.h"
#include "output/instances/InListFrDump.h"
#include "output/instances/InListFrLayout.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/TextGolden.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/props/AtAlign.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiObjects.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

// Each column 300 wide: region and line (the key columns), revenue,
// orders, region revenue.
constexpr int kColumnWidth = 300;

class RevenueListReport : public insttest::ListEngineTest {
protected:
    void SetUp() override {
        ListEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pList = AddRevenueList(m_columns, kColumnWidth);
        ASSERT_NE(m_pList, nullptr);
        ASSERT_EQ(m_columns.GetCount(), 5);
        // The region and the line are the key columns, repeated on every
        // panel across.
        for (int n : {0, 1}) m_pList->GetColumnAt(n)->GetBody()->SetKindCode(1);
    }
    AtQCol* Column(int n) { return static_cast<AtQCol*>(m_columns.GetAt(m_columns.FindIndex(n))); }
    InListFr* Format(int nMode, InListFr* pPrevious) {
        return static_cast<InListFr*>(
            m_pList->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, nMode, pPrevious));
    }
    static std::string Shape(const ListInst& band) { return BandShape(band); }
    // The title texts of a page's column-title band.
    static std::vector<std::string> Titles(const InListFr& list) {
        std::vector<std::string> titles;
        auto* pBand = static_cast<InFrame*>(list.GetTitleBand());
        for (int n = 0; pBand != nullptr && n < pBand->GetChildCount(); ++n)
            if (auto* pText = dynamic_cast<InTextFr*>(pBand->GetChild(n)))
                titles.emplace_back(pText->GetText().GetString());
        return titles;
    }

    CObList m_columns;  // the query's report columns, not owned
    AtListFr* m_pList = nullptr;
};

// Every page of the report, one after the other, against the golden text
// (the same file for both engines).
TEST_P(RevenueListReport, TheBandSequenceMatchesItsGolden) {
    std::string dump;
    std::vector<std::unique_ptr<InListFr>> pages;
    for (int nPage = 0; nPage < 30; ++nPage) {
        pages.emplace_back(Format(nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN,
                                  pages.empty() ? nullptr : pages.back().get()));
        ASSERT_NE(pages.back(), nullptr);
        EXPECT_FALSE(pages.back()->IsMoreAcross()) << "the columns fit the paper";
        dump += "page " + std::to_string(nPage + 1) + "\n" + DumpListBands(*pages.back());
        if (pages.back()->IsAtEnd()) break;
    }
    EXPECT_GT(pages.size(), 1u);
    insttest::ExpectMatchesTextGolden(dump, "list-bands-revenue");
}

// With the report's totals, the footers print the sums that plain SQL's
// rows add up to: each region's revenue in its footer, and the revenue of
// every row in the footer object after "Total", on both engines.
TEST_P(RevenueListReport, TheFootersPrintThePlainSqlSums) {
    auto& query = *static_cast<AtPowerQuery*>(m_pList->GetQueryMediator()->GetBoundQuery());
    std::string why;
    ASSERT_TRUE(AddRevenueTotals(m_catalog, query, Column(0), why)) << why;
    AtQCol* pTotal = nullptr;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(query.GetColumnList().GetNext(pos));
        if (pColumn->GetExpression() != nullptr && pColumn->GetExpression()->GetName() == "Total Revenue") pTotal = pColumn;
    }
    ASSERT_NE(pTotal, nullptr);
    m_pList->GetFooterObject()->AddChild(Text(pTotal, kColumnWidth), SIZE{400, 0});

    std::vector<std::vector<std::string>> footers;  // region footers, then the footer object
    std::vector<std::unique_ptr<InListFr>> pages;
    for (int nPage = 0; nPage < 30; ++nPage) {
        pages.emplace_back(Format(nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN,
                                  pages.empty() ? nullptr : pages.back().get()));
        ASSERT_NE(pages.back(), nullptr);
        std::istringstream lines(DumpListBands(*pages.back()));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("F", 0) != 0) continue;
            std::vector<std::string> cells;
            for (size_t at = line.find(" | "); at != std::string::npos;) {
                const size_t next = line.find(" | ", at + 3);
                cells.push_back(line.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
                at = next;
            }
            footers.push_back(cells);
        }
        if (pages.back()->IsAtEnd()) break;
    }

    std::vector<std::string> regions;
    std::vector<double> sums;
    double dTotal = 0;
    for (const std::vector<std::string>& row : m_oracle.Rows(PlainRevenueSql(2021))) {
        if (regions.empty() || regions.back() != row[0]) regions.push_back(row[0]), sums.push_back(0);
        sums.back() += std::stod(row[2]);
        dTotal += std::stod(row[2]);
    }
    ASSERT_EQ(footers.size(), regions.size() + 1);
    auto near = [](const std::string& text, double d) { return std::abs(std::stod(text) - d) <= 1e-6 * std::abs(d); };
    for (size_t n = 0; n < regions.size(); ++n) {
        SCOPED_TRACE(regions[n]);
        ASSERT_EQ(footers[n].size(), 1u);
        EXPECT_TRUE(near(footers[n][0], sums[n])) << footers[n][0] << " vs " << sums[n];
    }
    ASSERT_EQ(footers.back().size(), 2u);
    EXPECT_EQ(footers.back()[0], "Total");
    EXPECT_TRUE(near(footers.back()[1], dTotal)) << footers.back()[1] << " vs " << dTotal;
}

// The first two pages of the revenue list with its totals, without and
// with grid lines, against their goldens (the same files for both engines).
TEST_P(RevenueListReport, TheFirstTwoPagesMatchTheirGoldens) {
    auto& query = *static_cast<AtPowerQuery*>(m_pList->GetQueryMediator()->GetBoundQuery());
    std::string why;
    ASSERT_TRUE(AddRevenueTotals(m_catalog, query, Column(0), why)) << why;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(query.GetColumnList().GetNext(pos));
        if (pColumn->GetExpression() != nullptr && pColumn->GetExpression()->GetName() == "Total Revenue")
            m_pList->GetFooterObject()->AddChild(Text(pColumn, kColumnWidth), SIZE{400, 0});
    }
    for (const bool bGrid : {false, true}) {
        SCOPED_TRACE(bGrid ? "grid" : "plain");
        if (bGrid) {
            CLine line;
            line.SetStyleAndColour(1, 0x000000);
            m_pList->CopyGridLine(line);
            m_pList->SetGridFlags(TRUE, TRUE, TRUE, FALSE);
        } else {
            m_pList->CopyGridLine(CLine());
        }
        std::unique_ptr<InListFr> pFirst(Format(FORM_PAGE_FIRST, nullptr));
        std::unique_ptr<InListFr> pSecond(Format(FORM_PAGE_NEXT_DOWN, pFirst.get()));
        ASSERT_FALSE(pFirst->IsAtEnd());
        int nPage = 1;
        for (InListFr* pPage : {pFirst.get(), pSecond.get()}) {
            std::unique_ptr<CDC> pImage = CDC::CreateImage(1600, 420);
            pImage->FillRect(RECT{0, 0, 1600, 420}, CBrush(0xFFFFFF));
            pPage->Draw(pImage.get());
            gditest::ExpectMatchesGolden(*pImage, std::string("list-revenue-page") + std::to_string(nPage++) +
                                                      (bGrid ? "-grid" : ""));
        }
    }
}

// A total aligned to a list column stands under that column's cells,
// wherever the grid's lines and gaps put them and after the column is
// widened: right-aligned numbers end where the column's cells end, a
// left-aligned label starts where they start.
TEST_P(RevenueListReport, TotalsAlignedToAColumnStandUnderItsCells) {
    AtRepObj* pLineBody = m_pList->GetColumnAt(1)->GetBody();
    AtRepObj* pRevenueBody = m_pList->GetColumnAt(2)->GetBody();
    AtFormFr& footer = *m_pList->GetFooterObject();
    auto* pLabel = new AtTextFr(SIZE{200, 50}, CString("Total"));
    AtAlign left;
    left.Set(ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, pLineBody, 0, 0);
    pLabel->SetAlign(left);
    footer.AddChild(pLabel, SIZE{0, 0});
    auto* pTotal = Text(Column(2), 200);
    AtAlign right;
    right.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_OBJECT, pRevenueBody, 0, 0);
    pTotal->SetAlign(right);
    footer.AddChild(pTotal, SIZE{0, 0});

    CLine line;
    line.SetStyleAndColour(1, 0x000000);
    m_pList->CopyGridLine(line);
    m_pList->SetGridFlags(TRUE, TRUE, TRUE, FALSE);
    for (const int nRevenueWidth : {kColumnWidth, kColumnWidth + 170}) {
        SCOPED_TRACE(nRevenueWidth);
        pRevenueBody->SetWidthOnly(nRevenueWidth);
        std::unique_ptr<InListFr> pPage(Format(FORM_PAGE_FIRST, nullptr));
        for (int nPage = 0; nPage < 30 && !pPage->IsAtEnd(); ++nPage)
            pPage.reset(Format(FORM_PAGE_NEXT_DOWN, pPage.get()));
        const RowInst* pRow = nullptr;
        const HFInst* pFooter = nullptr;
        for (size_t n = 0; n < pPage->GetBandCount(); ++n) {
            ListInst* pBand = pPage->GetBand(n);
            if (auto* pCells = dynamic_cast<RowInst*>(pBand)) pRow = pCells;
            if (auto* pHF = dynamic_cast<HFInst*>(pBand); pHF != nullptr && pHF->GetBandFrame() == &footer) pFooter = pHF;
        }
        ASSERT_NE(pRow, nullptr);
        ASSERT_NE(pFooter, nullptr);
        auto* pBand = dynamic_cast<InFrame*>(pFooter->GetBand());
        ASSERT_NE(pBand, nullptr);
        auto cellOf = [pRow](const AtRepObj* pBody) -> const InRepObj* {
            for (const InRepObj* pCell : pRow->GetCells())
                if (pCell->GetLayoutObject() == pBody) return pCell;
            return nullptr;
        };
        auto childOf = [pBand](const AtRepObj* pObject) -> const InRepObj* {
            for (int n = 0; n < pBand->GetChildCount(); ++n)
                if (pBand->GetChild(n)->GetLayoutObject() == pObject) return pBand->GetChild(n);
            return nullptr;
        };
        const InRepObj* pLineCell = cellOf(pLineBody);
        const InRepObj* pRevenueCell = cellOf(pRevenueBody);
        const InRepObj* pLabelInst = childOf(pLabel);
        const InRepObj* pTotalInst = childOf(pTotal);
        ASSERT_TRUE(pLineCell != nullptr && pRevenueCell != nullptr && pLabelInst != nullptr && pTotalInst != nullptr);
        // Both in the list's client space: the band's children sit in the band.
        const int nBandX = pBand->GetClientOrigin().x;
        EXPECT_EQ(nBandX + pLabelInst->GetPosition().x, pLineCell->GetPosition().x);
        EXPECT_EQ(nBandX + pTotalInst->GetPosition().x + pTotalInst->GetWidth(),
                  pRevenueCell->GetPosition().x + pRevenueCell->GetWidth());
        EXPECT_GT(pLineCell->GetPosition().x, kColumnWidth) << "the grid's gaps lie before the column";
    }
}

// The bands walked backwards from the last band are the bands walked
// forwards, in reverse; nothing stands before the first band, and the
// last band is the footer object at the query's last row (without the
// footer object, that row).
TEST_P(RevenueListReport, BandsBackwardsFromTheLastAreTheBandsForwards) {
    std::unique_ptr<InListFr> pFirstPage(Format(FORM_PAGE_FIRST, nullptr));  // runs the query
    const EngineRows rows = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_GT(rows.size(), 3u);
    const DWORD dwLastRow = static_cast<DWORD>(rows.size() - 1);
    // With the footer object; without it; and with a header and a footer
    // of the line too (every row is a group of its own at level 2).
    for (const int nCase : {0, 1, 2}) {
        SCOPED_TRACE(nCase == 0 ? "with the footer object" : nCase == 1 ? "without it" : "with the line's frames");
        const bool bFooterObject = nCase == 0;
        const bool bLineFrames = nCase == 2;
        if (nCase == 1) m_pList->DeleteFooterBand();
        if (bLineFrames) {
            for (BOOL bHeader : {TRUE, FALSE}) {
                m_pList->AddGroupFrame(ReportQColMediator(Column(1)), bHeader);
                AtFormFr* pFrame = m_pList->FindGroupFrameAt(Column(1)->GetLevel(), bHeader);
                ASSERT_NE(pFrame, nullptr);
                pFrame->SetHeight(25);
                pFrame->AddChild(Text(Column(1), kColumnWidth), SIZE{0, 0});
            }
        }
        InListFr inst(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
        ListBandSequence bands(*m_pList, m_dc.get(), inst);
        std::vector<std::string> forwards;
        std::unique_ptr<ListInst> pBand(bands.FirstBand(0));
        ASSERT_NE(pBand, nullptr);
        EXPECT_EQ(bands.PreviousBand(pBand->GetTop(), *pBand), nullptr);
        while (pBand != nullptr) {
            forwards.push_back(Shape(*pBand));
            int y = pBand->GetTop() + pBand->GetHeight();
            pBand.reset(bands.NextBand(y, *pBand));
        }
        // Header, a row per query row and a footer per region, the footer
        // object last.
        std::set<std::string> regions;
        for (const auto& row : rows) regions.insert(row[0]);
        EXPECT_EQ(forwards.size(),
                  rows.size() * (bLineFrames ? 3 : 1) + 2 * regions.size() + (bFooterObject ? 1 : 0));
        EXPECT_EQ(forwards.front(), "H1 0");

        BOOL bHasRows = FALSE;
        pBand.reset(bands.LastBand(1000, bHasRows));
        ASSERT_NE(pBand, nullptr);
        EXPECT_TRUE(bHasRows);
        EXPECT_EQ(Shape(*pBand), bFooterObject ? "F0 " + std::to_string(dwLastRow) : "F1 " + std::to_string(dwLastRow));
        std::vector<std::string> backwards;
        while (pBand != nullptr) {
            backwards.insert(backwards.begin(), Shape(*pBand));
            const int nTop = pBand->GetTop();
            std::unique_ptr<ListInst> pBefore(bands.PreviousBand(nTop, *pBand));
            // Each band ends where the one after it starts.
            if (pBefore != nullptr) {
                EXPECT_EQ(pBefore->GetTop() + pBefore->GetHeight(), nTop);
            }
            pBand = std::move(pBefore);
        }
        EXPECT_EQ(backwards, forwards);
    }
}

// On paper 1220 wide (four columns and their grid lines) the five columns
// make two panels across: the first
// with the region, line, revenue and orders, the second with copies of
// the two key columns and the region revenue. The rows of both panels are
// the same rows, the titles head the columns of each panel, and the page
// below continues both panels' columns; the second panel matches its
// golden.
TEST_P(RevenueListReport, AListWiderThanItsPaperMakesPanelsAcross) {
    m_pList->SetSize(SIZE{1220, 400});
    std::unique_ptr<InListFr> pFirst(Format(FORM_PAGE_FIRST, nullptr));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->IsMoreAcross());
    std::unique_ptr<InListFr> pSecond(Format(FORM_PAGE_NEXT_ACROSS, pFirst.get()));
    ASSERT_NE(pSecond, nullptr);
    EXPECT_FALSE(pSecond->IsMoreAcross());

    // The bodies shown on each panel.
    auto bodies = [](const InListFr& list) {
        std::vector<AtRepObj*> shown;
        for (size_t n = 0; n < list.GetBandCount(); ++n) {
            auto* pRow = dynamic_cast<RowInst*>(list.GetBand(n));
            if (pRow == nullptr) continue;
            for (InRepObj* pCell : pRow->GetCells()) shown.push_back(pCell->GetLayoutObject());
            break;
        }
        return shown;
    };
    auto body = [&](int n) { return m_pList->GetColumnAt(n)->GetBody(); };
    const std::vector<AtRepObj*> first = bodies(*pFirst);
    const std::vector<AtRepObj*> second = bodies(*pSecond);
    EXPECT_EQ(first, (std::vector<AtRepObj*>{body(0), body(1), body(2), body(3)}));
    // The key columns again, then the column that did not fit: together
    // the panels hold every column.
    const AtRepObj* pRegionRevenue = static_cast<AtDetail*>(m_pList->GetColumns().GetTail())->GetBody();
    EXPECT_EQ(second, (std::vector<AtRepObj*>{body(0), body(1), const_cast<AtRepObj*>(pRegionRevenue)}));
    AtDetail* pStop = pSecond->GetFirstColumn();
    ASSERT_NE(pStop, nullptr);
    EXPECT_TRUE(pStop->IsRepeatCopy());
    EXPECT_EQ(pStop->GetRepeatSource(), m_pList->GetColumnAt(0));
    EXPECT_EQ(Titles(*pFirst), (std::vector<std::string>{"Region Name", "Line Name", "Revenue", "Orders"}));
    EXPECT_EQ(Titles(*pSecond), (std::vector<std::string>{"Region Name", "Line Name", "Region Revenue"}));

    // The same bands on both panels, the second panel's cells from the
    // left frame line on, as the first panel's.
    ASSERT_EQ(pSecond->GetBandCount(), pFirst->GetBandCount());
    for (size_t n = 0; n < pFirst->GetBandCount(); ++n) {
        EXPECT_EQ(Shape(*pSecond->GetBand(n)), Shape(*pFirst->GetBand(n)));
        if (auto* pRow = dynamic_cast<RowInst*>(pSecond->GetBand(n))) {
            ASSERT_FALSE(pRow->GetCells().empty());
            EXPECT_EQ(pRow->GetCells().front()->GetPosition().x, pSecond->GetLineGap());
            EXPECT_EQ(pRow->GetCells().front()->GetParent(), pSecond.get());
        }
    }

    // The page below: the same panels, the copies made once.
    const INT_PTR nColumns = m_pList->GetColumns().GetCount();
    EXPECT_EQ(nColumns, 7);
    std::unique_ptr<InListFr> pBelow(Format(FORM_PAGE_NEXT_DOWN, pFirst.get()));
    std::unique_ptr<InListFr> pBelowRight(Format(FORM_PAGE_NEXT_ACROSS, pBelow.get()));
    EXPECT_EQ(m_pList->GetColumns().GetCount(), nColumns);
    EXPECT_TRUE(pBelow->IsMoreAcross());
    EXPECT_EQ(bodies(*pBelow), first);
    EXPECT_EQ(bodies(*pBelowRight), second);
    EXPECT_EQ(pBelowRight->GetFirstBand()->GetKey(), pBelow->GetFirstBand()->GetKey());

    std::unique_ptr<CDC> pImage = CDC::CreateImage(1300, 420);
    pImage->FillRect(RECT{0, 0, 1300, 420}, CBrush(0xFFFFFF));
    pSecond->Draw(pImage.get());
    gditest::ExpectMatchesGolden(*pImage, "list-panel2");

    // A first page again drops the copies.
    std::unique_ptr<InListFr> pAgain(Format(FORM_PAGE_FIRST, nullptr));
    EXPECT_EQ(Shape(*pAgain->GetFirstBand()), Shape(*pFirst->GetFirstBand()));
    EXPECT_EQ(bodies(*pAgain), first);
}

INSTANTIATE_TEST_SUITE_P(Engines, RevenueListReport, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
