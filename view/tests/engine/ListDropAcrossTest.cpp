// Query columns dragged onto a list's top strip go across it, on the sample
// database: a list of the summed quantity by region and product line,
// whose line cell is dragged onto the strip above the rows, becomes a
// crosstab of that sum by region (rows) and line (across), in one undo
// step, and its rows are the plain SQL pivot. A column of another query, or a drop among
// the columns, leaves the query alone. A quantity shown as it is gets
// summed in the cells all the same. The same cell dragged from another
// view of the report goes across too; one of another report goes in as a
// new column.
#include "EngineQueryFixture.h"
#include "PlainSqlRows.h"

#include "view/tests/engine/ViewDropRig.h"

#include "ZelTextIds.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

class ListDropAcross : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1200, 900});
        auto* pQuery = new AtPowerQuery;
        pQuery->SetOptionB(1);
        m_pRegion = AddColumn(*pQuery, "Customers", "Region Code");
        Group(*pQuery, m_pRegion);
        m_pLine = AddColumn(*pQuery, "Product Lines", "Line Name");
        Group(*pQuery, m_pLine);
        m_pQuantity = AddAggregateFor(*pQuery, TokId::Sum, 0, Item("Order Lines", "Quantity"), {m_pRegion, m_pLine});
        m_pQuantity->SetName("Quantity");
        m_pList = new AtListFr(SIZE{1000, 700});
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
        m_pList->BindQuery(pQuery);
        for (AtQCol* pColumn : {m_pRegion, m_pLine, m_pQuantity}) {
            m_cells.push_back(new AtTextFr(SIZE{250, 40}, ReportQColMediator(pColumn), FALSE));
            m_pList->AddColumn(m_cells.back(), nullptr);
        }
        m_rig.Open(*m_pReport, CSize(1000, 800));
    }
    void TearDown() override {
        m_rig.Close();
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        m_pReport.reset();
        EngineQueryTest::TearDown();
    }

    InListFr* ListInstance() { return m_rig.ListInstance(m_pList); }
    DWORD DragCellTo(size_t n, CPoint drop) { return m_rig.DragTo(*m_rig.Instance(m_cells[n]), drop); }
    CPoint InList(int x, int y) { return m_rig.InList(*ListInstance(), x, y); }

    // Region -> the sums of its lines' quantities, sorted, as plain SQL
    // gives them.
    using Sums = std::map<std::string, std::vector<std::string>>;
    Sums PlainSums() {
        const auto rows = m_oracle.Rows(
            "SELECT c.region_code, pl.line_name, SUM(ol.quantity) FROM order_lines ol "
            "JOIN orders o ON o.order_id = ol.order_id JOIN products p ON p.product_id = ol.product_id "
            "JOIN product_lines pl ON pl.line_id = p.line_id JOIN customers c ON c.customer_id = o.customer_id "
            "GROUP BY c.region_code, pl.line_name");
        Sums sums;
        for (const auto& row : rows) sums[Trimmed(row[0])].push_back(row[2]);
        for (auto& [region, values] : sums) std::sort(values.begin(), values.end(), Less);
        return sums;
    }
    // The same from the crosstab's rows: the region, then a cell per line.
    static Sums CrosstabSums(AtQuery& crosstab) {
        Sums sums;
        for (const auto& row : AllRows(crosstab)) {
            std::vector<std::string>& values = sums[Trimmed(row.front())];
            for (size_t c = 1; c < row.size(); ++c)
                if (!row[c].empty() && row[c] != "NULL") values.push_back(row[c]);
            std::sort(values.begin(), values.end(), Less);
        }
        return sums;
    }
    static std::string Trimmed(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    static bool Less(const std::string& a, const std::string& b) { return std::strtod(a.c_str(), nullptr) < std::strtod(b.c_str(), nullptr); }

    viewtest::ViewDropRig m_rig;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
    AtQCol* m_pQuantity = nullptr;
    std::vector<AtRepObj*> m_cells;
    bool m_bChangeStarted = false;
};

TEST_P(ListDropAcross, ALineCellDroppedOnTheTopStripPivotsTheLinesAcrossAsPlainSqlSums) {
    ASSERT_NE(ListInstance(), nullptr);
    const DWORD dwAnswer = DragCellTo(1, InList(400, 5));
    EXPECT_EQ(dwAnswer & kDropEffectColumnInsert, kDropEffectColumnInsert);
    EXPECT_EQ(m_rig.undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));
    EXPECT_EQ(m_rig.document.hints, (std::vector<int>{kHintRebuild}));
    ReportQueryMediator& mediator = *m_pList->GetQueryMediator();
    ASSERT_TRUE(mediator.IsXtabQuery());
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(mediator.GetQuery());
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_EQ(pCrosstab->GetColumnItems().GetCount(), 1);
    EXPECT_EQ(pCrosstab->GetColumnItems().GetHead(), m_pLine);
    ASSERT_EQ(pCrosstab->GetRowItems().GetCount(), 1);
    EXPECT_EQ(pCrosstab->GetRowItems().GetHead(), m_pRegion);
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE));
    EXPECT_EQ(CrosstabSums(*pCrosstab), PlainSums());
}

