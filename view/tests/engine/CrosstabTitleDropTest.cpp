// Crosstab titles dragged in the sample crosstab report (the revenue by
// region, across by order year and product line): a year title dropped on
// the region headings takes the years down into the rows (the crosstab is
// then by year and region, across by line, and its rows are the plain SQL
// sums); a year title dropped among the cells moves that year's columns
// there without touching the query; each is one undo step. From another
// view, a title of the same report regroups too, and a cell of another
// query is refused.
#include "output/instances/tests/engine/XtabSampleReport.h"
#include "view/tests/engine/ViewDropRig.h"

#include "ZelTextIds.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InXListFr.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class CrosstabTitleDrop : public insttest::XtabSampleTest {
protected:
    void SetUp() override {
        XtabSampleTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{4000, 2000});
        int nCells = 0;
        std::unique_ptr<AtListFr> list = MakeRevenueCrosstab(m_rig.text.font, nCells);
        ASSERT_NE(list, nullptr);
        m_pList = list.release();
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
        m_rig.Open(*m_pReport, CSize(4000, 1500));
        ASSERT_NE(ListInstance(), nullptr);
    }
    void TearDown() override {
        m_rig.Close();
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        m_pReport.reset();
        XtabSampleTest::TearDown();
    }

    InListFr* ListInstance() { return m_rig.ListInstance(m_pList); }
    AtXtabQuery* Crosstab() { return dynamic_cast<AtXtabQuery*>(m_pList->GetQueryMediator()->GetQuery()); }
    // The title instance of the level showing the heading.
    InRepObj* Title(int nLevel, const char* lpszHeading) {
        auto* pTitles = dynamic_cast<InXColumnTitles*>(ListInstance()->GetTitleBand());
        if (pTitles == nullptr) return nullptr;
        std::vector<InRepObj*> level;
        pTitles->CollectLevel(nLevel, level);
        for (InRepObj* pTitle : level) {
            auto* pObject = dynamic_cast<AtXTitleFr*>(pTitle->GetLayoutObject());
            if (pObject != nullptr && pObject->GetHeading() == lpszHeading) return pTitle;
        }
        return nullptr;
    }
    CPoint InBody(int x) {
        InListFr& list = *ListInstance();
        return m_rig.InList(list, x, list.GetBodyRect().top + 10);
    }
    // The heading of each column's outermost title, in column order.
    std::vector<std::string> OuterHeadings() {
        std::vector<std::string> headings;
        auto* pBand = dynamic_cast<AtXColumnTitles*>(m_pList->GetTitleBand());
        for (int n = 1; pBand != nullptr && n < m_pList->GetColumnCount(); ++n) {
            auto* pTitle = dynamic_cast<AtXTitleFr*>(pBand->FindTitleEntry(m_pList->GetColumnAt(n)));
            while (pTitle != nullptr && pTitle->GetOuterTitle() != nullptr) pTitle = pTitle->GetOuterTitle();
            if (pTitle != nullptr) headings.emplace_back(pTitle->GetHeading().GetString());
        }
        headings.erase(std::unique(headings.begin(), headings.end()), headings.end());
        return headings;
    }

    static std::string Trimmed(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    static double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

    viewtest::ViewDropRig m_rig;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;
};

