// The snapshot data page on the virtual X server, over a list query that
// read its rows into a local snapshot on SQLite and PostgreSQL: its
// buttons follow the selection (a stored column is marked, never removed),
// the check boxes mark columns, a cancelled new calculation adds nothing,
// and the query dialog shows the page for such a query.
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/notebook.h>

#include <memory>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "ListMetaQuery.h"
#include "QueryDialogsTestSupport.h"
#include "QuerySheetFits.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/SnapshotDataPage.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "query/snapshot/SnapshotServices.h"

using namespace sqlq;
using namespace querydlg;
using querydlgtest::Control;
using querydlgtest::Press;
using querydlgtest::Send;

namespace {

class SnapshotDataPageTest : public querydlgtest::QueryWindowTest {
protected:
    void SetUp() override {
        QueryWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        static const bool bInstalled = (InstallSnapshotServices(), true);
        (void)bInstalled;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-snappage-window");
        m_pName = AddColumn(m_query, "Customers", "Company Name");
        AddColumn(m_query, "Customers", "Credit Limit");
        m_query.SetDataSourceKind(2, FALSE);
        ASSERT_TRUE(m_query.Execute(FALSE, TRUE));
    }
    void TearDown() override {
        m_query.ClearResult();
        m_query.CloseResult();
        m_temporaryFiles.reset();
        QueryWindowTest::TearDown();
    }

    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    AtQCol* m_pName = nullptr;
};

TEST_P(SnapshotDataPageTest, ButtonsFollowTheSelectionAndChecksMarkColumns) {
    QueryEditModel model(m_query);
    wxDialog host(nullptr, wxID_ANY, "host");
    SnapshotDataPage page(&host, m_runner, model.GetMetaQuery(), ColumnMap::Instance(), nullptr);
    wxCheckListBox& columns = Control<wxCheckListBox>(host, ID_SNAPDATA_COLUMNS);
    ASSERT_EQ(columns.GetCount(), 2u);
    EXPECT_TRUE(Control<wxButton>(host, ID_SNAPDATA_NEW).IsEnabled());
    EXPECT_FALSE(Control<wxButton>(host, ID_SNAPDATA_MARK).IsEnabled());
    columns.SetSelection(0);
    Send(host, ID_SNAPDATA_COLUMNS, wxEVT_LISTBOX, 0);
    EXPECT_TRUE(Control<wxButton>(host, ID_SNAPDATA_MARK).IsEnabled());
    EXPECT_FALSE(Control<wxButton>(host, ID_SNAPDATA_REMOVE).IsEnabled());
    EXPECT_FALSE(Control<wxButton>(host, ID_SNAPDATA_EDIT).IsEnabled());
    // Without a sheet that converts, no conversion is offered.
    EXPECT_FALSE(Control<wxButton>(host, ID_SNAPDATA_CONVERT).IsEnabled());

    Press(host, ID_SNAPDATA_MARK);
    const LONG nId = ColumnMap::Instance().GetId(m_pName);
    EXPECT_TRUE(model.GetMetaQuery().IsMarked(nId));
    EXPECT_TRUE(columns.IsChecked(0));
    EXPECT_TRUE(columns.IsSelected(0));
    Send(host, ID_SNAPDATA_COLUMNS, wxEVT_CHECKLISTBOX, 0);
    EXPECT_FALSE(model.GetMetaQuery().IsMarked(nId));
    EXPECT_FALSE(columns.IsChecked(0));

    m_runner.handlers["query-new-calculation"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    Press(host, ID_SNAPDATA_NEW);
    EXPECT_EQ(columns.GetCount(), 2u);
}

TEST_P(SnapshotDataPageTest, TheQueryDialogShowsThePageForAQueryOverItsSnapshot) {
    QueryEditModel model(m_query);
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        wxNotebook& book = Control<wxNotebook>(dialog, kQueryNotebookId);
        // The snapshot's page stands first, in the Data page's place.
        EXPECT_EQ(book.GetPageText(0).utf8_string(), std::string(ZelGetString(IDS_SNAPDATA_PAGE)));
        EXPECT_NE(dynamic_cast<SnapshotDataPage*>(book.GetPage(0)->GetChildren().GetFirst()->GetData()), nullptr);
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_EQ(RunQueryDialog(nullptr, m_runner, model), QueryEditModel::Applied::Nothing);
}

// The sheet of a list over its snapshot as Query > Edit Query shows it over
// the catalog, each tab clicked in turn: every page holds its controls whole.
TEST_P(SnapshotDataPageTest, EveryPageShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    QueryEditModel model(m_query);
    std::unique_ptr<MetaQuery> pHeld(&model.GetMetaQuery());
    const std::vector<std::string> walked = querydlgtest::WalkTheSheetAndCancel(
        pHeld, querydlgtest::ReportQuerySetup(m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING), true));
    ASSERT_EQ(pHeld.release(), &model.GetMetaQuery());
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front(), std::string(ZelGetString(IDS_SNAPDATA_PAGE)));
    EXPECT_EQ(walked.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Engines, SnapshotDataPageTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
