// Cells added on the crosstab page from catalog items, run on SQLite and
// PostgreSQL: after OK the crosstab pivots the values of every cell the
// page made ("Sum of" a number, "Count of" a text), equal to a plain
// GROUP BY over the same table; the cells the write-back hands the pivot
// are the inner query's marked columns.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtQCol.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "MetaQuerySession.h"
#include "dialogs/query/model/CrosstabEditModel.h"
#include "dialogs/query/model/CrosstabPageModel.h"
#include "query/snapshot/SnapshotServices.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;
using namespace querydlg;

namespace {

// The page's dialogs are never opened here: every answer is OK.
class QuietPageHost : public ICrosstabPageHost {
public:
    std::unique_ptr<AtExpr> RunNewCalculation(const AtExpr*) override { return nullptr; }
    std::optional<CalculationPlacement> AskPlacement() override { return std::nullopt; }
    bool RunEditDefinition(const Column&) override { return true; }
    bool RunAdvanced(CrosstabMetaQuery&) override { return true; }
    bool RunSummarization(CrosstabMetaQuery&, const Column&) override { return true; }
    void EnableOK(bool bEnable) override { bOkEnabled = bEnable; }
    void PostConversion() override {}
    void NoteColumnsChanged(const ColumnList&) override {}

    bool bOkEnabled = false;
};

class CrosstabPageCellsRun : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-xtab-page-cells");
    }
    void TearDown() override {
        if (m_pCrosstab) {
            m_pCrosstab->ClearResult();
            m_pCrosstab->CloseResult();
        }
        m_pCrosstab.reset();
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }

    // A crosstab of the credit limit by region code, made as the report
    // wizard makes one.
    bool MakeLimitByRegion() {
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, pRegion);
        AtQCol* pLimit = AddColumn(*pList, "Customers", "Credit Limit");
        CObList rows, columnItems, cells;
        rows.AddTail(pRegion);
        cells.AddTail(new DetailSpec(pLimit, {1, 1}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        m_pCrosstab.reset(made.pQuery);
        return made.bMade != FALSE;
    }
    AtXtabQuery& Crosstab() { return static_cast<AtXtabQuery&>(*m_pCrosstab); }
    // One edit on the page: the cells replaced by the catalog items, each
    // added by the add-to-cells button, then OK.
    bool ReplaceCellsOnThePage(const std::vector<AtNode*>& items) {
        CrosstabEditModel edit(Crosstab());
        QuietPageHost host;
        CrosstabPageModel page(edit.GetMetaQuery(), host, edit.IsTemplate());
        page.Activate();
        page.Remove(CrosstabList::Cells, page.Ids(CrosstabList::Cells));
        for (AtNode* pItem : items)
            if (page.AddCatalogItems(CrosstabList::Cells, {pItem}).size() != 1u) return false;
        if (!host.bOkEnabled) return false;
        page.Leave();
        return edit.Apply() == QueryEditModel::Applied::IntoQuery;
    }
    // The crosstab's rows, sorted, equal the statement's.
    ::testing::AssertionResult RunsAs(const char* lpszSql) {
        if (!Crosstab().Execute(FALSE, TRUE))
            return ::testing::AssertionFailure() << ::testing::PrintToString(Codes(Crosstab()));
        EngineRows got = AllRows(Crosstab());
        std::sort(got.begin(), got.end());
        const EngineRows want = m_oracle.Rows(lpszSql);
        if (want.empty()) return ::testing::AssertionFailure() << "the statement gave no rows";
        ::testing::AssertionResult same = SameRows(got, want);
        if (!same) same << " " << ::testing::PrintToString(got);
        return same;
    }

    MetaQuerySessionScope m_session;
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    std::unique_ptr<AtQuery> m_pCrosstab;
};

TEST_P(CrosstabPageCellsRun, ASumAndACountAddedAsCellsArePivotedAsAPlainGroupByGivesThem) {
    ASSERT_TRUE(MakeLimitByRegion());
    ASSERT_TRUE(ReplaceCellsOnThePage({Item("Customers", "Credit Limit"), Item("Customers", "Company Name")}));
    ASSERT_EQ(Crosstab().GetCellSpecs().GetCount(), 2);
    EXPECT_TRUE(RunsAs("SELECT region_code, SUM(credit_limit), COUNT(company_name) FROM customers "
                       "GROUP BY region_code ORDER BY region_code"));
}

// A crosstab stored with a cell that lost its mark (as this page once
// wrote it) shows its cell again after the next OK that changed anything,
// even when no edge or cell changed.
TEST_P(CrosstabPageCellsRun, AnEditThatKeepsTheEdgesMarksTheCellsAgain) {
    ASSERT_TRUE(MakeLimitByRegion());
    ASSERT_TRUE(ReplaceCellsOnThePage({Item("Customers", "Credit Limit")}));
    Crosstab().GetInnerQuery()->MarkColumns(CObList());
    {
        CrosstabEditModel edit(Crosstab());
        edit.GetMetaQuery().SetModified(TRUE);
        ASSERT_EQ(edit.Apply(), QueryEditModel::Applied::IntoQuery);
    }
    EXPECT_TRUE(RunsAs("SELECT region_code, SUM(credit_limit) FROM customers GROUP BY region_code ORDER BY region_code"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CrosstabPageCellsRun, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