// The list shows each order line's quantity as it is (no sum of its own):
// across the lines, each cell is the sum of the quantities of its region
// and line, not the quantity of one order line.
TEST_P(ListDropAcross, APlainQuantityDroppedAcrossIsSummedInEachCellAsPlainSqlSumsIt) {
    m_pQuantity->SetExpression(MakeExpr(AtExpr::KindCalculation, {ItemToken(Item("Order Lines", "Quantity"))}), TRUE);
    ASSERT_FALSE(m_pQuantity->IsSummary());
    m_rig.Rebuild();
    ASSERT_NE(ListInstance(), nullptr);
    const DWORD dwAnswer = DragCellTo(1, InList(400, 5));
    EXPECT_EQ(dwAnswer & kDropEffectColumnInsert, kDropEffectColumnInsert);
    ReportQueryMediator& mediator = *m_pList->GetQueryMediator();
    ASSERT_TRUE(mediator.IsXtabQuery());
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(mediator.GetQuery());
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE));
    EXPECT_EQ(CrosstabSums(*pCrosstab), PlainSums());
}

TEST_P(ListDropAcross, ADropAmongTheColumnsOrOfAnotherQueryLeavesTheQueryAlone) {
    ASSERT_NE(ListInstance(), nullptr);
    // Among the columns: the column moves, the query stays a list.
    DragCellTo(1, InList(900, ListInstance()->GetBodyRect().top + 10));
    EXPECT_FALSE(m_pList->GetQueryMediator()->IsXtabQuery());

    // A text frame of another query cannot go across this list.
    AtPowerQuery other;
    AtQCol* pOther = AddColumn(other, "Customers", "Region Code");
    AtTextFr stranger(SIZE{250, 40}, ReportQColMediator(pOther), FALSE);
    std::vector<AtRepObj*> objects{&stranger};
    EXPECT_FALSE(ListInstance()->CanDropObjectsIn(InListFr::DROP_QUERY_COLUMNS, objects));
    const size_t nSteps = m_rig.undo.steps.size();
    EXPECT_FALSE(ListInstance()->AddDroppedColumns(objects, POINT{400, 5}, [this] { m_bChangeStarted = true; }));
    EXPECT_FALSE(m_bChangeStarted);
    EXPECT_EQ(m_rig.undo.steps.size(), nSteps);
    EXPECT_FALSE(m_pList->GetQueryMediator()->IsXtabQuery());
}

// The line cell dragged from another view of the same report goes across
// as this view's own does; a cell of another report's query, dropped on
// the strip, goes in as a new column of the list and leaves it a list.
TEST_P(ListDropAcross, ACellFromAnotherViewOfTheReportGoesAcrossAndOneOfAnotherReportGoesInAsAColumn) {
    ASSERT_NE(ListInstance(), nullptr);
    AtPowerQuery other;
    AtQCol* pOther = AddColumn(other, "Customers", "Region Code");
    AtTextFr stranger(SIZE{250, 40}, ReportQColMediator(pOther), FALSE);
    const DWORD dwForeign = m_rig.DropFromElsewhere({&stranger}, InList(400, 5));
    EXPECT_NE(dwForeign, 0u);
    EXPECT_NE(dwForeign & kDropEffectColumnInsert, kDropEffectColumnInsert);
    EXPECT_FALSE(m_pList->GetQueryMediator()->IsXtabQuery());
    EXPECT_EQ(m_pList->GetColumnCount(), 4);
    EXPECT_EQ(m_rig.undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));

    m_rig.Rebuild();
    ASSERT_NE(ListInstance(), nullptr);
    const DWORD dwAnswer = m_rig.DropFromElsewhere({m_cells[1]}, InList(400, 5));
    EXPECT_EQ(dwAnswer & kDropEffectColumnInsert, kDropEffectColumnInsert);
    EXPECT_EQ(m_rig.undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP, IDS_UNDO_DRAG_DROP}));
    ReportQueryMediator& mediator = *m_pList->GetQueryMediator();
    ASSERT_TRUE(mediator.IsXtabQuery());
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(mediator.GetQuery());
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_EQ(pCrosstab->GetColumnItems().GetCount(), 1);
    EXPECT_EQ(pCrosstab->GetColumnItems().GetHead(), m_pLine);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListDropAcross, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