TEST_P(CrosstabTitleDrop, AYearDroppedOnTheRegionHeadingsRegroupsTheRowsByYearAndRegion) {
    InRepObj* pYear = Title(1, "2020");
    ASSERT_NE(pYear, nullptr);
    const DWORD dwAnswer = m_rig.DragTo(*pYear, InBody(100));
    EXPECT_EQ(dwAnswer & kDropEffectColumnInsert, kDropEffectColumnInsert);
    EXPECT_EQ(m_rig.undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));
    EXPECT_EQ(m_rig.document.hints, (std::vector<int>{kHintRebuild}));
    AtXtabQuery* pCrosstab = Crosstab();
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_EQ(pCrosstab->GetColumnItems().GetCount(), 1);
    EXPECT_EQ(static_cast<AtQCol*>(pCrosstab->GetColumnItems().GetHead())->GetName(), CString("Line Name"));
    std::vector<std::string> rowItems;
    for (POSITION pos = pCrosstab->GetRowItems().GetHeadPosition(); pos != nullptr;)
        rowItems.emplace_back(static_cast<AtQCol*>(pCrosstab->GetRowItems().GetNext(pos))->GetName().GetString());
    std::sort(rowItems.begin(), rowItems.end());
    EXPECT_EQ(rowItems, (std::vector<std::string>{"Region Code", "Year"}));

    // The years head their groups of rows on the page formatted again.
    EXPECT_EQ(m_pList->GetGroupHeaders().GetCount(), 1);
    m_rig.Rebuild();
    ASSERT_NE(ListInstance(), nullptr);
    size_t nHeaders = 0;
    for (size_t n = 0; n < ListInstance()->GetBandCount(); ++n)
        if (!ListInstance()->GetBand(n)->IsRow()) ++nHeaders;
    EXPECT_GT(nHeaders, 0u);

    // Each (year, region) row holds the sums of its lines.
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE));
    using Sums = std::map<std::pair<std::string, std::string>, std::vector<double>>;
    Sums got, want;
    // The row items lead each row, in their order.
    const size_t nRegion = static_cast<AtQCol*>(pCrosstab->GetRowItems().GetHead())->GetName() == "Year" ? 1 : 0;
    for (const auto& row : AllRows(*pCrosstab)) {
        ASSERT_GE(row.size(), 3u);
        std::vector<double>& cells = got[{Trimmed(row[nRegion]), Trimmed(row[1 - nRegion])}];
        for (size_t c = 2; c < row.size(); ++c)
            if (!row[c].empty() && row[c] != "NULL") cells.push_back(Number(row[c]));
    }
    const auto plain = m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, pl.line_name, "
        "SUM(ol.quantity * p.unit_price) FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id "
        "JOIN products p ON p.product_id = ol.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
        "JOIN customers c ON c.customer_id = o.customer_id GROUP BY c.region_code, y, pl.line_name");
    for (const auto& row : plain) want[{Trimmed(row[0]), row[1]}].push_back(Number(row[3]));
    ASSERT_EQ(got.size(), want.size());
    for (auto& [key, cells] : want) {
        SCOPED_TRACE(key.first + " " + key.second);
        std::vector<double>& shown = got[key];
        std::sort(cells.begin(), cells.end());
        std::sort(shown.begin(), shown.end());
        ASSERT_EQ(shown.size(), cells.size());
        for (size_t n = 0; n < cells.size(); ++n) EXPECT_NEAR(shown[n], cells[n], 1e-6 * std::max(1.0, cells[n]));
    }
}

// A cell of another query dropped from another report's view is refused
// (the drag-over shows no drop, and a drop made anyway changes nothing and
// records no step); a year title dragged from another view of the same
// report regroups as this view's own does.
TEST_P(CrosstabTitleDrop, AnotherQuerysCellIsRefusedAndATitleFromAnotherViewOfTheReportRegroups) {
    AtPowerQuery other;
    AtQCol* pOther = AddColumn(other, "Customers", "Region Code");
    AtTextFr stranger(SIZE{200, 40}, ReportQColMediator(pOther), FALSE);
    const int nColumns = m_pList->GetColumnCount();
    EXPECT_EQ(m_rig.DropFromElsewhere({&stranger}, InBody(kHeadingWidth + 20), true), 0u);
    EXPECT_TRUE(m_rig.undo.steps.empty());
    EXPECT_EQ(m_pList->GetColumnCount(), nColumns);
    EXPECT_EQ(Crosstab()->GetRowItems().GetCount(), 1);

    InRepObj* pYear = Title(1, "2020");
    ASSERT_NE(pYear, nullptr);
    const DWORD dwAnswer = m_rig.DropFromElsewhere({pYear->GetLayoutObject()}, InBody(100));
    EXPECT_EQ(dwAnswer & kDropEffectColumnInsert, kDropEffectColumnInsert);
    EXPECT_EQ(m_rig.undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));
    AtXtabQuery* pCrosstab = Crosstab();
    ASSERT_NE(pCrosstab, nullptr);
    EXPECT_EQ(pCrosstab->GetRowItems().GetCount(), 2);
    EXPECT_EQ(pCrosstab->GetColumnItems().GetCount(), 1);
}

TEST_P(CrosstabTitleDrop, AYearDroppedAmongTheCellsMovesItsColumnsAndLeavesTheQuery) {
    ASSERT_EQ(OuterHeadings(), (std::vector<std::string>{"2019", "2020", "2021", "2022"}));
    InRepObj* pYear = Title(1, "2021");
    ASSERT_NE(pYear, nullptr);
    AtXtabQuery* pBefore = Crosstab();
    // The left half of the first 2019 cell: the 2021 columns go before it.
    m_rig.DragTo(*pYear, InBody(kHeadingWidth + 20));
    EXPECT_EQ(OuterHeadings(), (std::vector<std::string>{"2021", "2019", "2020", "2022"}));
    EXPECT_EQ(Crosstab(), pBefore);
    EXPECT_EQ(Crosstab()->GetColumnItems().GetCount(), 2);
    EXPECT_EQ(m_rig.undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));

    // Dropped right after itself (on the left half of the first 2019
    // cell, on the page formatted again): nothing moves.
    m_rig.Rebuild();
    ASSERT_NE(Title(1, "2021"), nullptr);
    m_rig.DragTo(*Title(1, "2021"), InBody(kHeadingWidth + 4 * (kCellWidth + 3) + 20));
    EXPECT_EQ(OuterHeadings(), (std::vector<std::string>{"2021", "2019", "2020", "2022"}));
    EXPECT_EQ(m_rig.undo.steps.size(), 1u);
}

