// The snapshot crosstab page in the query dialog's sheet, by real input on
// the virtual X server, over a crosstab whose rows come from its local
// snapshot on SQLite and PostgreSQL: the sheet shows it in the Crosstab
// page's place, a cell dragged onto an edge changes nothing, a row item
// dragged before another reorders the row edge, and the edited crosstab
// gives the plain statement's rows grouped in the new order.
#include <wx/dialog.h>
#include <wx/notebook.h>

#include <memory>
#include <string>
#include <vector>

#include "query/xtab/AtXtabQuery.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "QueryDialogsTestSupport.h"
#include "QuerySheetFits.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/SnapshotCrosstabPage.h"
#include "dialogs/query/model/CrosstabEditModel.h"
#include "query/snapshot/SnapshotServices.h"

using namespace sqlq;
using namespace querydlg;
using querydlgtest::Control;
using querydlgtest::ItemLabelled;
using querydlgtest::TreeLabels;

namespace {

class SnapshotCrosstabPageWindow : public querydlgtest::QueryWindowTest {
protected:
    void SetUp() override {
        QueryWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        static const bool bInstalled = (InstallSnapshotServices(), true);
        (void)bInstalled;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-snapxtab-window");
    }
    void TearDown() override {
        if (m_pCrosstab) {
            m_pCrosstab->ClearResult();
            m_pCrosstab->CloseResult();
        }
        m_pCrosstab.reset();
        m_temporaryFiles.reset();
        QueryWindowTest::TearDown();
    }

    // The credit limits summed by region code and city (rows), read from
    // the crosstab's own snapshot.
    AtPowerQuery* MakeLimitByRegionAndCity() {
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, pRegion);
        AtQCol* pCity = AddColumn(*pList, "Customers", "City");
        Group(*pList, pCity);
        AtQCol* pLimit = AddColumn(*pList, "Customers", "Credit Limit");
        CObList rows, columnItems, cells;
        rows.AddTail(pRegion);
        rows.AddTail(pCity);
        cells.AddTail(new DetailSpec(pLimit, {1, 1}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        m_pCrosstab.reset(made.pQuery);
        if (!made.bMade) return nullptr;
        return static_cast<AtPowerQuery*>(m_pCrosstab.get());
    }

    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    std::unique_ptr<AtQuery> m_pCrosstab;
};

TEST_P(SnapshotCrosstabPageWindow, ARowItemDraggedBeforeAnotherRegroupsTheCrosstabOverItsSnapshot) {
    m_catalog.RefreshPermissionCache();
    AtPowerQuery* pCrosstab = MakeLimitByRegionAndCity();
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    // From now on its rows come from its local snapshot.
    pCrosstab->SetDataSourceKind(2, FALSE);
    CrosstabEditModel model(*pCrosstab);
    ShownRunner shown;
    bool bSnapshotPage = false;
    std::vector<std::string> rowsAfterCellDrop, cellsAfterCellDrop, rowsAfterMove;
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        auto& book = Control<wxNotebook>(sheet, kQueryNotebookId);
        bSnapshotPage = dynamic_cast<SnapshotCrosstabPage*>(book.GetPage(0)) != nullptr;
        auto& rows = Control<ZelTreeWindow>(sheet, kSnapXtabRowsId);
        auto& cells = Control<ZelTreeWindow>(sheet, kSnapXtabCellsId);
        ASSERT_EQ(TreeLabels(cells).size(), 1u);
        EXPECT_TRUE(realinput::DragTreeItem(cells, ItemLabelled(cells, TreeLabels(cells).front()), rows,
                                            ItemLabelled(rows, "Region Code")));
        rowsAfterCellDrop = TreeLabels(rows);
        cellsAfterCellDrop = TreeLabels(cells);
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(rows, ItemLabelled(rows, "City"), rows, ItemLabelled(rows, "Region Code")));
        rowsAfterMove = TreeLabels(rows);
        realinput::Click(*sheet.FindWindow(wxID_OK));
    };
    std::unique_ptr<MetaQuery> pHeld(&model.GetMetaQuery());
    QuerySheetSetup setup;
    setup.bAccessPages = false;
    setup.nStartPage = 0;
    const int nResult = RunQuerySheet(nullptr, shown, pHeld, setup);
    ASSERT_EQ(pHeld.release(), &model.GetMetaQuery());
    ASSERT_EQ(nResult, wxID_OK);
    EXPECT_TRUE(bSnapshotPage);
    using Names = std::vector<std::string>;
    EXPECT_EQ(rowsAfterCellDrop, (Names{"Region Code", "City"}));
    EXPECT_EQ(cellsAfterCellDrop.size(), 1u);
    EXPECT_EQ(rowsAfterMove, (Names{"City", "Region Code"}));

    const QueryEditModel::Applied applied = model.Apply();
    ASSERT_NE(applied, QueryEditModel::Applied::Nothing);
    AtQuery* pRun = applied == QueryEditModel::Applied::IntoWorkingCopy ? model.GetWorkingCopy() : pCrosstab;
    ASSERT_NE(pRun, nullptr);
    // The rows as the edited crosstab gives them from its snapshot.
    EXPECT_EQ(pRun->GetDataSourceKind(), 2);
    pRun->Invalidate(TRUE);
    ASSERT_TRUE(pRun->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pRun));
    EXPECT_TRUE(SameRows(AllRows(*pRun), m_oracle.Rows("SELECT city, region_code, SUM(credit_limit) FROM customers "
                                                        "GROUP BY city, region_code ORDER BY city, region_code")));
}

// The sheet of a crosstab over its snapshot as Query > Edit Query shows it
// over the catalog, each tab clicked in turn: every page holds its controls
// whole.
TEST_P(SnapshotCrosstabPageWindow, EveryPageShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    AtPowerQuery* pCrosstab = MakeLimitByRegionAndCity();
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    pCrosstab->SetDataSourceKind(2, FALSE);
    CrosstabEditModel model(*pCrosstab);
    std::unique_ptr<MetaQuery> pHeld(&model.GetMetaQuery());
    const std::vector<std::string> walked = querydlgtest::WalkTheSheetAndCancel(
        pHeld, querydlgtest::ReportQuerySetup(m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING), false));
    ASSERT_EQ(pHeld.release(), &model.GetMetaQuery());
    EXPECT_EQ(walked.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Engines, SnapshotCrosstabPageWindow, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