// Back across: once the years are in the rows, the year heading its group
// dragged onto
// the upper half of a line's title goes across above the lines again, and
// the rows are the plain pivot by region once more.
TEST_P(CrosstabTitleDrop, AYearCellDroppedAboveTheLinesGoesAcrossAgain) {
    ASSERT_NE(Title(1, "2020"), nullptr);
    m_rig.DragTo(*Title(1, "2020"), InBody(100));
    ASSERT_EQ(Crosstab()->GetColumnItems().GetCount(), 1);
    m_rig.Rebuild();
    // The year's value in the header of its group.
    ASSERT_EQ(m_pList->GetGroupHeaders().GetCount(), 1);
    auto* pHeader = static_cast<AtFormFr*>(m_pList->GetGroupHeaders().GetHead());
    ASSERT_EQ(pHeader->GetChildCount(), 1);
    CObList children;
    pHeader->GetChildren(children);
    auto* pYearCell = static_cast<AtRepObj*>(children.GetHead());
    InRepObj* pLine = Title(1, "Hand Tools");
    ASSERT_NE(pLine, nullptr);
    const CRect rect(pLine->GetPageRect());
    const CPoint drop = m_rig.ToDevice(CPoint(rect.CenterPoint().x, rect.top + 2));
    ASSERT_NE(m_rig.Instance(pYearCell), nullptr);
    const DWORD dwAnswer = m_rig.DragTo(*m_rig.Instance(pYearCell), drop);
    EXPECT_EQ(dwAnswer & kDropEffectColumnInsert, kDropEffectColumnInsert);
    EXPECT_EQ(m_rig.undo.steps.size(), 2u);
    AtXtabQuery* pCrosstab = Crosstab();
    ASSERT_NE(pCrosstab, nullptr);
    std::vector<std::string> across;
    for (POSITION pos = pCrosstab->GetColumnItems().GetHeadPosition(); pos != nullptr;)
        across.emplace_back(static_cast<AtQCol*>(pCrosstab->GetColumnItems().GetNext(pos))->GetName().GetString());
    EXPECT_EQ(across, (std::vector<std::string>{"Year", "Line Name"}));
    ASSERT_EQ(pCrosstab->GetRowItems().GetCount(), 1);
    // The year's group goes with it once the page is formatted again.
    m_rig.Rebuild();
    EXPECT_EQ(m_pList->GetGroupHeaders().GetCount(), 0);

    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE));
    std::map<std::string, std::vector<double>> got, want;
    for (const auto& row : AllRows(*pCrosstab))
        for (size_t c = 1; c < row.size(); ++c)
            if (!row[c].empty() && row[c] != "NULL") got[Trimmed(row[0])].push_back(Number(row[c]));
    for (const auto& [region, byHead] : PlainPivot())
        for (const auto& [head, sum] : byHead) want[region].push_back(Number(sum));
    ASSERT_EQ(got.size(), want.size());
    for (auto& [region, sums] : want) {
        SCOPED_TRACE(region);
        std::vector<double>& shown = got[region];
        std::sort(sums.begin(), sums.end());
        std::sort(shown.begin(), shown.end());
        ASSERT_EQ(shown.size(), sums.size());
        for (size_t n = 0; n < sums.size(); ++n) EXPECT_NEAR(shown[n], sums[n], 1e-6 * std::max(1.0, sums[n]));
    }
}

// Where columns dropped on the titles go across: above the years (the
// upper half of a year), between the years and the lines, or below the
// lines.
TEST_P(CrosstabTitleDrop, ADropOnTheTitlesGoesInAtTheLevelUnderThePoint) {
    InListFr& list = *ListInstance();
    struct Case {
        int nLevel;
        bool bUpperHalf;
        int nInsertion;
    };
    const Case cases[] = {{1, true, 0}, {1, false, 1}, {2, true, 1}, {2, false, 2}};
    for (const Case& c : cases) {
        InRepObj* pTitle = Title(c.nLevel, c.nLevel == 1 ? "2020" : "Hand Tools");
        ASSERT_NE(pTitle, nullptr);
        const CRect rect(pTitle->GetPageRect());
        POINT point{rect.CenterPoint().x, c.bUpperHalf ? rect.top + 2 : rect.bottom - 2};
        list.FromPagePoint(point);
        EXPECT_EQ(list.GetAcrossInsertionLevel(point), c.nInsertion) << c.nLevel << (c.bUpperHalf ? " upper" : " lower");
    }
    // The revenue, a summary, cannot head columns: the strip refuses it.
    std::vector<AtRepObj*> cell{m_pList->GetColumnAt(1)->GetBody()};
    EXPECT_FALSE(list.CanDropObjectsIn(InListFr::DROP_QUERY_COLUMNS, cell));
}

INSTANTIATE_TEST_SUITE_P(Engines, CrosstabTitleDrop, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
